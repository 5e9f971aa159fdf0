// The autoplay's hold through the fall, on the real game: it lets go just before the character
// meets the stack, at any platform height, where a fixed hold lets go whenever its time is up.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/Autoplay.h"
#include "content/Content.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/runtime/Runtime.h"
#include "game/character/PlayerCharacterBehaviour.h"
#include "game/economy/UpgradeController.h"
#include "game/ui/hud/HeightDisplayController.h"
#include "game/ui/hud/UiController.h"

namespace {

using Game::Scripts::Behaviours::PlayerCharacterBehaviour;

struct Hold {
  double releasedAt = -1;  // unscaled seconds since the press
  double firstHitAt = -1;
};

// One level of the game played by the autoplay from a platform at `heightLevel`.
Hold PlayOneLevel(App::AutoplayOptions options, int heightLevel) {
  std::string error;
  auto runtime = Engine::Runtime::Create({}, &error);
  EXPECT_TRUE(runtime) << error;
  if (!runtime) return {};
  Engine::World& world = runtime->GetWorld();
  Engine::Prefs::SetInt(Game::Scripts::Controllers::UpgradeController::HEIGHT_LEVEL_KEY, heightLevel);
  App::Autoplay autoplay(world, std::move(options));
  Content::RegisterAll(world);
  world.LoadSceneNow(Content::MAIN_SCENE);
  Hold hold;
  double pressedAt = -1;
  for (int frame = 0; frame < 60 * 30 && hold.firstHitAt < 0; ++frame) {
    world.RunFrame();
    const PlayerCharacterBehaviour* character = PlayerCharacterBehaviour::Instance();
    const auto* hud = Game::Scripts::Controllers::UiController::Instance();
    const auto* height = hud ? hud->HeightDisplay() : nullptr;
    if (!character || !height) continue;
    const double now = Engine::Time::UnscaledTime();
    if (character->IsInputDown() && pressedAt < 0) pressedAt = now;
    if (pressedAt >= 0 && !character->IsInputDown() && hold.releasedAt < 0) hold.releasedAt = now - pressedAt;
    if (character->DidPlayerJump() && !height->IsUpdating) hold.firstHitAt = now - pressedAt;
  }
  return hold;
}

TEST(AutoplayHold, ThroughTheFallLetsGoJustBeforeTheImpactAtEveryHeight) {
  for (int height : {0, 40, 300}) {
    SCOPED_TRACE("Height level " + std::to_string(height));
    App::AutoplayOptions impact;
    impact.holdUntilImpact = true;
    const Hold through = PlayOneLevel(impact, height);
    ASSERT_GT(through.firstHitAt, 0) << "he met the stack";
    ASSERT_GT(through.releasedAt, 0);
    EXPECT_LT(through.releasedAt, through.firstHitAt) << "released before the impact, not into its slowdown";
    EXPECT_GT(through.releasedAt, through.firstHitAt - 0.35) << "and only just before it";

    const Hold fixed = PlayOneLevel(App::AutoplayOptions{}, height);
    EXPECT_NEAR(fixed.releasedAt, 2.5, 0.05);
    EXPECT_GT(through.releasedAt, fixed.releasedAt + 0.5) << "the fall outlasts the fixed hold";
  }
}

}  // namespace
