// A fresh runtime with the HUD's screens and the economy registered, for tests of one screen at a
// time: a screen is built from its authored asset and initialised as the UI module does.
#pragma once

#include <memory>

#include <gtest/gtest.h>

#include "content/economy/EconomyContent.h"
#include "content/ui/hud/HudScreens.h"
#include "engine/assets/Assets.h"
#include "engine/runtime/Runtime.h"
#include "modules/inventory/InventoryModule.h"
#include "modules/inventory/InventoryPrefsJsonProvider.h"
#include "modules/inventory/ItemDatabaseModule.h"
#include "modules/ui/MountAssetRefUi.h"
#include "support/FrameLoop.h"

namespace HudTest {

class HudWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime = Engine::Runtime::Create(Engine::RuntimeOptions{});
    ASSERT_TRUE(runtime);
    Content::RegisterEconomyContent();
    Content::RegisterHudScreens();
  }
  void TearDown() override { runtime.reset(); }

  Engine::World& World() { return runtime->GetWorld(); }

  // The screen of controller T, built from "UI/" + its class name and initialised once.
  template <class T>
  T& Screen() {
    const std::string address = Vesk::UIModule::Mounters::MountAssetRefUi::AddressOf(T::CLASS_NAME);
    Engine::SceneObject* root = Engine::AssetSystem::Of(World()).Instantiate(address);
    EXPECT_NE(root, nullptr) << address;
    T* controller = root ? root->GetComponentInChildren<T>(true) : nullptr;
    EXPECT_NE(controller, nullptr) << address;
    controller->Initialize();
    return *controller;
  }

  // The item database and the inventories, loaded from the (empty) store.
  void StartInventory() {
    Vesk::InventoryModule::ItemDatabaseModule::Initialize();
    Vesk::InventoryModule::InventoryModule::Initialize(
        std::make_shared<Vesk::InventoryModule::Runtime::InventoryPrefsJsonProvider>());
  }

  void RunFrames(int n) {
    ::Testing::RunFrames(World(), n);
  }
  // Frames until at least `seconds` of game time have passed.
  void RunFor(double seconds) {
    const double end = World().TimeData().time + seconds;
    while (World().TimeData().time < end - 1e-9) World().RunFrame();
  }

  std::unique_ptr<Engine::Runtime> runtime;
};

}  // namespace HudTest
