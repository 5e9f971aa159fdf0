// Small screens for the UI module's tests, registered as assets at "UI/" + class name, and a
// fixture with a whole engine, the module's component and frame helpers.
#pragma once

#include "support/FrameLoop.h"
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "modules/ui/PanelView.h"
#include "modules/ui/PopupView.h"
#include "modules/ui/UISystem.h"
#include "modules/ui/UiController.h"

namespace UiModuleTest {

using Vesk::UIModule::IUiMounter;
using Vesk::UIModule::UiContext;
using Vesk::UIModule::UiControllerType;
using Vesk::UIModule::UISystem;
using Vesk::UIModule::Controllers::UiController;
using Vesk::UIModule::Mounters::MountAssetRefUi;

// A screen without a view; counts what the module and callers do to it.
class CounterController final : public UiController<> {
 public:
  static constexpr const char* CLASS_NAME = "CounterController";
  void Initialize() override { ++initialized; }
  void Open() override { ++opened; }
  void Close() override { ++closed; }
  int initialized = 0, opened = 0, closed = 0;
};

// No asset is registered for this one.
class UnbuiltController final : public UiController<> {
 public:
  static constexpr const char* CLASS_NAME = "UnbuiltController";
  void Initialize() override {}
  void Open() override {}
  void Close() override {}
};

// What a view's Bind and Unbind saw: the calls, and whether the content was shown at the time.
struct BindLog {
  int binds = 0, unbinds = 0;
  bool contentShownAtBind = false, contentShownAtUnbind = false;
  template <class View>
  void Bind(View& view) {
    ++binds;
    contentShownAtBind = view.contentRoot->ActiveSelf();
  }
  template <class View>
  void Unbind(View& view) {
    ++unbinds;
    contentShownAtUnbind = view.contentRoot->ActiveSelf();
  }
};

class PlainController;
class PlainView final : public Vesk::UIModule::Views::UiView<PlainController> {
 public:
  void Bind() override { log.Bind(*this); }
  void Unbind() override { log.Unbind(*this); }
  BindLog log;
};
class PlainController final : public UiController<PlainView> {
 public:
  static constexpr const char* CLASS_NAME = "PlainController";
};

class PopupController;
class TestPopupView final : public Vesk::UIModule::Views::PopupView<PopupController> {
 public:
  void Bind() override { log.Bind(*this); }
  void Unbind() override { log.Unbind(*this); }
  BindLog log;
};
class PopupController final : public UiController<TestPopupView> {
 public:
  static constexpr const char* CLASS_NAME = "PopupController";
};

class PanelController;
class TestPanelView final : public Game::Scripts::UI::Views::Panels::PanelView<PanelController> {
 public:
  void Bind() override { log.Bind(*this); }
  void Unbind() override { log.Unbind(*this); }
  BindLog log;
};
class PanelController final : public UiController<TestPanelView> {
 public:
  static constexpr const char* CLASS_NAME = "PanelController";
};

// The end-of-level panel's closing: its listener hears at the start of the close, and the panel
// unmounts itself when the closing animation ends.
struct ClosingModel {
  std::function<void()> OnClose;
};
class ClosingPanelController;
class ClosingPanelView final : public Game::Scripts::UI::Views::Panels::PanelView<ClosingPanelController> {
 public:
  void Bind() override {}
  void Unbind() override {}
  void Close() override;
};
class ClosingPanelController final : public UiController<ClosingPanelView, ClosingModel> {
 public:
  static constexpr const char* CLASS_NAME = "ClosingPanelController";
};
inline void ClosingPanelView::Close() {
  PanelView::Close();
  if (auto& onClose = Controller()->Model().OnClose) onClose();
  Engine::Handle<ClosingPanelController> controller(Controller());
  SetDoAfterAnimation([controller] {
    if (auto* live = controller.Get()) UISystem::Unmount(*live);
  });
}

constexpr float VIEW_DURATION = 0.2f;

// Root with controller and view; children Content, Background and Foreground.
template <class Controller, class View>
Engine::SceneObject& BuildViewScreen(Engine::World& world, Engine::Transform* parent) {
  auto& root = world.CreateObject(Controller::CLASS_NAME, parent);
  auto& controller = root.template AddComponent<Controller>();
  auto& view = root.template AddComponent<View>();
  controller.view = &view;
  view.controller = &controller;
  view.contentRoot = &world.CreateObject("Content", &root.GetTransform());
  if constexpr (requires { view.backgroundBlocker; }) {
    view.backgroundBlocker = &world.CreateObject("Background", &root.GetTransform());
    view.foregroundBlocker = &world.CreateObject("Foreground", &root.GetTransform());
    view.duration = VIEW_DURATION;
  }
  return root;
}

inline void RegisterTestScreens() {
  auto add = [](const std::string& name, Engine::AssetFactory factory) {
    const std::string address = "UI/" + name;
    if (!Engine::AssetSystem::HasFactory(address)) Engine::AssetSystem::RegisterFactory(address, std::move(factory));
  };
  add(CounterController::CLASS_NAME, [](Engine::World& world, Engine::Transform* parent) -> Engine::SceneObject& {
    auto& root = world.CreateObject("CounterScreen", parent);
    // The controller sits below the asset's root, as authored screens often have it.
    world.CreateObject("Logic", &root.GetTransform()).AddComponent<CounterController>();
    return root;
  });
  add(PlainController::CLASS_NAME, &BuildViewScreen<PlainController, PlainView>);
  add(PopupController::CLASS_NAME, &BuildViewScreen<PopupController, TestPopupView>);
  add(PanelController::CLASS_NAME, &BuildViewScreen<PanelController, TestPanelView>);
  add(ClosingPanelController::CLASS_NAME, &BuildViewScreen<ClosingPanelController, ClosingPanelView>);
}

// Passes every call to the asset mounter and notes what it was asked.
class RecordingMounter final : public IUiMounter {
 public:
  struct Calls {
    std::vector<std::string> mounted;  // class names
    std::vector<const void*> unmounted;
  };
  explicit RecordingMounter(std::shared_ptr<Calls> calls) : _calls(std::move(calls)) {}
  void MountScreen(const UiControllerType& type, Engine::Transform* parent,
                   std::function<void(UiController<>&)> mounted) override {
    _calls->mounted.push_back(type.className);
    _inner.MountScreen(type, parent, std::move(mounted));
  }
  void Unmount(UiController<>& controller) override {
    _calls->unmounted.push_back(&controller);
    _inner.Unmount(controller);
  }

 private:
  std::shared_ptr<Calls> _calls;
  MountAssetRefUi _inner;
};

class UiFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime = Engine::Runtime::Create(Engine::RuntimeOptions{});
    ASSERT_TRUE(runtime);
    RegisterTestScreens();
  }
  void TearDown() override { runtime.reset(); }

  Engine::World& World() { return runtime->GetWorld(); }
  // The module's component with its content root, as the main scene authors it.
  UISystem& AddUiSystem() {
    auto& object = World().CreateObject("UISystem");
    auto& system = object.AddComponent<UISystem>();
    system.contentRoot = &World().CreateObject("Canvas", &object.GetTransform());
    return system;
  }
  // Component, mounter and main context, through a recording mounter.
  UISystem& StartModule() {
    UISystem& system = AddUiSystem();
    UISystem::Initialize(std::make_unique<RecordingMounter>(calls));
    return system;
  }
  void RunFrames(int n) {
    ::Testing::RunFrames(World(), n);
  }
  bool RunUntil(const std::function<bool()>& condition, int maxFrames = 120) {
    return Testing::RunUntil(World(), condition, maxFrames);
  }
  // Mounts a T into the main context and runs frames until it is handed back.
  template <class T>
  T* MountNow() {
    T* mounted = nullptr;
    UISystem::Mount<T>([&](T& c) { mounted = &c; });
    RunUntil([&] { return mounted != nullptr; }, 10);
    return mounted;
  }
  int LiveScreens(const std::string& className) {
    return Engine::AssetSystem::Of(World()).LiveInstanceCount("UI/" + className);
  }
  // Entries whose message is exactly `message`.
  int Logged(const std::string& message, Engine::LogSeverity severity) const {
    return static_cast<int>(std::count_if(log.Sink().entries.begin(), log.Sink().entries.end(), [&](const auto& e) {
      return e.message == message && e.severity == severity;
    }));
  }

  Engine::ScopedLogCapture log;
  std::shared_ptr<RecordingMounter::Calls> calls = std::make_shared<RecordingMounter::Calls>();
  std::unique_ptr<Engine::Runtime> runtime;
};

}  // namespace UiModuleTest
