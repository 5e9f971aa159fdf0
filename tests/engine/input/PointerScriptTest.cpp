// The script reader refuses what it cannot play (naming the step), reads bounded input, and a
// tap whose control never appears fails the script.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/PointerScript.h"
#include "tests/support/FrameLoop.h"
#include "support/FrameLoop.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;

// One script that must be refused. `expected` is searched for inside the error, so it can leave
// out wording that does not matter to the case.
struct BadScript {
  const char* text;
  const char* expected;  // part of the one-line error
};

TEST(PointerScriptReader, RefusesBadValuesNamingTheirStep) {
  // Steps are counted from 1, and the number is given even when the JSON itself cannot be read, as
  // with 1e400, which is too large for a double. The positions 2161 and -1921 lie one unit beyond
  // 2160 and -1920, which the next test accepts.
  const BadScript cases[] = {
      {R"([{"t": 1e400, "up": true}])", "s.json: step 1: number overflow"},
      {R"([{"t": 0, "up": true}, {"t": 1, "down": [1e400, 0]}])", "s.json: step 2: number overflow"},
      {R"([{"t": 0, "up": true}, {"t": 1, "down": [0, -1e999]}])", "s.json: step 2: number overflow"},
      {R"([{"t": 0, "up": true}, 1e400])", "s.json: step 2: number overflow"},
      {R"([{"t": 0, "up": true}, {"t": -0.5, "up": true}])", "s.json: step 2: \"t\" must be"},
      {R"([{"t": 0, "down": [2161, 0]}])", "s.json: step 1: \"down\" [2161, 0] is too far off"},
      {R"([{"t": 0, "down": [0, -1921]}])", "s.json: step 1: \"down\" [0, -1921] is too far off"},
      {R"([{"t": 0, "down": [0, 1e300]}])", "s.json: step 1: \"down\""},
      {R"([{"t": 0, "up": true}, {"t": 1, "up": true, "down": [1, 1]}])", "s.json: step 2: a step has exactly one"},
      {R"([{"t": 0, "up": tru])", "s.json: step 1: parse error"},
      {R"({"t": 0})", "s.json: a script is a JSON array"},
  };
  for (const auto& c : cases) {
    const auto parsed = ParsePointerScript(c.text, "s.json");
    EXPECT_NE(parsed.error.find(c.expected), std::string::npos) << c.text << "\n  gave: " << parsed.error;
    EXPECT_EQ(parsed.error.find('\n'), std::string::npos) << parsed.error;
  }
}

TEST(PointerScriptReader, AcceptsPositionsOffTheScreenWithinTheBound) {
  const auto parsed = ParsePointerScript(
      R"([{"t": 0, "down": [-1080, 3840]}, {"t": 0.5, "down": [2160, -1920]}, {"t": 1, "up": true}])", "s.json");
  // Stops the test before the steps are indexed, since a refused script need not have any.
  ASSERT_TRUE(parsed.Ok()) << parsed.error;
  ASSERT_EQ(parsed.steps.size(), 3u);
  EXPECT_FLOAT_EQ(parsed.steps[0].position.x, -1080.0f);
  EXPECT_FLOAT_EQ(parsed.steps[1].position.y, -1920.0f);
}

TEST(PointerScriptReader, CapsTheNumberOfSteps) {
  std::string text = "[";
  // Runs up to and including the limit, which makes one step too many. The comma goes in front of
  // each step but the first.
  for (std::size_t i = 0; i <= MAX_SCRIPT_STEPS; ++i) text += std::string(i ? "," : "") + R"({"t":0,"up":true})";
  text += "]";
  EXPECT_NE(ParsePointerScript(text, "s.json").error.find("at most " + std::to_string(MAX_SCRIPT_STEPS) + " steps"),
            std::string::npos);
  // Cuts from the comma before the last step to the end of the text. That also takes away the
  // closing bracket, which is why it is added again.
  text.erase(text.rfind(",{"));  // exactly at the cap
  text += "]";
  EXPECT_TRUE(ParsePointerScript(text, "s.json").Ok());
}

TEST(PointerScriptReader, RefusesFilesBeyondTheSizeLimitWithoutReadingThemWhole) {
  // The process id keeps test runs that go on at the same time from sharing the file.
  const fs::path big = fs::temp_directory_path() / ("kf-script-big-" + std::to_string(::getpid()) + ".json");
  // The unnamed stream is closed at the end of this statement, so the two bytes are in the file
  // before it is resized.
  std::ofstream(big) << "[]";
  fs::resize_file(big, 100u << 20);  // sparse: 100 MiB that were never written
  const std::string sizeError = "a script file is at most";
  EXPECT_NE(LoadPointerScript(big.string()).error.find(sizeError), std::string::npos);
  fs::remove(big);
  // A device has no size to go by; it is read only up to the limit.
  EXPECT_NE(LoadPointerScript("/dev/zero").error.find(sizeError), std::string::npos);
  EXPECT_NE(LoadPointerScript(fs::temp_directory_path().string()).error.find("is a folder"), std::string::npos);
}

TEST(PointerScriptPlayer, FailsATapWhoseControlNeverAppearsLookingOncePerFrame) {
  World world;
  int looks = 0;
  // Counts every lookup. An empty result means that the control is not there at the moment, which
  // keeps the tap waiting instead of failing it at once.
  auto resolver = [&looks](const std::string& control) -> std::optional<Vector2> {
    ++looks;
    if (control == "Panel/Present") return Vector2(10, 10);
    return std::nullopt;
  };
  std::vector<PointerStep> steps(2);
  steps[0].kind = steps[1].kind = PointerStep::Kind::Tap;
  steps[0].control = "Panel/Missing";
  steps[1].control = "Panel/AlsoMissing";
  PointerScriptPlayer player(world, std::move(steps), resolver);

  // The time limit counted at 60 frames a second, less 30 frames: the run stops half a second
  // before the taps may fail.
  const int frames = static_cast<int>(PointerScriptPlayer::TAP_TIMEOUT_SECONDS * 60) - 30;
  ::Testing::RunFrames(world, frames);
  EXPECT_TRUE(player.Failure().empty()) << "still within its time";
  // Both taps wait side by side, so each frame makes two lookups. A higher count would mean that a
  // tap searches more than once a frame.
  EXPECT_EQ(looks, 2 * frames) << "each waiting tap looks once a frame";

  // Half a second of the limit is left, so 120 frames are enough to pass it, with a bound in case
  // the failure never comes.
  ASSERT_TRUE(Testing::RunUntil(world, [&] { return !player.Failure().empty(); }, 120));
  // Both controls are absent, and the failure has to name the one from the first step.
  EXPECT_NE(player.Failure().find("\"Panel/Missing\""), std::string::npos) << player.Failure();
}

}  // namespace
}  // namespace Engine
