// The platform rising with the height level along its curve, taking the character along.
#include <algorithm>

#include "engine/prefs/Prefs.h"
#include "game/world/PlatformUpgradeBehaviour.h"
#include "content/game/world/WorldTestSupport.h"

namespace {

using Game::Scripts::Behaviours::FloatCurve;
using Game::Scripts::Behaviours::PlatformUpgradeBehaviour;
using Game::Scripts::Controllers::UpgradeController;

// Level n adds the curve values of steps 0 to n - 1 and multiplies the sum by the last argument.
// Level 3 gives (0 + 0.1 + 0.2) × 2 = 0.6, and level 1 has just step 0, which is 0.
TEST(PlatformHeight, SumsTheCurveStepsOverTheRange) {
  const FloatCurve linear = FloatCurve::Linear(0, 1);
  EXPECT_NEAR(PlatformUpgradeBehaviour::HeightFor(3, {0, 10}, linear, 2), 0.6f, 1e-6f);
  EXPECT_NEAR(PlatformUpgradeBehaviour::HeightFor(1, {0, 10}, linear, 2), 0.0f, 1e-6f);
  // Past the range every step is the curve's end.
  EXPECT_NEAR(PlatformUpgradeBehaviour::HeightFor(13, {0, 10}, linear, 1), 5.5f + 2.0f, 1e-5f);
  // A range starting later holds the curve's start until then.
  EXPECT_NEAR(PlatformUpgradeBehaviour::HeightFor(3, {2, 4}, linear, 1), 0.0f + 0.0f + 0.0f, 1e-6f);
  // Steps 0 to 2 lie at or before the start of the range and add 0. Step 3 is halfway between 2
  // and 4 and adds 0.5.
  EXPECT_NEAR(PlatformUpgradeBehaviour::HeightFor(4, {2, 4}, linear, 1), 0.5f, 1e-6f);
}

// From step 30 on each step adds the same end value, 0.35, so the rest of the sum is a
// multiplication. The levels chosen lie just past the range and far beyond it.
TEST(PlatformHeight, PastTheRangeTheSumIsTheSameWithoutALoopPerLevel) {
  const FloatCurve curve({{0, 0.6f}, {1, 0.35f}});
  // The plain sum, step by step, against the closed form.
  for (const int level : {31, 32, 33, 200, 1000}) {
    double sum = 0;
    for (int i = 0; i < level; ++i) sum += curve.Evaluate(std::min(1.0f, static_cast<float>(i) / 30.0f));
    // The tolerance grows with the sum, because the float result loses absolute precision as the
    // height rises.
    EXPECT_NEAR(PlatformUpgradeBehaviour::HeightFor(level, {0, 30}, curve, 1), sum, 1e-3 * sum) << "level " << level;
  }
  // The largest stored level: the same formula, at once.
  const float top = PlatformUpgradeBehaviour::HeightFor(2147483647, {0, 30}, curve, 1);
  // The height is about 7.5e8, where neighbouring floats are 64 apart, so a fixed tolerance of
  // 1000 leaves room for rounding.
  EXPECT_NEAR(top, PlatformUpgradeBehaviour::HeightFor(32, {0, 30}, curve, 1) + (2147483647.0 - 32) * 0.35, 1e3);
}

// Builds a platform under a raised tower, with a turned spawn point as the platform's child. The
// player is a separate root object, so it follows the platform only when the behaviour moves it.
class PlatformUpgrade : public WorldTest::WorldFixture {
 protected:
  PlatformUpgradeBehaviour& MakePlatform() {
    auto& base = World().CreateObject("Tower");
    // The tower's height separates local from world: a local height of 0.6 must show as 5.6 in the
    // world.
    base.GetTransform().SetPosition({0, 5, 0});
    auto& node = World().CreateObject("Platform", &base.GetTransform());
    node.GetTransform().SetLocalPosition({0.5f, 0, -1});
    auto& spawn = World().CreateObject("Spawn", &node.GetTransform());
    spawn.GetTransform().SetLocalPosition({0, 0.25f, 0});
    spawn.GetTransform().SetLocalRotation(Engine::Euler(0, 30, 0));
    player = &World().CreateObject("Player");
    // Components take their authored fields before they are enabled, as a template's do.
    PlatformUpgradeBehaviour* platform = nullptr;
    World().Build([&] {
      platform = &node.AddComponent<PlatformUpgradeBehaviour>();
      platform->player = player;
      platform->playerSpawn = &spawn;
      platform->heightIncrementRange = {0, 10};
      platform->heightIncrementCurve = FloatCurve::Linear(0, 1);
      platform->scaleFactor = 2;
    });
    return *platform;
  }
  // Compares world poses, since the player and the spawn point have different parents. The
  // rotation counts too, which is why the spawn point is turned by 30 degrees.
  void ExpectPlayerOnSpawn(const PlatformUpgradeBehaviour& platform) {
    const auto& spawn = platform.playerSpawn->GetTransform();
    EXPECT_NEAR(glm::length(player->GetTransform().Position() - spawn.Position()), 0.0f, 1e-5f);
    EXPECT_LT(Engine::AngleBetween(player->GetTransform().Rotation(), spawn.Rotation()), 0.01f);
  }
  Engine::SceneObject* player = nullptr;
};

TEST_F(PlatformUpgrade, StandsAtTheCurveHeightOfTheStoredLevelWithTheCharacterOnIt) {
  // Stored before the platform is made: no purchase follows in this test, so the height has to
  // come from the platform being enabled.
  Engine::Prefs::SetInt(UpgradeController::HEIGHT_LEVEL_KEY, 3);
  auto& platform = MakePlatform();
  const auto& t = platform.GetTransform();
  EXPECT_NEAR(t.LocalPosition().y, 0.6f, 1e-5f);
  EXPECT_NEAR(t.LocalPosition().x, 0.5f, 1e-6f) << "x and z stay";
  EXPECT_NEAR(t.LocalPosition().z, -1.0f, 1e-6f);
  EXPECT_NEAR(t.Position().y, 5.6f, 1e-5f);
  ExpectPlayerOnSpawn(platform);
}

TEST_F(PlatformUpgrade, RisesAtEveryHeightPurchaseUntilDisabled) {
  auto& platform = MakePlatform();
  EXPECT_NEAR(platform.GetTransform().LocalPosition().y, 0.0f, 1e-6f) << "level 1 before any purchase";
  // The purchase moves the level from 3 to 4, which adds step 3: 2 × (0 + 0.1 + 0.2 + 0.3) = 1.2.
  upgrades->heightLevel = 3;
  upgrades->Upgrade(Game::Scripts::Enums::UpgradeType::Height);  // stored 4
  EXPECT_NEAR(platform.GetTransform().LocalPosition().y, 2.0f * (0.1f + 0.2f + 0.3f), 1e-5f);
  ExpectPlayerOnSpawn(platform);

  // Moved off the spawn point so that a disabled platform still carrying the player would be
  // noticed.
  player->GetTransform().SetPosition({9, 9, 9});
  platform.SetEnabled(false);
  upgrades->Upgrade(Game::Scripts::Enums::UpgradeType::Height);
  EXPECT_NEAR(platform.GetTransform().LocalPosition().y, 1.2f, 1e-5f) << "a disabled platform does not listen";
  EXPECT_EQ(player->GetTransform().Position(), Engine::Vector3(9, 9, 9));
  // The purchase made while disabled was stored as level 5. Enabling catches up with it, to 2 ×
  // 1.0 = 2, and fetches the player back to the spawn point.
  platform.SetEnabled(true);
  EXPECT_NEAR(platform.GetTransform().LocalPosition().y, 2.0f * (0.1f + 0.2f + 0.3f + 0.4f), 1e-5f);
  ExpectPlayerOnSpawn(platform);
}

}  // namespace
