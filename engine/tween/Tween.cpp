// The static tween facade: forwards to the current world's tweens.
#include "engine/tween/Tween.h"

#include <cassert>

#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"

namespace Engine {

// Each static call looks up the current world's manager afresh and forwards to it, so nothing is
// cached here and a change of world takes effect on the next call. The manager owns the tweens;
// the returned handles hold weak references, so discarding one doesn't stop its tween.
Tweening::TweenManager& Tween::Current() {
  World* world = World::CurrentOrNull();
  TweenSystem* tweens = world ? world->GetSystem<TweenSystem>() : nullptr;
  assert(tweens &&
         "No tween manager in the current world. Tweens run in a World with a TweenSystem: create "
         "one through the Runtime (or add the system in a test) before starting tweens.");
  return tweens->Manager();
}

TweenHandle Tween::ToEulerShortest(std::function<Vector3()> getter,
                                   std::function<void(Vector3)> setter, Vector3 endEuler,
                                   float duration) {
  return Current().ToEulerShortest(std::move(getter), std::move(setter), endEuler, duration);
}

// The getter runs on every update, not just at the start, because the manager rereads the colour
// before writing alpha; its captures must outlive the tween.
TweenHandle Tween::ToAlpha(std::function<Color()> getter, std::function<void(Color)> setter,
                           float endAlpha, float duration) {
  return Current().ToAlpha(std::move(getter), std::move(setter), endAlpha, duration);
}

TweenHandle Tween::ToAxis(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                          Axis axis, float end, float duration) {
  return Current().ToAxis(std::move(getter), std::move(setter), axis, end, duration);
}

SequenceHandle Tween::Sequence() { return Current().Sequence(); }

// KillAll(this) picks this overload because pointer-to-bool conversion ranks lower; a null target
// kills nothing and returns 0.
int Tween::KillAll(const void* target, bool complete) { return Current().KillAll(target, complete); }

// Also kills tweens whose auto-kill is off.
int Tween::CompleteAll(const void* target) { return Current().CompleteAll(target); }

// A sequence counts as one, whatever it contains.
int Tween::KillAll(bool complete) { return Current().KillAll(complete); }

}  // namespace Engine
