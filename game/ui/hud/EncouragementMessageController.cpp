/*
 * Shows a random line on a label and runs two tweens of the same lifetime on it, one for the
 * colour and one for the rise. DisplayMessage stops both, resets the label and starts them again;
 * when the rise completes, DisposeText hides and empties the label. Colour changes pass through
 * ApplyColour, so the outline and shadow follow the fill.
 */
#include "game/ui/hud/EncouragementMessageController.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"

namespace UI::Controllers {

void EncouragementMessageController::DisplayMessage(bool) {
  Engine::UI::Label* label = _text.Get();
  if (!label) return;
  if (_textTween.IsPlaying()) _textTween.Kill();
  // The fade of the message cut short goes too, or it would fight the new one.
  _fadeTween.Kill();
  label->Owner().SetActive(true);
  label->GetTransform().SetLocalPosition(Engine::Vector3(0, 0, 0));
  // Captured once only, because ApplyColour overwrites these alphas. Reading them again after a
  // fade would take the faded values for the authored ones, and the edges would stay faint.
  if (!_edgesCaptured) {
    _edgesCaptured = true;
    _outlineAlpha = label->outlineColor.a;
    _shadowAlpha = label->shadowColor.a;
  }
  // Has to precede FadeText, whose tween reads its colour from the label and would otherwise start
  // from the faded one.
  ApplyColour(*label, baseColor);
  const auto& lines = Model().PositiveEncouragements;
  if (!lines.empty()) {
    const int pick = Engine::Random::Stream(RANDOM_STREAM).Range(0, static_cast<int>(lines.size()));
    label->text = lines[static_cast<std::size_t>(pick)];
  }
  FadeText();
  MoveText();
  MessageShown.Raise();
}

void EncouragementMessageController::FadeText() {
  Engine::UI::Label* label = _text.Get();
  if (!label) return;
  // The tween is tied to the label, not to this controller, so the setter reaches the controller
  // through a handle and does nothing once it is gone.
  Engine::Handle<EncouragementMessageController> self(this);
  _fadeTween = Engine::Tween::To<Engine::Color>([label] { return label->color; },
                                                [self, label](Engine::Color c) {
                                                  if (auto* live = self.Get()) live->ApplyColour(*label, c);
                                                },
                                                fadedColor, lifetime)
                   .SetEase(fadeEase)
                   .SetTarget(label, label->Guard());
}

void EncouragementMessageController::MoveText() {
  Engine::UI::Label* label = _text.Get();
  if (!label) return;
  Engine::Transform* t = &label->GetTransform();
  Engine::Handle<EncouragementMessageController> self(this);
  _textTween = Engine::Tween::ToAxis([t] { return t->LocalPosition(); }, [t](Engine::Vector3 p) { t->SetLocalPosition(p); },
                                     Engine::Axis::Y, movementDistance, lifetime)
                   .SetEase(Engine::Ease::OutCirc)
                   .SetTarget(label, label->Guard())
                   .OnComplete([self] {
                     if (auto* live = self.Get()) live->DisposeText();
                   });
}

void EncouragementMessageController::DisposeText() {
  Engine::UI::Label* label = _text.Get();
  if (!label) return;
  label->Owner().SetActive(false);
  label->text.clear();
  label->GetTransform().SetLocalPosition(Engine::Vector3(0, 0, 0));
}

void EncouragementMessageController::ApplyColour(Engine::UI::Label& label, const Engine::Color& color) {
  label.color = color;
  if (!_edgesCaptured) return;
  // With a base alpha of 0.8, a colour at 0.4 gives a share of 0.5, so an outline authored at 0.6
  // is drawn at 0.3. A base alpha of 0 would divide by zero, so the edges then keep their authored
  // alpha.
  const float share = baseColor.a > 0 ? std::clamp(color.a / baseColor.a, 0.0f, 1.0f) : 1.0f;
  label.outlineColor.a = _outlineAlpha * share;
  label.shadowColor.a = _shadowAlpha * share;
}

void EncouragementMessageController::OnDestroy() {
  _textTween.Kill();
  _fadeTween.Kill();
}

}  // namespace UI::Controllers
