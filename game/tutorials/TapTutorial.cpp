/*
 * Runs the tap hint's pulse on top of the base overlay's life cycle. Animate starts an endless
 * shrink and grow of the hand, and a touch ends it by marking the overlay finished, which the
 * base's waiting routine then picks up.
 */
#include "game/tutorials/TapTutorial.h"

namespace Game::Scripts::Utilities::Tutorials {

void TapTutorial::Animate(const TutorialParams& tutorialParams) {
  TutorialBase::Animate(tutorialParams);
  Engine::SceneObject* hand = HandImage.Get();
  if (!hand) return;
  // A pulse left from an earlier run would fight the new one.
  _pulse.Kill();
  Engine::Transform* t = &hand->GetTransform();
  // The target is computed from the current scale, so start from the authored one: 1 shrinks to
  // 0.8, but a leftover 0.8 would shrink to 0.64.
  t->SetLocalScale(_initialScale);
  _pulse = Engine::Tween::To<Engine::Vector3>([t] { return t->LocalScale(); }, [t](Engine::Vector3 s) { t->SetLocalScale(s); },
                                              t->LocalScale() * PULSE_SCALE, PULSE_SECONDS * DurationScale(tutorialParams))
               .SetEase(Engine::Ease::Linear)
               .SetLoops(-1, Engine::LoopType::Yoyo)
               .SetTarget(hand, hand->Guard());
}

void TapTutorial::OnPointerDown(const Engine::UI::PointerEventData&) {
  _pulse.Kill(true);
  OnFinish();
  // Restored after the kill, so no later pulse step can overwrite it.
  if (Engine::SceneObject* hand = HandImage.Get()) hand->GetTransform().SetLocalScale(_initialScale);
}

}  // namespace Game::Scripts::Utilities::Tutorials
