// The log is called from worker threads too: every entry reaches the sinks whole, while another
// thread adds and removes sinks.
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace Engine {
namespace {

TEST(LogThreads, EveryEntryFromEveryThreadReachesTheSinkWhileSinksComeAndGo) {
  constexpr int THREADS = 4;
  constexpr int ENTRIES = 4000;
  ScopedLogCapture capture;
  std::atomic<bool> writing{true};
  std::thread churn([&] {
    // Sinks added and removed beside the writers must not break the list they read.
    while (writing) {
      auto passing = std::make_shared<MemoryLogSink>();
      Log::AddSink(passing);
      Log::RemoveSink(passing);
    }
  });
  std::vector<std::thread> writers;
  for (int t = 0; t < THREADS; ++t)
    writers.emplace_back([t] {
      for (int i = 0; i < ENTRIES; ++i) Log::Info("entry " + std::to_string(t) + "." + std::to_string(i));
    });
  for (std::thread& w : writers) w.join();
  writing = false;
  churn.join();
  EXPECT_EQ(capture.Sink().entries.size(), static_cast<std::size_t>(THREADS * ENTRIES));
  for (const LogEntry& e : capture.Sink().entries) ASSERT_EQ(e.message.rfind("entry ", 0), 0u) << e.message;
}

}  // namespace
}  // namespace Engine
