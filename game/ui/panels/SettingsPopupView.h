// The settings popup's widgets: three on/off switches bound to the game root's persisted
// vibration, sound-effect and music settings, and a close button.
#pragma once

#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "game/ui/panels/OnOffElement.h"
#include "modules/ui/PopupView.h"

namespace Game::Scripts::UI::Controllers {
class SettingsPopupController;
}

namespace Game::Scripts::UI::Views::Popups {

class SettingsPopupView final : public Vesk::UIModule::Views::PopupView<Controllers::SettingsPopupController> {
 public:
  // Authored. The close button's click is bound when the view is created.
  Engine::Handle<Elements::OnOffElement> _vibrationToggle;
  Engine::Handle<Elements::OnOffElement> _sfxToggle;
  Engine::Handle<Elements::OnOffElement> _musicToggle;
  Engine::Handle<Engine::UI::Button> _closeButton;

  // Nothing: the popup is shown only by Open (its widgets are authored hidden).
  void Initialize() override {}
  // The switches show the current settings, then report their changes.
  void Bind() override;
  void Unbind() override;
  // The animated close; the controller's Closed runs once that animation ends.
  void Close() override;

  void OnCloseButtonClicked();
  // Each logs the change ("vibration: False") and stores it through the game root.
  void OnVibrationToggleChanged(bool isEnabled);
  void OnSfxToggleChanged(bool isEnabled);
  void OnMusicToggleChanged(bool isEnabled);

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  // One per toggle.
  Engine::ScopedSubscription _vibration, _sfx, _music;
  Engine::ScopedSubscription _closeClick;
};

}  // namespace Game::Scripts::UI::Views::Popups
