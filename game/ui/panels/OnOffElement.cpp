/*
 * Flips a two-state switch at the click itself, before anything has moved, so listeners of Toggled
 * get the new value while the knob is still sliding. Initialize sets the flag, colour, knob and
 * caption at once. A click runs a colour tween and a knob tween side by side, and only the end of
 * the knob's tween clears the in-animation flag and refreshes the caption. The callbacks hold
 * handles and do nothing once their object is gone.
 */
#include "game/ui/panels/OnOffElement.h"

#include "engine/tween/Tween.h"

namespace Game::Scripts::UI::Views::Elements {

void OnOffElement::OnCreate() {
  Engine::Handle<OnOffElement> self(this);
  _clickSubscription = Engine::ScopedSubscription::On(_button, &Engine::UI::Button::OnClick, [self] {
    if (OnOffElement* live = self.Get()) live->OnToggleClicked();
  });
}

void OnOffElement::OnDestroy() {
  _clickSubscription.Reset();
}

void OnOffElement::Initialize(bool isEnabled) {
  // A running switch animation is dropped: the state shown is the one given.
  _isInAnimation = false;
  _isActive = isEnabled;
  if (Engine::UI::Image* background = _toggleBackground.Get()) {
    // Killed first, or a colour tween still under way would overwrite the colour set below.
    Engine::Tween::KillAll(background);
    background->color = isEnabled ? _toggleActiveColor : _toggleDeactiveColor;
  }
  SetHandleX(isEnabled ? HANDLE_ON_X : HANDLE_OFF_X);
  SetText();
}

void OnOffElement::OnToggleClicked() {
  if (_isInAnimation) return;
  // Set before Toggled is raised, so a listener that calls OnToggleClicked again returns at the
  // check above.
  _isInAnimation = true;
  _isActive = !_isActive;
  Toggled.Raise(_isActive);

  Engine::Handle<OnOffElement> self(this);
  if (Engine::UI::Image* background = _toggleBackground.Get()) {
    Engine::Handle<Engine::UI::Image> image(background);
    Engine::Tween::To<Engine::Color>(
        [image] { return image ? image->color : Engine::Color(); },
        [image](Engine::Color c) {
          if (image) image->color = c;
        },
        _isActive ? _toggleActiveColor : _toggleDeactiveColor, ANIMATION_SECONDS)
        .SetEase(Engine::Ease::Linear)
        .SetUpdate(true)
        .SetTarget(background, background->Guard());
  }

  auto finished = [self] {
    OnOffElement* live = self.Get();
    if (!live) return;
    live->_isInAnimation = false;
    live->SetText();
  };
  Engine::SceneObject* knob = _toggleHandle.Get();
  // Without a knob there is no tween whose end could clear the flag, so the switch finishes here;
  // otherwise later clicks would stay blocked.
  if (!knob) {
    finished();
    return;
  }
  Engine::Handle<Engine::SceneObject> handle(knob);
  // After Initialize(false), the first click slides x from 69 to -19 in 0.15 s; the next one ends
  // at 63.
  Engine::Tween::ToAxis(
      [handle] { return handle ? handle->GetTransform().LocalPosition() : Engine::Vector3(0); },
      [handle](Engine::Vector3 p) {
        if (handle) handle->GetTransform().SetLocalPosition(p);
      },
      Engine::Axis::X, _isActive ? HANDLE_ON_X : HANDLE_OFF_CLICKED_X, ANIMATION_SECONDS)
      .SetUpdate(true)
      .SetTarget(&knob->GetTransform(), knob->Guard())
      .OnComplete(finished);
}

void OnOffElement::SetText() {
  if (Engine::UI::Label* label = _text.Get()) label->text = _isActive ? "ON" : "OFF";
}

void OnOffElement::SetHandleX(float x) {
  Engine::SceneObject* knob = _toggleHandle.Get();
  if (!knob) return;
  Engine::Tween::KillAll(&knob->GetTransform());
  Engine::Vector3 p = knob->GetTransform().LocalPosition();
  p.x = x;
  knob->GetTransform().SetLocalPosition(p);
}

}  // namespace Game::Scripts::UI::Views::Elements
