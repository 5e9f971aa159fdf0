// The praise text after every completed roll: one line picked at random rises and fades out; a
// new roll during a message starts it again from the bottom. The text's outline and shadow fade
// with its colour, so the whole message goes, not just its fill.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Label.h"
#include "game/ui/hud/EncouragementMessageModel.h"
#include "game/ui/hud/EncouragementMessageView.h"
#include "modules/ui/UiController.h"

namespace UI::Controllers {

class EncouragementMessageController final
    : public Vesk::UIModule::Controllers::UiController<Views::EncouragementMessageView, Models::EncouragementMessageModel> {
 public:
  // A praise line has started to show.
  static inline Engine::StaticEvent<> MessageShown{};
  static constexpr const char* CLASS_NAME = "EncouragementMessageController";
  // The stream the line is picked from (seeded with the world).
  static constexpr const char* RANDOM_STREAM = "EncouragementMessage";

  // Authored.
  Engine::Handle<Engine::UI::Label> _text;
  float lifetime = 1.0f;
  Engine::Color baseColor{1, 1, 1, 1};
  Engine::Color fadedColor{1, 1, 1, 0};
  float movementDistance = 200.0f;
  // How the colour goes to fadedColor over the lifetime; one that fades late keeps the words
  // legible instead of a half-faded smudge for most of their rise.
  Engine::Ease fadeEase = Engine::Ease::OutCirc;

  // The flag has no effect: every message praises.
  void DisplayMessage(bool isEncouraging);
  void FadeText();
  void MoveText();
  void DisposeText();

  const Engine::TweenHandle& TextTween() const { return _textTween; }

 protected:
  void OnDestroy() override;

 private:
  // Shows `color` on the label, its outline and shadow at the same share of their authored alpha.
  void ApplyColour(Engine::UI::Label& label, const Engine::Color& color);

  Engine::TweenHandle _textTween;
  Engine::TweenHandle _fadeTween;
  bool _edgesCaptured = false;
  float _outlineAlpha = 0;
  float _shadowAlpha = 0;
};

}  // namespace UI::Controllers
