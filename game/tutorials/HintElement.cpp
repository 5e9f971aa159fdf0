/*
 * Starts and stops the endless pulses of a marker's point and hand, each swinging between its
 * current scale and a multiple of it.
 */
#include "game/tutorials/HintElement.h"

namespace Game::Scripts::Utilities::Tutorials {

namespace {

Engine::TweenHandle Pulse(Engine::SceneObject& object, float scale, float seconds) {
  Engine::Transform* t = &object.GetTransform();
  return Engine::Tween::To<Engine::Vector3>([t] { return t->LocalScale(); }, [t](Engine::Vector3 s) { t->SetLocalScale(s); },
                                            t->LocalScale() * scale, seconds)
      .SetEase(Engine::Ease::Linear)
      .SetLoops(-1, Engine::LoopType::Yoyo)
      .SetTarget(&object, object.Guard());
}

}  // namespace

void HintElement::Init(bool animateHand, bool animatePoint, float speedMultiplier) {
  Dispose();
  Engine::SceneObject* point = pointImage.Get();
  Engine::SceneObject* hand = handImage.Get();
  // Pulse takes its end scale from the current one, so a point left mid-pulse would otherwise grow
  // with each Init.
  if (point) point->GetTransform().SetLocalScale(_initialScale);
  // Speed 2 gives 0.45 s one way; zero or a negative speed counts as 1.
  const float e = PULSE_SECONDS / (speedMultiplier > 0.0f ? speedMultiplier : 1.0f);
  if (animatePoint && point) _pointTween = Pulse(*point, POINT_SCALE, e);
  if (animateHand && hand) _handTween = Pulse(*hand, HAND_SCALE, e);
}

void HintElement::Dispose() {
  _pointTween.Kill();
  _handTween.Kill();
}

}  // namespace Game::Scripts::Utilities::Tutorials
