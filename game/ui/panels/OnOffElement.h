// An animated on/off switch: the knob slides and the background changes colour, in unscaled time,
// and a click during that animation is ignored.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace Game::Scripts::UI::Views::Elements {

class OnOffElement final : public Engine::Component {
 public:
  static constexpr float HANDLE_ON_X = -19.0f;
  static constexpr float HANDLE_OFF_X = 69.0f;          // where Initialize puts the knob
  static constexpr float HANDLE_OFF_CLICKED_X = 63.0f;  // where a click moves it
  static constexpr float ANIMATION_SECONDS = 0.15f;

  // Raised with the new state when the user switches.
  Engine::Event<bool> Toggled;

  // Authored. The button's click is bound to OnToggleClicked when the element is created.
  Engine::Handle<Engine::UI::Image> _toggleBackground;
  Engine::Handle<Engine::SceneObject> _toggleHandle;
  Engine::Handle<Engine::UI::Label> _text;
  Engine::Color _toggleActiveColor{0.3f, 0.76f, 0.29f, 1};
  Engine::Color _toggleDeactiveColor{0.79f, 0.76f, 0.7f, 1};
  Engine::Handle<Engine::UI::Button> _button;

  // Shows the state without animation and without raising Toggled.
  void Initialize(bool isEnabled);
  void OnToggleClicked();

  bool IsActive() const { return _isActive; }
  bool IsInAnimation() const { return _isInAnimation; }

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  void SetText();
  void SetHandleX(float x);

  bool _isInAnimation = false;
  bool _isActive = false;
  Engine::ScopedSubscription _clickSubscription;
};

}  // namespace Game::Scripts::UI::Views::Elements
