// Pointer presses turned into the character's press/release event, and presses on the HUD kept
// away from it.
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiTest.h"
#include "game/character/PlayerInputBehaviour.h"
#include "content/game/character/CharacterFixture.h"

namespace {

using Game::Scripts::Behaviours::PlayerCharacterBehaviour;
using Game::Scripts::Behaviours::PlayerInputBehaviour;

// Feeds pointer presses into the test world and checks which press and release states reach the
// subscribers of the static InputStateChanged event. Two tests use a bare input component; the
// third uses a spawned player and a HUD button, so it also shows that a press kept from the event
// never starts the jump. Record has to run before the first press, or the early states are missed.
class PlayerInput : public CharacterTest::CharacterFixture {
 protected:
  // Call it once per test: a second subscription would append every state twice. The handler holds
  // the fixture's address, so it writes into this test's own list.
  void Record() {
    PlayerInputBehaviour::InputStateChanged.Subscribe([this](bool state) { states.push_back(state); });
  }
  // True for a press and false for a release, in the order raised.
  std::vector<bool> states;
};

TEST_F(PlayerInput, PressAndReleaseInOneFrameRaiseBothStatesInOrder) {
  World().CreateObject("Input").AddComponent<PlayerInputBehaviour>();
  Record();
  RunFrames(1);
  Press();
  // Both edges arrive before the next frame, so that single frame must report the press first and
  // must not lose it to the release.
  Release();
  RunFrames(1);
  EXPECT_EQ(states, (std::vector<bool>{true, false}));
  RunFrames(3);
  EXPECT_EQ(states.size(), 2u) << "nothing more without new input";
}

TEST_F(PlayerInput, HeldPressRaisesOnceAtTheDownAndOnceAtTheUp) {
  auto& input = World().CreateObject("Input").AddComponent<PlayerInputBehaviour>();
  Record();
  RunFrames(1);
  Press();
  RunFrames(5);
  EXPECT_TRUE(input.IsTracking());
  Release();
  RunFrames(1);
  EXPECT_FALSE(input.IsTracking());
  EXPECT_EQ(states, (std::vector<bool>{true, false}));
}

TEST_F(PlayerInput, PressStartingOnAHudButtonRaisesNothingAndDoesNotLaunch) {
  auto& canvas = Engine::UI::Canvas::Create(World(), "TestHud", 10);
  auto& button = Engine::UI::UiRect::Create(World(), "Button", &canvas.GetTransform());
  button.Place({0.5f, 0.2f}, {400, 200});
  button.Owner().AddComponent<Engine::UI::Image>();
  PlayerCharacterBehaviour& player = SpawnPlayer();
  Record();
  RunFrames(1);
  const auto onButton = Engine::UI::UiTest::ControlCenter(World(), "TestHud/Button");
  // Stops here if the button has no position, because the optional is dereferenced below.
  ASSERT_TRUE(onButton.has_value());

  Press(*onButton);
  RunFrames(2);
  Release(*onButton);
  // Leaves time for a delayed launch to show up before the checks.
  RunFrames(30);
  EXPECT_TRUE(states.empty());
  EXPECT_FALSE(player.DidPlayerJump());
  EXPECT_TRUE(player.playerRb->IsKinematic());

  // The same press beside the button launches.
  Press();
  RunFrames(1);
  EXPECT_EQ(states, (std::vector<bool>{true}));
  EXPECT_TRUE(player.DidPlayerJump());
}

}  // namespace
