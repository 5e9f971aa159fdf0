// A remote-config source on disk: a regular file up to 1 MiB is read; a device or a larger file
// is a failed fetch with one warning, never a hang or a flood of memory.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "sdk/firebase/RecordingFirebase.h"
#include "sdk/http/IHttp.h"
#include "support/FrameLoop.h"
#include "support/GameTestWorld.h"

namespace {

namespace fs = std::filesystem;

class NoHttp final : public Sdk::Http::IHttp {
 public:
  void Get(const std::string&, double, std::function<void(const Sdk::Http::HttpResponse&)> done) override {
    done({0, "", "no network in this test"});
  }
};

// A JSON object of exactly `bytes` bytes.
std::string ObjectOfSize(std::size_t bytes) { return "{\"k\":\"" + std::string(bytes - 8, 'x') + "\"}"; }

TEST(RecordingFirebase, ALocalSourceIsReadOnlyWhenARegularFileOfAtMostOneMebibyte) {
  Game::Testing::GameTestWorld game;
  const fs::path dir = fs::temp_directory_path() / ("kf-rc-source-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "limit.json", std::ios::binary) << ObjectOfSize(1 << 20);
  std::ofstream(dir / "over.json", std::ios::binary) << ObjectOfSize((1 << 20) + 1);
  const struct {
    std::string source;
    bool ok;
    const char* warning;  // a piece of the one warning, or none
  } cases[] = {
      {(dir / "limit.json").string(), true, nullptr},
      {(dir / "over.json").string(), false, "is larger than 1048576 bytes"},
      {"/dev/zero", false, "is not a regular file"},
      {dir.string(), false, "is not a regular file"},
      {(dir / "missing.json").string(), false, nullptr},
  };
  NoHttp http;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    auto settings = std::make_shared<const Sdk::Settings::ServicesSettings>(
        nlohmann::json{{"remoteConfig", {{"source", c.source}}}});
    Sdk::Firebase::RecordingFirebase firebase(Sdk::AdapterContext{game.World(), std::nullopt, settings}, http);
    Engine::ScopedLogCapture log;
    std::optional<bool> fetched;
    firebase.Fetch([&](bool ok) { fetched = ok; });
    ASSERT_TRUE(Testing::RunUntil(game.World(), [&] { return fetched.has_value(); }, 10));
    EXPECT_EQ(*fetched, c.ok);
    int warnings = 0;
    for (const auto& e : log.Sink().entries) {
      if (e.severity != Engine::LogSeverity::Warning) continue;
      ++warnings;
      ASSERT_NE(c.warning, nullptr) << e.message;
      EXPECT_NE(e.message.find(c.source + " " + c.warning), std::string::npos) << e.message;
    }
    EXPECT_EQ(warnings, c.warning ? 1 : 0);
  }
  fs::remove_all(dir);
}

}  // namespace
