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
  _boundClose = _closeButton;
  if (Engine::UI::Button* b = _boundClose.Get()) {
    Engine::Handle<SettingsPopupView> self(this);
    _closeClick = b->OnClick.Subscribe([self] {
      if (SettingsPopupView* live = self.Get()) live->OnCloseButtonClicked();
    });
  }
}

void SettingsPopupView::OnDestroy() {
  if (Engine::UI::Button* b = _boundClose.Get()) b->OnClick.Unsubscribe(_closeClick);
  Unbind();
}

void SettingsPopupView::Bind() {
  const GameController* game = GameController::Instance();
  const bool vibration = game ? game->VibrationEnabled() : true;
  const bool sfx = game ? game->SfxEnabled() : true;
  const bool music = game ? game->MusicEnabled() : true;
  Engine::Handle<SettingsPopupView> self(this);
  auto bind = [&](Binding& binding, const Engine::Handle<Elements::OnOffElement>& toggle, bool value,
                  void (SettingsPopupView::*handler)(bool)) {
    Elements::OnOffElement* element = toggle.Get();
    if (!element) return;
    element->Initialize(value);
    if (Elements::OnOffElement* old = binding.toggle.Get()) old->Toggled.Unsubscribe(binding.id);
    binding.toggle = toggle;
    binding.id = element->Toggled.Subscribe([self, handler](bool isEnabled) {
      if (SettingsPopupView* live = self.Get()) (live->*handler)(isEnabled);
    });
  };
  bind(_vibration, _vibrationToggle, vibration, &SettingsPopupView::OnVibrationToggleChanged);
  bind(_sfx, _sfxToggle, sfx, &SettingsPopupView::OnSfxToggleChanged);
  bind(_music, _musicToggle, music, &SettingsPopupView::OnMusicToggleChanged);
}

void SettingsPopupView::Unbind() {
  for (Binding* binding : {&_vibration, &_sfx, &_music}) {
    if (Elements::OnOffElement* element = binding->toggle.Get()) element->Toggled.Unsubscribe(binding->id);
    *binding = {};
  }
}

void SettingsPopupView::Close() {
  if (!Opened() && !Animating()) return;
  PopupView::Close();
  Engine::Handle<Controllers::SettingsPopupController> controller(Controller());
  SetDoAfterAnimation([controller] {
    Controllers::SettingsPopupController* live = controller.Get();
    if (live && live->Closed) live->Closed();
  });
}

void SettingsPopupView::OnCloseButtonClicked() { Close(); }

void SettingsPopupView::OnVibrationToggleChanged(bool isEnabled) {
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
