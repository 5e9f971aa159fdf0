// A fresh runtime with the HUD mounted, the upgrades and tutorials in place, the real physics with
// the bones' layer rules, and helpers to spawn the authored player character and press the
// pointer.
#pragma once

#include "support/FrameLoop.h"
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "content/character/CharacterContent.h"
#include "content/economy/EconomyContent.h"
#include "content/ui/Screens.h"
#include "content/world/PhysicsLayers.h"
#include "engine/assets/Assets.h"
#include "engine/core/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Label.h"
#include "game/character/PlayerCharacterBehaviour.h"
#include "game/economy/UpgradeController.h"
#include "game/tutorials/TutorialController.h"
#include "game/ui/hud/UiController.h"
#include "modules/ui/MountAssetRefUi.h"
#include "modules/ui/UISystem.h"

namespace CharacterTest {

// Gives each character test a complete small game world and the tools to drive it. SetUp creates
// the runtime, registers the content, mounts the UI and HUD, adds upgrades and tutorials, waits
// for the HUD's parts and finally sets which layers collide. Tests then spawn a player or a slab,
// push pointer events and advance the world with RunFrames or RunUntil, reading results back from
// the HUD through ShownHeight and PartShownDamaged. The runtime owns the world, so references to
// its objects end with TearDown.
inline constexpr Engine::Vector2 FREE_SCREEN_POINT{540, 1000};

class CharacterFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    // Create returns null on failure and explains it in `error`.
    runtime = Engine::Runtime::Create({}, &error);
    ASSERT_TRUE(runtime) << error;
    Engine::World& w = World();
    // Registered before the HUD is initialised and before SpawnPlayer, which instantiates the
    // character by its address.
    Content::RegisterScreens();
    Content::RegisterCharacterContent();

    auto& ui = w.CreateObject("UISystem");
    auto& uiSystem = ui.AddComponent<Vesk::UIModule::UISystem>();
    // The canvas is assigned before Initialize, so the UI system has its content root by the time
    // it gets a mounter.
    uiSystem.contentRoot = Engine::Handle<Engine::SceneObject>(&w.CreateObject("Canvas", &ui.GetTransform()));
    Vesk::UIModule::UISystem::Initialize(std::make_unique<Vesk::UIModule::Mounters::MountAssetRefUi>());
    w.CreateObject("HUD").AddComponent<Game::Scripts::Controllers::UiController>();
    auto& upgrades = w.CreateObject("UpgradeController").AddComponent<Game::Scripts::Controllers::UpgradeController>();
    // If the icons cannot be loaded, the controller keeps the dictionary it was built with and
    // SetUp goes on.
    if (auto icons = Engine::Resources::Load<Game::Scripts::Controllers::UpgradeIconDictionary>(Content::UPGRADE_ICONS_RESOURCE))
      upgrades.UpgradeIconDictionary = *icons;
    w.CreateObject("Tutorials").AddComponent<Game::Scripts::Utilities::Tutorials::TutorialController>();
    Game::Scripts::Controllers::UiController::InitializeHud();
    // The HUD's displays may take some frames to appear. The helpers below dereference them
    // without a check, so SetUp stops here if any is still missing after ten frames.
    ASSERT_TRUE(RunUntil([] { return Hud().HeightDisplay() && Hud().BipedDamageIndicator() && Hud().UpgradeDisplay(); }, 10));

    physics = &Engine::Physics::PhysicsWorld::Of(w);
    // As the level sets them: bones touch neither each other nor the platform.
    physics->SetLayerCollision(Content::Layers::BONES, Content::Layers::BONES, false);
    physics->SetLayerCollision(Content::Layers::BONES, Content::Layers::PLATFORM, false);
    physics->SetLayerCollision(Content::Layers::REPLAY_BONES, Content::Layers::REPLAY_BONES, false);
    physics->SetLayerCollision(Content::Layers::BONES, Content::Layers::REPLAY_BONES, false);
  }
  // Destroys the world with everything in it. Tests that loop over cases call TearDown and SetUp
  // themselves; the further call by GoogleTest is harmless because resetting an empty pointer does
  // nothing.
  void TearDown() override { runtime.reset(); }

  Engine::World& World() { return runtime->GetWorld(); }
  // Usable only once SetUp has created the controller, as the instance is dereferenced unchecked.
  static Game::Scripts::Controllers::UiController& Hud() { return *Game::Scripts::Controllers::UiController::Instance(); }

  void RunFrames(int n) {
    ::Testing::RunFrames(World(), n);
  }
  // Returns whether the condition came true within maxFrames, so callers can assert on it instead
  // of looping without end.
  bool RunUntil(const std::function<bool()>& condition, int maxFrames) {
    return Testing::RunUntil(World(), condition, maxFrames);
  }

  // The authored character at `position`, its ground point at `groundAt`, initialised as the
  // level does.
  Game::Scripts::Behaviours::PlayerCharacterBehaviour& SpawnPlayer(Engine::Vector3 position = {0, 40, 0},
                                                                 Engine::Vector3 groundAt = {0, 0, 0}) {
    Engine::SceneObject* root = Engine::AssetSystem::Of(World()).Instantiate(Content::PLAYER_CHARACTER_ADDRESS);
    EXPECT_NE(root, nullptr);
    root->GetTransform().SetPosition(position);
    auto& player = *root->GetComponent<Game::Scripts::Behaviours::PlayerCharacterBehaviour>();
    Engine::SceneObject& ground = World().CreateObject("GroundPoint");
    ground.GetTransform().SetPosition(groundAt);
    player.groundPoint = Engine::Handle<Engine::SceneObject>(&ground);
    // Comes last, when the position and the ground point are in place.
    player.Initialize();
    return player;
  }

  // A static slab whose top face lies at `top`.
  Engine::SceneObject& AddSlab(const std::string& name, float top, const std::string& tag, int layer,
                               Engine::Vector3 size = {60, 1, 60}) {
    Engine::SceneObject& slab = World().CreateObject(name);
    slab.SetTag(tag);
    slab.SetLayer(layer);
    // The transform marks the centre, so it sits half the thickness below the top: a top of 0 and
    // a height of 1 give y = -0.5.
    slab.GetTransform().SetPosition({0, top - size.y * 0.5f, 0});
    slab.AddComponent<Engine::BoxCollider>().SetSize(size);
    return slab;
  }

  // What the HUD's height readout shows ("12.34ft.").
  static float ShownHeight() {
    const Engine::UI::Label* label = Hud().HeightDisplay()->height.Get();
    EXPECT_NE(label, nullptr) << "the height readout has no label";
    // strtof stops at the first character that is not part of the number, so "12.34ft." gives
    // 12.34. A missing label gives -1.
    return label ? std::strtof(label->text.c_str(), nullptr) : -1.0f;
  }
  // Whether the HUD's body silhouette draws the part in its damaged colour (its fade takes a few
  // frames).
  static bool PartShownDamaged(Game::Scripts::Enums::HumanBodyPart part) {
    const auto& indicator = *Hud().BipedDamageIndicator();
    auto it = indicator.parts.find(part);
    EXPECT_TRUE(it != indicator.parts.end() && !it->second.images.empty()) << "the silhouette has no such part";
    // The expectation above records the failure but does not stop, so this return keeps the loop
    // from using a part that is not there.
    if (it == indicator.parts.end() || it->second.images.empty()) return false;
    for (const auto& image : it->second.images) {
      const Engine::Color c = image->color, d = indicator.damagedColor;
      // Adds up the red, green and blue differences and ignores alpha. Differences of 0.01, 0.005
      // and 0.004 total 0.019 and still count as damaged; one image beyond 0.02 makes the whole
      // part undamaged.
      if (std::fabs(c.r - d.r) + std::fabs(c.g - d.g) + std::fabs(c.b - d.b) > 0.02f) return false;
    }
    return true;
  }

  // Only queues the event; tests run frames afterwards to let the game react. Press followed by
  // Release with no frame between them is a tap.
  static void Push(Engine::PointerEvent::Kind kind, Engine::Vector2 at = FREE_SCREEN_POINT) {
    Engine::Input::Push(Engine::PointerEvent{kind, at});
  }
  static void Press(Engine::Vector2 at = FREE_SCREEN_POINT) { Push(Engine::PointerEvent::Kind::Down, at); }
  static void Release(Engine::Vector2 at = FREE_SCREEN_POINT) { Push(Engine::PointerEvent::Kind::Up, at); }

  std::unique_ptr<Engine::Runtime> runtime;
  // Borrowed from the runtime's world and set at the end of SetUp; not valid after TearDown.
  Engine::Physics::PhysicsWorld* physics = nullptr;
};

}  // namespace CharacterTest
