// A fresh runtime with the UI module, the economy and the scene-wide controllers the panels talk
// to (upgrades, delayed calls), for tests of the panels without a level running. Screens are
// mounted through the module from their authored assets, as the game mounts them.
#pragma once

#include "support/FrameLoop.h"
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "content/Content.h"
#include "content/economy/EconomyContent.h"
#include "engine/assets/Assets.h"
#include "engine/core/World.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/UiTest.h"
#include "game/economy/UpgradeController.h"
#include "game/frame/CoroutineController.h"
#include "modules/inventory/InventoryModule.h"
#include "modules/inventory/InventoryPrefsJsonProvider.h"
#include "modules/inventory/ItemDatabaseModule.h"
#include "modules/ui/MountAssetRefUi.h"
#include "modules/ui/UISystem.h"

namespace PanelTest {

using Game::Scripts::Controllers::UpgradeController;
using Vesk::UIModule::UISystem;

class PanelWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime = Engine::Runtime::Create(Engine::RuntimeOptions{});
    ASSERT_TRUE(runtime);
    Content::RegisterAll(World());
    World().Build([&] {
      auto& ui = World().CreateObject("UISystem");
      ui.AddComponent<UISystem>().contentRoot = &World().CreateObject("Canvas", &ui.GetTransform());
      World().CreateObject("CoroutineController").AddComponent<Game::Scripts::Controllers::CoroutineController>();
      auto& upgrades = World().CreateObject("UpgradeController").AddComponent<UpgradeController>();
      upgrades.UpgradeIconDictionary =
          *Engine::Resources::Load<Game::Scripts::Controllers::UpgradeIconDictionary>(Content::UPGRADE_ICONS_RESOURCE);
    });
    Vesk::InventoryModule::ItemDatabaseModule::Initialize();
    Vesk::InventoryModule::InventoryModule::Initialize(
        std::make_shared<Vesk::InventoryModule::Runtime::InventoryPrefsJsonProvider>());
    UISystem::Initialize(std::make_unique<Vesk::UIModule::Mounters::MountAssetRefUi>());
  }
  void TearDown() override { runtime.reset(); }

  Engine::World& World() { return runtime->GetWorld(); }
  UpgradeController& Upgrades() { return *UpgradeController::Instance(); }

  // Mounts a screen of controller T into the main context and runs frames until it exists.
  template <class T>
  T* Mount() {
    T* mounted = nullptr;
    UISystem::Mount<T>([&](T& controller) { mounted = &controller; });
    ::Testing::RunUntil(World(), [&] { return mounted; }, 10);
    EXPECT_NE(mounted, nullptr) << T::CLASS_NAME;
    return mounted;
  }
  int LiveScreens(const char* className) {
    return Engine::AssetSystem::Of(World()).LiveInstanceCount(std::string("UI/") + className);
  }

  int Money() {
    return Vesk::InventoryModule::InventoryModule::GetOwnedQuantity(Vesk::InventoryModule::InventoryModule::AccountInventory,
                                                                   Content::MoneyItem());
  }
  void AddMoney(int amount) {
    Vesk::InventoryModule::InventoryModule::AddToInventory(Vesk::InventoryModule::InventoryModule::AccountInventory,
                                                          Content::MoneyItem(), amount);
  }

  // A pointer tap on the named control, as a player makes it (press one frame, release the next).
  bool Tap(const std::string& path) { return Engine::UI::UiTest::Click(World(), path); }

  void RunFrames(int n) {
    ::Testing::RunFrames(World(), n);
  }
  // Frames until at least `seconds` of game time have passed.
  void RunFor(double seconds) {
    const double end = World().TimeData().time + seconds;
    while (World().TimeData().time < end - 1e-9) World().RunFrame();
  }
  bool RunUntil(const std::function<bool()>& condition, int maxFrames = 600) {
    return Testing::RunUntil(World(), condition, maxFrames);
  }
  double Time() { return World().TimeData().time; }

  std::unique_ptr<Engine::Runtime> runtime;
};

}  // namespace PanelTest
