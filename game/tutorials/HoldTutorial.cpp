/*
 * Loops a press, swell and release of two objects as one tween sequence, built anew by each
 * Animate.
 */
#include "game/tutorials/HoldTutorial.h"

namespace Game::Scripts::Utilities::Tutorials {

namespace {

// Guarded by the object it scales, so a part destroyed mid-loop simply leaves the timeline.
Engine::TweenHandle ScaleTo(Engine::SceneObject* object, Engine::Vector3 end, float seconds) {
  Engine::Transform* t = &object->GetTransform();
  return Engine::Tween::To<Engine::Vector3>([t] { return t->LocalScale(); }, [t](Engine::Vector3 s) { t->SetLocalScale(s); },
                                            end, seconds)
      .SetEase(Engine::Ease::Linear)
      .SetTarget(object, object->Guard());
}

}  // namespace

void HoldTutorial::Animate(const TutorialParams& tutorialParams) {
  TutorialBase::Animate(tutorialParams);
  Engine::SceneObject* hand = HandImage.Get();
  Engine::SceneObject* point = holdPoint.Get();
  // Killed before the check below, so a missing hand or point also ends an earlier loop.
  _loop.Kill();
  if (!hand || !point) return;
  const float d = DurationScale(tutorialParams);
  hand->GetTransform().SetLocalScale(_initialScale);
  Engine::SceneObject* h = hand;
  Engine::SceneObject* p = point;
  // With d at 1 the press takes 0.9 s, the swell 0.9 s, then both wait 0.5 s and settle together
  // in 0.6 s: 2.9 s a round. Both end at _initialScale, so the restart does not jump.
  _loop = Engine::Tween::Sequence()
              .Append(ScaleTo(h, _initialScale * PRESS_SCALE, PRESS_SECONDS * d))
              .Append(ScaleTo(p, _initialScale * SWELL_SCALE, PRESS_SECONDS * d))
              .Append(ScaleTo(h, _initialScale, RELEASE_SECONDS * d).SetDelay(RELEASE_DELAY))
              .Join(ScaleTo(p, _initialScale, RELEASE_SECONDS * d).SetDelay(RELEASE_DELAY))
              .SetLoops(-1, Engine::LoopType::Restart)
              .SetTarget(hand, hand->Guard());
}

void HoldTutorial::OnPointerDown(const Engine::UI::PointerEventData&) {
  OnFinish();
  // The touch can land while the hand is part-way pressed, so its scale is put back.
  if (Engine::SceneObject* hand = HandImage.Get()) hand->GetTransform().SetLocalScale(_initialScale);
}

}  // namespace Game::Scripts::Utilities::Tutorials
