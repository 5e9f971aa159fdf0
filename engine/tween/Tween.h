// The short way to tween: static calls that reach the tweens of the current World (its TweenSystem).
//   Tween::To<float>(getter, setter, 1.0f, 0.3f).SetEase(Ease::OutQuint).SetDelay(0.2);
//   Tween::Sequence().Append(a).Join(b).AppendInterval(0.5).AppendCallback(done);
//   Tween::KillAll(this);   // e.g. when the owner is destroyed
// Every call asserts when there is no current World or it runs no tweens.
#pragma once

#include <functional>

#include "engine/core/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/SequenceHandle.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenManager.h"

namespace Engine {

// The names game code uses next to the facade.
using Tweening::Axis;
using Tweening::Ease;
using Tweening::LoopType;
using Tweening::SequenceHandle;
using Tweening::TweenHandle;

class Tween {
 public:
  template <class T>
  static TweenHandle To(std::type_identity_t<std::function<T()>> getter,
                        std::type_identity_t<std::function<void(T)>> setter, T end, float duration) {
    return Current().To<T>(std::move(getter), std::move(setter), end, duration);
  }
  static TweenHandle ToEulerShortest(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                                     Vector3 endEuler, float duration);
  static TweenHandle ToAlpha(std::function<Color()> getter, std::function<void(Color)> setter,
                             float endAlpha, float duration);
  static TweenHandle ToAxis(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                            Axis axis, float end, float duration);
  static SequenceHandle Sequence();

  static int KillAll(const void* target, bool complete = false);
  static int CompleteAll(const void* target);
  static int KillAll(bool complete = false);

 private:
  static Tweening::TweenManager& Current();
};

}  // namespace Engine
