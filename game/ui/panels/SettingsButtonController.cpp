/*
 * Takes a click through to a mounted settings popup and out again. The click mounts the popup, the
 * mount callback initialises and opens it, and the Closed callback set there arranges the unmount.
 * Two members hold off further clicks: the mounting flag until the mount callback has run, and the
 * popup handle from then on while it still resolves.
 */
#include "game/ui/panels/SettingsButtonController.h"

#include "game/ui/panels/SettingsPopupController.h"
#include "modules/ui/UISystem.h"

namespace Game::Scripts::UI::Controllers {

using Vesk::UIModule::UISystem;

void SettingsButtonController::Initialize() {
  if (Engine::SceneObject* c = container.Get()) c->SetActive(false);
}

void SettingsButtonController::Open() {
  Unsubscribe();
  Engine::Handle<SettingsButtonController> self(this);
  _clickSubscription = Engine::ScopedSubscription::On(button, &Engine::UI::Button::OnClick, [self] {
    if (SettingsButtonController* live = self.Get()) live->OnButtonClicked();
  });
  if (Engine::SceneObject* c = container.Get()) c->SetActive(true);
}

void SettingsButtonController::Close() {
  Unsubscribe();
  if (Engine::SceneObject* c = container.Get()) c->SetActive(false);
}

void SettingsButtonController::OnButtonClicked() {
  if (_mounting || _popup) return;
  _mounting = true;
  Engine::Handle<SettingsButtonController> self(this);
  UISystem::Mount<SettingsPopupController>(UISystem::MAIN_CONTEXT, [self](SettingsPopupController& popup) {
    SettingsButtonController* live = self.Get();
    if (live) {
      live->_mounting = false;
      live->_popup = Engine::Handle<SettingsPopupController>(&popup);
    }
    popup.Initialize();
    popup.Open();
    Engine::Handle<SettingsPopupController> handle(&popup);
    popup.Closed = [self, handle] {
      SettingsButtonController* button = self.Get();
      // The one-frame delay runs as a routine on the button, so it is used only while the button
      // exists and is active in the hierarchy; otherwise the popup is unmounted on the spot.
      if (button && button->Owner().ActiveInHierarchy()) {
        button->StartRoutine(button->UnmountNextFrame(handle));
      } else if (SettingsPopupController* orphan = handle.Get()) {
        UISystem::Unmount(*orphan);
      }
    };
  });
}

Engine::Routine SettingsButtonController::UnmountNextFrame(Engine::Handle<SettingsPopupController> popup) {
  co_await Engine::NextFrame();
  // Resolved only after the wait, since the popup may have gone during that frame.
  if (SettingsPopupController* live = popup.Get()) UISystem::Unmount(*live);
}

void SettingsButtonController::Unsubscribe() {
  _clickSubscription.Reset();
}

void SettingsButtonController::OnDestroy() { Unsubscribe(); }

}  // namespace Game::Scripts::UI::Controllers
