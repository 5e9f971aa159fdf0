// The level label and the height readout, built from their authored assets.
#include "content/game/ui/hud/HudTestWorld.h"
#include "engine/prefs/Prefs.h"
#include "game/frame/GameController.h"
#include "game/ui/hud/HeightDisplayController.h"
#include "game/ui/hud/LevelIndicatorController.h"

namespace {

using Game::Scripts::Controllers::GameController;
using UI::Controllers::HeightDisplayController;
using UI::Controllers::LevelIndicatorController;

using LevelLabel = HudTest::HudWorld;

// Checks two small text displays: the level label, which shows the completed count plus one, and
// the height readout, which shows feet with two decimals. The label takes the stored count when it
// is built and then listens for changes only while open. The readout is fed by direct calls, which
// it ignores until it is opened and again once updating is switched off.
TEST_F(LevelLabel, ReadsLevelOneOnAFreshInstall) {
  auto& label = Screen<LevelIndicatorController>();
  EXPECT_EQ(label.levelText->text, "Level 1");
}

TEST_F(LevelLabel, ShowsTheStoredCountPlusOneWhenInitialised) {
  // Stored before the screen is built, because the label reads the count during its
  // initialisation.
  Engine::Prefs::SetInt(GameController::COMPLETED_LEVEL_COUNT_KEY, 41);
  auto& label = Screen<LevelIndicatorController>();
  EXPECT_EQ(label.levelText->text, "Level 42");
}

TEST_F(LevelLabel, FollowsTheCountOnlyWhileOpen) {
  auto& label = Screen<LevelIndicatorController>();
  label.Open();
  GameController::SetCompletedLevelCount(1);
  EXPECT_EQ(label.levelText->text, "Level 2");
  label.Close();
  EXPECT_FALSE(label.Owner().ActiveSelf());
  // The count now stands for level 3, but the closed label is no longer listening and keeps its
  // old text.
  GameController::SetCompletedLevelCount(2);
  EXPECT_EQ(label.levelText->text, "Level 2");
  label.Open();
  // Opening twice must not subscribe twice, which the subscriber count at the end confirms.
  label.Open();
  GameController::SetCompletedLevelCount(3);
  EXPECT_EQ(label.levelText->text, "Level 4");
  EXPECT_EQ(GameController::CompletedLevelCountChanged.SubscriberCount(), 1u) << "opened twice, listening once";
}

using HeightReadout = HudTest::HudWorld;

TEST_F(HeightReadout, IsHiddenUntilOpenedAndShowsTwoDecimalsInFeet) {
  auto& height = Screen<HeightDisplayController>();
  EXPECT_FALSE(height.content->ActiveSelf());
  height.UpdateHeight(9.0f);
  EXPECT_EQ(height.height->text, "0.00ft.") << "not updating before it opens";
  height.Open();
  EXPECT_TRUE(height.content->ActiveSelf());
  height.UpdateHeight(3.14159f);
  EXPECT_EQ(height.height->text, "3.14ft.");
  // As a float this is slightly above 12.005, so it rounds up to 12.01 under either tie rule. It
  // does not test ties.
  height.UpdateHeight(12.005f);
  EXPECT_EQ(height.height->text, "12.01ft.");
  // 0.125 is exact in binary and so a true tie: rounding to even would give 0.12.
  height.UpdateHeight(0.125f);
  EXPECT_EQ(height.height->text, "0.13ft.") << "a tie rounds away from zero, not to even";
}

TEST_F(HeightReadout, FreezesOnceUpdatingIsCleared) {
  auto& height = Screen<HeightDisplayController>();
  height.Open();
  height.UpdateHeight(3.14159f);
  height.IsUpdating = false;
  height.UpdateHeight(7.5f);
  EXPECT_EQ(height.height->text, "3.14ft.");
  EXPECT_TRUE(height.content->ActiveSelf()) << "frozen, still shown";
  height.Close();
  EXPECT_FALSE(height.content->ActiveSelf());
  // Opening switches updating back on, so a frozen readout needs no other reset before its next
  // use.
  height.Open();
  height.UpdateHeight(7.5f);
  EXPECT_EQ(height.height->text, "7.50ft.");
}

}  // namespace
