// The HUD's settings button: opens a fresh settings popup per click and unmounts it one frame
// after the popup has closed.
#pragma once

#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "modules/ui/UiControllerBase.h"

namespace Game::Scripts::UI::Controllers {

class SettingsPopupController;

class SettingsButtonController final : public Vesk::UIModule::Controllers::UiController<> {
 public:
  static constexpr const char* CLASS_NAME = "SettingsButtonController";

  // Authored: what is shown and hidden, and the button in it.
  Engine::Handle<Engine::SceneObject> container;
  Engine::Handle<Engine::UI::Button> button;

  // Hides the container.
  void Initialize() override;
  // Listens to the button (once, however often it is opened) and shows the container.
  void Open() override;
  // Stops listening and hides the container.
  void Close() override;
  // Mounts a settings popup into the main context and opens it. A click while a popup is on its
  // way or showing does nothing.
  void OnButtonClicked();

  SettingsPopupController* Popup() const { return _popup.Get(); }

 protected:
  void OnDestroy() override;

 private:
  Engine::Routine UnmountNextFrame(Engine::Handle<SettingsPopupController> popup);
  void Unsubscribe();

  Engine::ScopedSubscription _clickSubscription;
  Engine::Handle<SettingsPopupController> _popup;
  bool _mounting = false;
};

}  // namespace Game::Scripts::UI::Controllers
