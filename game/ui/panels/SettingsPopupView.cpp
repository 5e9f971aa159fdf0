/*
 * Connects the popup's switches to the settings held by GameController. Bind reads the three
 * values, puts each switch in its state and then subscribes to it; a later change by the user runs
 * a handler that logs and stores the new value. Closing starts the base's animation, whose end
 * calls the controller's Closed callback if one is set.
 */
#include "game/ui/panels/SettingsPopupView.h"

#include <string>

#include "engine/core/Log.h"
#include "game/frame/GameController.h"
#include "game/ui/panels/SettingsPopupController.h"

namespace Game::Scripts::UI::Views::Popups {

using Scripts::Controllers::GameController;

namespace {
const char* BoolText(bool value) { return value ? "True" : "False"; }
}  // namespace

void SettingsPopupView::OnCreate() {
  Engine::Handle<SettingsPopupView> self(this);
  _closeClick = Engine::ScopedSubscription::On(_closeButton, &Engine::UI::Button::OnClick, [self] {
    if (SettingsPopupView* live = self.Get()) live->OnCloseButtonClicked();
  });
}

void SettingsPopupView::OnDestroy() {
  _closeClick.Reset();
  // Covers a view that is destroyed while still bound.
  Unbind();
}

void SettingsPopupView::Bind() {
  const GameController* game = GameController::Instance();
  // Without a game root all three switches show on.
  const bool vibration = game ? game->VibrationEnabled() : true;
  const bool sfx = game ? game->SfxEnabled() : true;
  const bool music = game ? game->MusicEnabled() : true;
  Engine::Handle<SettingsPopupView> self(this);
  // One lambda serves the three toggles: it stores the subscription in the member passed in, where
  // Unbind finds it, and calls the handler through a member pointer. A missing toggle is skipped
  // without affecting the others.
  auto bind = [&](Engine::ScopedSubscription& binding, const Engine::Handle<Elements::OnOffElement>& toggle, bool value,
                  void (SettingsPopupView::*handler)(bool)) {
    Elements::OnOffElement* element = toggle.Get();
    if (!element) return;
    // Initialize does not raise Toggled, so showing a stored value neither logs it nor writes it
    // back.
    element->Initialize(value);
    binding = Engine::ScopedSubscription::On(toggle, &Elements::OnOffElement::Toggled, [self, handler](bool isEnabled) {
      if (SettingsPopupView* live = self.Get()) (live->*handler)(isEnabled);
    });
  };
  bind(_vibration, _vibrationToggle, vibration, &SettingsPopupView::OnVibrationToggleChanged);
  bind(_sfx, _sfxToggle, sfx, &SettingsPopupView::OnSfxToggleChanged);
  bind(_music, _musicToggle, music, &SettingsPopupView::OnMusicToggleChanged);
}

void SettingsPopupView::Unbind() {
  for (Engine::ScopedSubscription* binding : {&_vibration, &_sfx, &_music}) binding->Reset();
}

void SettingsPopupView::Close() {
  // A popup that is neither open nor animating has no closing animation to wait for, so Closed is
  // not called for it.
  if (!Opened() && !Animating()) return;
  PopupView::Close();
  Engine::Handle<Controllers::SettingsPopupController> controller(Controller());
  SetDoAfterAnimation([controller] {
    // The controller may be gone by the time the animation ends, and Closed may be unset; calling
    // an empty std::function would throw.
    Controllers::SettingsPopupController* live = controller.Get();
    if (live && live->Closed) live->Closed();
  });
}

void SettingsPopupView::OnCloseButtonClicked() { Close(); }

void SettingsPopupView::OnVibrationToggleChanged(bool isEnabled) {
  // Logged before the game root is looked up, so the change appears in the log even when there is
  // nowhere to store it.
  Engine::Log::Info(std::string("vibration: ") + BoolText(isEnabled));
  if (GameController* game = GameController::Instance()) game->SetVibrationEnabled(isEnabled);
}

void SettingsPopupView::OnSfxToggleChanged(bool isEnabled) {
  Engine::Log::Info(std::string("Sfx: ") + BoolText(isEnabled));
  if (GameController* game = GameController::Instance()) game->SetSfxEnabled(isEnabled);
}

void SettingsPopupView::OnMusicToggleChanged(bool isEnabled) {
  Engine::Log::Info(std::string("Music: ") + BoolText(isEnabled));
  if (GameController* game = GameController::Instance()) game->SetMusicEnabled(isEnabled);
}

}  // namespace Game::Scripts::UI::Views::Popups
