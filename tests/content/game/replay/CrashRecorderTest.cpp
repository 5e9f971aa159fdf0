// The recorder keeps each level's crash: the first replay from its start to a moment after its
// landing, one frame per tick of the picture's rate, and nothing of a level that never got there.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/SceneObject.h"
#include "content/game/frame/DrillLevelFixture.h"
#include "game/replay/CrashRecorder.h"

namespace FrameTest {
namespace {

using Game::Replay::CrashRecorder;
using Game::Replay::CrashRecorderSettings;
using Game::Replay::CrashRecording;

class CrashRecorderTest : public DrillLevel {
 protected:
  void Record(CrashRecorderSettings settings) {
    this->settings = settings;
    CrashRecorder::Install(World(), settings, {}, [this](CrashRecording&& r) { recordings.push_back(std::move(r)); });
  }
  // Holds the press for `hold` seconds and plays until the level completes, noting when the
  // first replay starts and when it lands (unscaled seconds).
  void PlayLevel(double hold) {
    const Engine::Vector2 point(540, 960);
    Engine::Input::Push({Engine::PointerEvent::Kind::Move, point});
    Engine::Input::Push({Engine::PointerEvent::Kind::Down, point});
    const double pressedAt = Engine::Time::UnscaledTime();
    bool released = false;
    for (int frame = 0; frame < 6000 && completions.empty(); ++frame) {
      if (!released && Engine::Time::UnscaledTime() - pressedAt >= hold) {
        Engine::Input::Push({Engine::PointerEvent::Kind::Up, point});
        released = true;
      }
      World().RunFrame();
      const double now = Engine::Time::UnscaledTime();
      if (replayStart < 0 && level->dummyPlayer->Owner().ActiveInHierarchy()) replayStart = now;
      if (replayLanded < 0 && replaysFinished > 0) replayLanded = now;
    }
  }

  CrashRecorderSettings settings;
  std::vector<CrashRecording> recordings;
  double replayStart = -1, replayLanded = -1;
};

TEST_F(CrashRecorderTest, KeepsTheFirstReplayFromItsStartToAMomentAfterItsLanding) {
  StartAt(0, 0);
  Record({30, 0.5f, 20});
  PlayLevel(2.5);
  ASSERT_FALSE(completions.empty());
  ASSERT_EQ(recordings.size(), 1u);
  const CrashRecording& crash = recordings[0];
  EXPECT_EQ(crash.fps, 30);
  EXPECT_EQ(crash.level, 1);
  EXPECT_EQ(crash.money, level->MoneyGainedOnLevel());
  ASSERT_GT(replayStart, 0);
  ASSERT_GT(replayLanded, replayStart);
  const double expected = (replayLanded - replayStart + settings.tailSeconds) * settings.fps;
  EXPECT_NEAR(static_cast<double>(crash.frames.size()), expected, 3.0);

  // The crash moves: the camera or the shapes differ between the first frame and a late one.
  const auto& first = crash.frames.front();
  const auto& late = crash.frames[crash.frames.size() * 3 / 4];
  ASSERT_FALSE(first.shapes.empty());
  bool moved = glm::distance(first.camera.position, late.camera.position) > 0.01f ||
               first.shapes.size() != late.shapes.size();
  for (std::size_t i = 0; !moved && i < first.shapes.size(); ++i)
    moved = glm::distance(first.shapes[i].position, late.shapes[i].position) > 0.01f;
  EXPECT_TRUE(moved);
}

TEST_F(CrashRecorderTest, CutsACrashLongerThanItsLimit) {
  StartAt(0, 0);
  Record({10, 0.5f, 1});
  PlayLevel(2.5);
  ASSERT_EQ(recordings.size(), 1u);
  EXPECT_EQ(recordings[0].frames.size(), 10u);
}

TEST_F(CrashRecorderTest, KeepsNothingOfALevelThatNeverCrashes) {
  StartAt(0, 0);
  Record({30, 0.5f, 20});
  RunFrames(600);  // on the platform, never launched
  EXPECT_TRUE(recordings.empty());
}

}  // namespace
}  // namespace FrameTest
