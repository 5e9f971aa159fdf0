// The static tween facade: forwards to the bound manager.
#include "engine/tween/Tween.h"

#include <cassert>

namespace Engine {

namespace {
// The pointer lives inside the function, so it is already null-initialised if another file's
// static initialiser calls in first. Returning a reference lets Bind write the same slot that
// Bound and Current read.
Tweening::TweenManager*& BoundManager() {
  static Tweening::TweenManager* manager = nullptr;
  return manager;
}
}  // namespace

// Only the pointer is swapped; no ownership is taken, so the manager must stay alive while bound.
void Tween::Bind(Tweening::TweenManager* manager) { BoundManager() = manager; }

Tweening::TweenManager* Tween::Bound() { return BoundManager(); }

Tweening::TweenManager& Tween::Current() {
  Tweening::TweenManager* manager = BoundManager();
  // With NDEBUG this check disappears, so a bound manager is a precondition of every forwarding
  // call below.
  assert(manager &&
         "No tween manager bound. Tweens run in a World: create one (or call "
         "Tween::Bind(&manager) in a test) before starting tweens.");
  return *manager;
}

TweenHandle Tween::ToEulerShortest(std::function<Vector3()> getter,
                                   std::function<void(Vector3)> setter, Vector3 endEuler,
                                   float duration) {
  // Moving hands over the captured state without copying it.
  return Current().ToEulerShortest(std::move(getter), std::move(setter), endEuler, duration);
}

TweenHandle Tween::ToAlpha(std::function<Color()> getter, std::function<void(Color)> setter,
                           float endAlpha, float duration) {
  return Current().ToAlpha(std::move(getter), std::move(setter), endAlpha, duration);
}

TweenHandle Tween::ToAxis(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                          Axis axis, float end, float duration) {
  return Current().ToAxis(std::move(getter), std::move(setter), axis, end, duration);
}

SequenceHandle Tween::Sequence() { return Current().Sequence(); }

int Tween::KillAll(const void* target, bool complete) { return Current().KillAll(target, complete); }

int Tween::CompleteAll(const void* target) { return Current().CompleteAll(target); }

// KillAll(this) picks the target overload, since pointer to const void* ranks above pointer to
// bool; KillAll(true) lands here.
int Tween::KillAll(bool complete) { return Current().KillAll(complete); }

}  // namespace Engine
