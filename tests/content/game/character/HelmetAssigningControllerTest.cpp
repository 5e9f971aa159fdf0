// The helmet of the bought level on the character's head, swapped at each purchase.
#include "engine/prefs/Prefs.h"
#include "content/game/character/CharacterFixture.h"

namespace {

using Game::Scripts::Behaviours::PlayerCharacterBehaviour;
using Game::Scripts::Controllers::UpgradeController;
using Game::Scripts::Enums::UpgradeType;

// Checks which helmet model hangs under the character's head for a given upgrade level. The level
// reaches the helmet assigner in two ways: from the stored preference when the player is
// initialised, and from a purchase while the player is alive. The tests cover both, then Dispose,
// which removes the helmet and ends the reaction to purchases.
class Helmet : public CharacterTest::CharacterFixture {};

TEST_F(Helmet, WearsTheModelOfTheBoughtLevelUpToTheSixth) {
  struct Case {
    int level;
    const char* model;  // empty: none
  };
  // Level 0 wears nothing, and levels past the sixth keep the sixth model, as 9 shows.
  const Case cases[] = {{0, ""}, {1, "KnitCap"}, {4, "MotocrossHelmet"}, {6, "GoldenHorns"}, {9, "GoldenHorns"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    TearDown();
    SetUp();
    // Has to be stored before SpawnPlayer, whose Initialize call puts the helmet on.
    Engine::Prefs::SetInt(UpgradeController::HELMET_LEVEL_KEY, c.level);
    PlayerCharacterBehaviour& player = SpawnPlayer();
    Engine::SceneObject* helmet = player.helmetAssigner->InstantiatedHelmet();
    if (c.model[0] == 0) {
      EXPECT_EQ(helmet, nullptr);
      continue;
    }
    ASSERT_NE(helmet, nullptr);
    EXPECT_EQ(helmet->Name(), c.model);
    const Engine::Transform& t = helmet->GetTransform();
    // The model must sit on its parent with no offset, turn or scaling of its own.
    EXPECT_EQ(t.Parent(), &player.helmetAssigner->helmetParent->GetTransform());
    EXPECT_EQ(t.LocalPosition(), Engine::Vector3(0, 0, 0));
    EXPECT_EQ(t.LocalScale(), Engine::Vector3(1, 1, 1));
    EXPECT_NEAR(Engine::AngleBetween(t.LocalRotation(), Engine::IdentityRotation()), 0, 1e-3f);
  }
}

TEST_F(Helmet, BuyingALevelOnThePlatformSwapsTheModelAtOnceAndDisposeTakesItOff) {
  PlayerCharacterBehaviour& player = SpawnPlayer();
  ASSERT_EQ(player.helmetAssigner->InstantiatedHelmet(), nullptr);
  UpgradeController& upgrades = *UpgradeController::Instance();
  upgrades.Upgrade(UpgradeType::Helmet);
  // Read with no frame in between, so the swap has to happen inside Upgrade itself.
  Engine::SceneObject* first = player.helmetAssigner->InstantiatedHelmet();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Name(), "KnitCap");
  RunFrames(1);

  upgrades.Upgrade(UpgradeType::Helmet);
  Engine::SceneObject* second = player.helmetAssigner->InstantiatedHelmet();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->Name(), "BikeHelmet");
  // Asked before the next frame runs, to show that the old model is not left for a later step.
  EXPECT_TRUE(first->IsDestroyed()) << "the old one goes in the same call";
  RunFrames(1);
  // Counted after a frame, so that the destroyed model has had time to leave the hierarchy.
  EXPECT_EQ(player.helmetAssigner->helmetParent->GetTransform().ChildCount(), 1) << "one helmet worn";

  player.Dispose();
  EXPECT_EQ(player.helmetAssigner->InstantiatedHelmet(), nullptr);
  RunFrames(1);
  EXPECT_EQ(player.helmetAssigner->helmetParent->GetTransform().ChildCount(), 0);
  // A purchase after Dispose must not bring a helmet back.
  upgrades.Upgrade(UpgradeType::Helmet);
  EXPECT_EQ(player.helmetAssigner->InstantiatedHelmet(), nullptr) << "no longer following purchases";
}

TEST_F(Helmet, ALevelMissingFromTheMapIsAKeyError) {
  Engine::Prefs::SetInt(UpgradeController::HELMET_LEVEL_KEY, 3);
  PlayerCharacterBehaviour& player = SpawnPlayer();
  // Takes the worn helmet off first, so that Initialize starts over and has to look level 3 up
  // again after its entry is gone.
  player.helmetAssigner->Dispose();
  player.helmetAssigner->Helmets.erase(3);
  EXPECT_THROW(player.helmetAssigner->Initialize(), std::out_of_range);
}

}  // namespace
