// The HUD controller in the whole game: the nine elements mounted in order, the group it shows
// and hides, and presses: one that starts on a HUD button never launches the character, one
// anywhere else on the play area does, whatever the HUD shows over it.
#include "support/FrameLoop.h"
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/Content.h"
#include "engine/camera/Camera.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Image.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiTest.h"
#include "game/character/PlayerInputBehaviour.h"
#include "game/frame/SceneController.h"
#include "game/tutorials/TutorialController.h"
#include "game/ui/hud/UiController.h"
#include "modules/ui/UISystem.h"

namespace {

using Game::Scripts::Controllers::UiController;

// Runs the whole game scene and checks the HUD as the controller mounts it: the order of its
// elements, which of them start open and what its toggles reach. StartGame creates the runtime,
// loads the main scene and waits until the last element exists, so a test must call it before
// using the hud pointer. The derived HudPresses fixture then fills the screen and sends real
// presses, counting the launches raised by the character's input.
class Hud : public ::testing::Test {
 protected:
  // Content is registered before the scene is loaded from it, and the controller is looked up only
  // once the scene is there. Mounting goes on over later frames; since the height display comes
  // last, its presence means the other eight are mounted too.
  void StartGame() {
    runtime = Engine::Runtime::Create(Engine::RuntimeOptions{});
    ASSERT_TRUE(runtime);
    Content::RegisterAll(World());
    World().LoadSceneNow(Content::MAIN_SCENE);
    hud = UiController::Instance();
    ASSERT_NE(hud, nullptr);
    ASSERT_TRUE(RunUntil([&] { return hud->HeightDisplay() != nullptr; })) << "the last element mounts";
  }
  void TearDown() override { runtime.reset(); }
  Engine::World& World() { return runtime->GetWorld(); }
  // Steps the world until the condition holds and answers false if it still does not after
  // maxFrames, so a broken mount fails the test instead of hanging it.
  bool RunUntil(const std::function<bool()>& condition, int maxFrames = 600) {
    return Testing::RunUntil(World(), condition, maxFrames);
  }

  std::unique_ptr<Engine::Runtime> runtime;
  UiController* hud = nullptr;
};

TEST_F(Hud, MountsItsNineElementsInOrder) {
  StartGame();
  const auto context = Vesk::UIModule::UISystem::GetContext(Vesk::UIModule::UISystem::MAIN_CONTEXT);
  ASSERT_NE(context, nullptr);
  // At least nine, because only the first nine places are compared; the context may hold further
  // interfaces after them.
  ASSERT_GE(context->interfaces.size(), 9u);
  const std::vector<Vesk::UIModule::Controllers::UiControllerBase*> expected{
      hud->MoneyIndicator(),       hud->LevelIndicator(), hud->SettingsButton(),
      hud->BipedDamageIndicator(), hud->DamagedBoneDisplay(), hud->DamageFrame(),
      hud->EncouragementDisplay(), hud->UpgradeDisplay(), hud->HeightDisplay()};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    // Checked first, because a missing element could otherwise match an empty entry in the
    // context.
    ASSERT_NE(expected[i], nullptr) << i;
    EXPECT_EQ(context->interfaces[i].Get(), expected[i]) << i;
  }
}

TEST_F(Hud, OpensTheAlwaysVisibleElementsAtMountAndLeavesTheRestClosed) {
  StartGame();
  EXPECT_TRUE(hud->MoneyIndicator()->Owner().ActiveSelf());
  EXPECT_TRUE(hud->LevelIndicator()->Owner().ActiveSelf());
  EXPECT_TRUE(hud->SettingsButton()->container->ActiveSelf());
  EXPECT_TRUE(hud->DamageFrame()->Owner().ActiveSelf());
  EXPECT_TRUE(hud->EncouragementDisplay()->View()->Opened());
  // The body indicator and the bone popup are mounted but stay closed until something opens them.
  EXPECT_FALSE(hud->BipedDamageIndicator()->IsOpen());
  EXPECT_FALSE(hud->DamagedBoneDisplay()->IsOpen());
  EXPECT_EQ(hud->LevelIndicator()->levelText->text, "Level 1");
}

TEST_F(Hud, TogglesTheMoneyTheLevelAndTheSettingsButtonTogether) {
  StartGame();
  hud->ToggleHud(false);
  EXPECT_FALSE(hud->MoneyIndicator()->Owner().ActiveSelf());
  EXPECT_FALSE(hud->LevelIndicator()->Owner().ActiveSelf());
  EXPECT_FALSE(hud->SettingsButton()->container->ActiveSelf());
  EXPECT_TRUE(hud->DamageFrame()->Owner().ActiveSelf()) << "not part of the group";
  hud->ToggleHud(true);
  EXPECT_TRUE(hud->MoneyIndicator()->Owner().ActiveSelf());
  EXPECT_TRUE(hud->LevelIndicator()->Owner().ActiveSelf());
  EXPECT_TRUE(hud->SettingsButton()->container->ActiveSelf());

  // The body indicator has its own switch, apart from the group that ToggleHud handles.
  hud->ToggleBipedDamageIndicator(true);
  EXPECT_TRUE(hud->BipedDamageIndicator()->IsOpen());
  hud->ToggleBipedDamageIndicator(false);
  EXPECT_FALSE(hud->BipedDamageIndicator()->IsOpen());
}

TEST_F(Hud, TheBoneCloseUpShowsWhatTheLevelsCloseUpCameraFilms) {
  StartGame();
  // The HUD can be complete before a level exists, and the camera being looked for comes with the
  // level.
  ASSERT_TRUE(RunUntil([&] { return Game::Scripts::Controllers::SceneController::Instance()->CurrentLevel() != nullptr; }));
  std::vector<std::string> textures;
  for (const Engine::Camera* camera : World().FindAll<Engine::Camera>())
    if (camera->targetTexture) textures.push_back(camera->targetTexture->name);
  // Exactly one camera may draw into a texture, otherwise it would be unclear which name the popup
  // has to show.
  ASSERT_EQ(textures.size(), 1u);
  const auto* picture = hud->DamagedBoneDisplay()->View()->contentRoot->GetTransform().Find("Window/Picture");
  ASSERT_NE(picture, nullptr);
  // The sprite is the prefix followed by the texture's name, so equal strings mean the popup shows
  // that camera's picture.
  EXPECT_EQ(picture->Owner().GetComponent<Engine::UI::Image>()->sprite, "rt:" + textures[0]);
}

// Sets up a working UI system with a content root and a mounter but creates no UiController. An
// empty root therefore comes from the absent controller and not from a UI system that could not
// mount.
TEST(HudWithoutController, InitializeHudMountsNothing) {
  auto runtime = Engine::Runtime::Create(Engine::RuntimeOptions{});
  Engine::World& world = runtime->GetWorld();
  Content::RegisterAll(world);
  auto& ui = world.CreateObject("UISystem").AddComponent<Vesk::UIModule::UISystem>();
  auto& root = world.CreateObject("Root");
  ui.contentRoot = Engine::Handle<Engine::SceneObject>(&root);
  Vesk::UIModule::UISystem::Initialize(std::make_unique<Vesk::UIModule::Mounters::MountAssetRefUi>());
  UiController::InitializeHud();
  ::Testing::RunFrames(world, 5);
  // Mounting takes place over frames, so the root is checked after a few have run rather than
  // straight after the call.
  EXPECT_EQ(root.GetTransform().ChildCount(), 0);
}

class HudPresses : public Hud {
 protected:
  // Everything the HUD can show over the play area at once: the tap hint, the body indicator,
  // a damage flash, the bone close-up and a praise message.
  void ShowEverything() {
    // The tap hint goes through this controller, so without it the screen would not be as full as
    // the tests need.
    auto* tutorials = Game::Scripts::Utilities::Tutorials::TutorialController::Instance();
    ASSERT_NE(tutorials, nullptr);
    // The drill level plays the tap hint when it starts; a plain level does not.
    if (!tutorials->HasActiveTutorial())
      tutorials->Play(Game::Scripts::Utilities::Tutorials::TutorialParams(
          Game::Scripts::Enums::TutorialType::Tap, {}, "Tap to jump!", 1.0f));
    // The height readout starts hidden and has to be opened here to have a place under the
    // presses.
    hud->HeightDisplay()->Open();
    hud->ToggleBipedDamageIndicator(true);
    hud->DamageFrame()->Impulse();
    hud->DamagedBoneDisplay()->Open();
    hud->EncouragementDisplay()->DisplayMessage(false);
    ::Testing::RunFrames(World(), 20);
  }
  // Presses at `point` and lets go; answers how many launches the character's input raised.
  int Launches(Engine::Vector2 point) {
    int launches = 0;
    // Counts only the change to pressed; the later release also raises the event, with false, and
    // adds nothing.
    const auto id = Game::Scripts::Behaviours::PlayerInputBehaviour::InputStateChanged.Subscribe(
        [&](bool down) { launches += down ? 1 : 0; });
    Engine::UI::UiTest::PressAt(World(), point);
    // Read while the press is still held, so it describes this press and not the state after the
    // release.
    pressStartedOverUi = Engine::UI::EventSystem::Of(World()).PressStartedOverUi();
    // Slide off before letting go, so a button pressed here is not clicked.
    Engine::UI::UiTest::MoveTo(World(), {540, 1000});
    Engine::UI::UiTest::Release(World());
    // The handler refers to the local counter, so it has to be removed before this method returns.
    Game::Scripts::Behaviours::PlayerInputBehaviour::InputStateChanged.Unsubscribe(id);
    return launches;
  }
  // Works from the object's quad on screen, so the presses follow the layout instead of fixed
  // coordinates.
  static Engine::Vector2 CentreOf(const Engine::SceneObject& object) { return Engine::UI::ScreenQuadOf(object).Center(); }

  // Written by Launches on each call, so read it before the next press.
  bool pressStartedOverUi = false;
};

TEST_F(HudPresses, APressStartingOnTheSettingsButtonNeverLaunchesTheCharacter) {
  StartGame();
  // The character's input, whether or not the level has built its character yet.
  World().CreateObject("Input").AddComponent<Game::Scripts::Behaviours::PlayerInputBehaviour>();
  ShowEverything();
  const Engine::SceneObject& button = hud->SettingsButton()->button->Owner();
  EXPECT_EQ(Launches(CentreOf(button)), 0);
  // Shows why there was no launch: the press began on the button. Without this, a press that
  // missed everything and simply got lost would pass too.
  EXPECT_TRUE(pressStartedOverUi);
}

TEST_F(HudPresses, APressAnywhereElseOnThePlayAreaLaunchesIt) {
  StartGame();
  World().CreateObject("Input").AddComponent<Game::Scripts::Behaviours::PlayerInputBehaviour>();
  ShowEverything();
  // Covers the elements that are shown but must let touches through. Their centres are taken after
  // ShowEverything has run its frames, when they are laid out on the screen.
  const std::vector<std::pair<const char*, Engine::Vector2>> points{
      {"screen centre", {540, 960}},
      {"money counter", CentreOf(hud->MoneyIndicator()->Owner().GetTransform().Find("Pill")->Owner())},
      {"level label", CentreOf(hud->LevelIndicator()->levelText->Owner())},
      {"height readout", CentreOf(hud->HeightDisplay()->height->Owner())},
      {"body indicator", CentreOf(hud->BipedDamageIndicator()->content.Get()->GetTransform().Owner())},
      {"bone close-up", CentreOf(*hud->DamagedBoneDisplay()->View()->contentRoot.Get())},
      {"praise message", CentreOf(hud->EncouragementDisplay()->_text->Owner())},
      {"damage frame edge", {12, 700}},
  };
  for (const auto& [where, point] : points) {
    // At least one rather than exactly one, since the level's own character may be listening
    // beside the input added above, and each can raise a launch for the same press.
    EXPECT_GE(Launches(point), 1) << where;
    EXPECT_FALSE(pressStartedOverUi) << where;
  }
}

}  // namespace
