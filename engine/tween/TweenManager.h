// Owns and runs the tweens of one World. The World advances it once per frame (after the
// animators); game code normally reaches it through the Tween facade (Tween.h).
//
// Advance runs every tween created before the call, in creation order, each by the delta of its
// own time mode, then drops the killed ones. Callbacks may create, kill or complete any tween,
// themselves included: a tween created during Advance first runs on the next Advance, a killed
// one stops at once. Destroying the manager drops every tween without firing OnKill; do not
// destroy it from a tween callback. Main thread only.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/Interpolation.h"
#include "engine/tween/PropertyTween.h"
#include "engine/tween/SequenceHandle.h"
#include "engine/tween/TweenHandle.h"

namespace Engine::Tweening {

enum class Axis { X, Y, Z };

class TweenManager {
 public:
  TweenManager() = default;
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  // Tweens the value behind getter/setter to `end` in `duration` seconds (scaled time, OutQuad,
  // one loop, no delay unless set). T is taken from `end`: float, double, int (halves round to
  // even), Vector2/3/4, Color, Quaternion (slerp). A negative or non-finite duration logs a
  // warning and reads as 0. Nothing runs before the next Advance.
  template <class T>
  TweenHandle To(std::type_identity_t<std::function<T()>> getter,
                 std::type_identity_t<std::function<void(T)>> setter, T end, float duration) {
    return Add(std::make_shared<PropertyTween<T>>(std::move(getter), std::move(setter), end,
                                                  CheckedDuration(duration)));
  }
  // Euler angles in degrees, each axis the short way round (350 -> 0 turns +10).
  TweenHandle ToEulerShortest(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                              Vector3 endEuler, float duration);
  // Only the alpha of a colour; the colour's other channels are read fresh on every update.
  TweenHandle ToAlpha(std::function<Color()> getter, std::function<void(Color)> setter,
                      float endAlpha, float duration);
  // One component of a vector (a local position's x, a scale's y); the others are read fresh on
  // every update.
  TweenHandle ToAxis(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Axis axis,
                     float end, float duration);
  // An empty sequence to lay out with Append, Join and the rest.
  SequenceHandle Sequence();
  // Runs a tween type of the caller's own (derived from TweenBase) like the built-in ones.
  TweenHandle Add(std::shared_ptr<TweenBase> tween);

  // One frame. Deltas are seconds >= 0. Not re-entrant: do not call it from a tween callback.
  void Advance(double scaledDelta, double unscaledDelta);

  // Kills every tween on `target`, inside sequences too (with `complete`, each first jumps to
  // its end and fires OnComplete). A null target matches nothing. Answers how many were killed.
  int KillAll(const void* target, bool complete = false);
  // Complete-and-kill every tween on `target`.
  int CompleteAll(const void* target) { return KillAll(target, true); }
  // Kills every tween and sequence.
  int KillAll(bool complete = false);

  // Tweens and sequences (not counting the tweens inside sequences) not yet killed.
  std::size_t ActiveCount() const;
  bool IsAdvancing() const { return _advancing; }

 private:
  // Kills those of `found` still alive (a kill may take others with it); answers how many.
  int KillFound(const std::vector<std::shared_ptr<TweenBase>>& found, bool complete);
  static double CheckedDuration(float duration);

  std::vector<std::shared_ptr<TweenBase>> _tweens;  // creation order
  bool _advancing = false;
};

}  // namespace Engine::Tweening
