// The crossfade cover of the main scene, built from its authored content: hidden until used,
// timed in unscaled time, and blocking presses only while it hides the screen.
#include "content/Content.h"
#include "content/ui/panels/PanelScreens.h"
#include "engine/core/Time.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/UiRaycaster.h"
#include "game/ui/panels/CrossfadeController.h"
#include "support/FrameLoop.h"

#include <gtest/gtest.h>

namespace {

using Game::Scripts::UI::Controllers::CrossfadeController;

class Crossfade : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime = Engine::Runtime::Create(Engine::RuntimeOptions{});
    ASSERT_TRUE(runtime);
    World().Build([&] { fade = &Content::BuildCrossfade(World()); });
  }
  void TearDown() override { runtime.reset(); }
  Engine::World& World() { return runtime->GetWorld(); }
  double Now() { return World().TimeData().unscaledTime; }
  // Unscaled seconds until `done` turns true.
  double TimeUntil(const bool& done) {
    const double start = Now();
    ::Testing::RunUntil(World(), [&] { return done; }, 600);
    EXPECT_TRUE(done);
    return Now() - start;
  }
  bool BlocksCentre() { return Engine::UI::UiRaycaster::Raycast(World(), {540, 960}).IsValid(); }
  float Alpha() { return fade->FadeImage()->color.a; }

  std::unique_ptr<Engine::Runtime> runtime;
  CrossfadeController* fade = nullptr;
};

constexpr double FRAME = 1.0 / 60;

TEST_F(Crossfade, StartsHiddenAndCoversTheScreenOnFadeIn) {
  EXPECT_FALSE(fade->Owner().ActiveSelf());
  EXPECT_FALSE(BlocksCentre());
  EXPECT_EQ(CrossfadeController::Instance(), fade);

  fade->FadeImage()->color.a = 0;
  bool covered = false;
  fade->FadeIn([&] { covered = true; });
  EXPECT_TRUE(fade->Owner().ActiveSelf());
  EXPECT_NEAR(TimeUntil(covered), fade->fadeInDuration, FRAME + 1e-6);
  EXPECT_FLOAT_EQ(Alpha(), 1.0f);
  EXPECT_TRUE(BlocksCentre());
  EXPECT_TRUE(fade->IsFading());
}

TEST_F(Crossfade, FadeOutFromHalfAlphaTakesHalfTheDurationAndLetsPressesThrough) {
  bool covered = false;
  fade->FadeIn([&] { covered = true; });
  TimeUntil(covered);
  fade->FadeImage()->color.a = 0.5f;
  bool cleared = false;
  fade->FadeOut([&] { cleared = true; });
  const double start = Now();
  World().RunFrame();
  EXPECT_FALSE(BlocksCentre());  // half see-through already: the player may act
  ::Testing::RunUntil(World(), [&] { return cleared; }, 600);
  ASSERT_TRUE(cleared);
  EXPECT_NEAR(Now() - start, fade->fadeOutDuration * 0.5, FRAME + 1e-6);
  EXPECT_FALSE(fade->Owner().ActiveSelf());
  EXPECT_FALSE(fade->IsFading());
  EXPECT_FALSE(BlocksCentre());
}

TEST_F(Crossfade, KeepsItsPaceWhileTheGameIsSlowedDown) {
  Engine::Time::SetTimeScale(0.2);
  bool covered = false, cleared = false;
  fade->FadeIn([&] { covered = true; });
  EXPECT_NEAR(TimeUntil(covered), fade->fadeInDuration, FRAME + 1e-6);
  fade->FadeOut([&] { cleared = true; });
  EXPECT_NEAR(TimeUntil(cleared), fade->fadeOutDuration, FRAME + 1e-6);
}

// The game root covers the screen and then moves on in the cover's callback; a fade asked for
// meanwhile completes the running one first, so that callback is never lost.
TEST_F(Crossfade, ANewFadeCompletesTheRunningOneWithItsCallback) {
  fade->FadeImage()->color.a = 0;
  int covered = 0;
  bool cleared = false;
  fade->FadeIn([&] { ++covered; });
  World().RunFrame();
  fade->FadeOut([&] { cleared = true; });
  EXPECT_EQ(covered, 1);
  EXPECT_NEAR(TimeUntil(cleared), fade->fadeOutDuration, FRAME + 1e-6);
  EXPECT_EQ(covered, 1);
}

}  // namespace
