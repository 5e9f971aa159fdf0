// Answers of the outside services: on the main thread, on a later frame, after their latency,
// in order; outside work in flight holds a fast frame until it is done.
#include <chrono>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "sdk/delivery/MainThreadDelivery.h"

namespace Sdk::Delivery {
namespace {

TEST(MainThreadDelivery, AnswersComeOnALaterFrameOnceTheirLatencyHasPassedInPostingOrder) {
  Engine::World world;  // 60 frames a simulated second
  auto& delivery = MainThreadDelivery::Of(world);
  std::vector<std::pair<int, int>> heard;  // (answer, frame)
  int frame = 0;
  delivery.Post(0.0, [&] { heard.push_back({1, frame}); });
  delivery.Post(0.05, [&] { heard.push_back({2, frame}); });
  delivery.Post(0.0, [&] {
    heard.push_back({3, frame});
    delivery.Post(0.0, [&] { heard.push_back({4, frame}); });  // posted by an answer: a later frame
  });
  EXPECT_TRUE(heard.empty()) << "never inside the call that posted";
  for (frame = 1; frame <= 4; ++frame) world.RunFrame();
  EXPECT_EQ(heard, (std::vector<std::pair<int, int>>{{1, 1}, {3, 1}, {4, 2}, {2, 3}}));
  EXPECT_EQ(delivery.Pending(), 0u);
}

TEST(MainThreadDelivery, AFastFrameWaitsForOutsideWorkInFlightAndRunsItsAnswerOnTheMainThread) {
  Engine::World world;
  auto& delivery = MainThreadDelivery::Of(world);
  const auto mainThread = std::this_thread::get_id();
  std::thread::id answeredOn;
  const std::uint64_t token = delivery.BeginOutside();
  std::thread worker([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(80));
    delivery.CompleteOutside(token, [&] { answeredOn = std::this_thread::get_id(); });
  });
  const double before = world.TimeData().unscaledTime;
  world.RunFrame();  // waits for the worker instead of running ahead of it
  EXPECT_EQ(answeredOn, mainThread);
  EXPECT_NEAR(world.TimeData().unscaledTime - before, 1.0 / 60.0, 1e-9) << "no simulated time passes waiting";
  EXPECT_EQ(delivery.OutsideInFlight(), 0);
  worker.join();
}

TEST(MainThreadDelivery, WithoutWaitingAFrameGoesOnAndTheAnswerArrivesOnALaterOne) {
  Engine::World world;
  auto& delivery = MainThreadDelivery::Of(world);
  delivery.SetWaitForOutside(false);
  bool answered = false;
  const std::uint64_t token = delivery.BeginOutside();
  std::thread worker([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    delivery.CompleteOutside(token, [&] { answered = true; });
  });
  world.RunFrame();
  EXPECT_FALSE(answered);
  worker.join();
  world.RunFrame();
  EXPECT_TRUE(answered);
}

}  // namespace
}  // namespace Sdk::Delivery
