// A hand-driven clock for the tween tests: a TweenManager advanced by explicit deltas, and a
// float property to tween.
#pragma once

#include <vector>

#include "engine/tween/TweenManager.h"

namespace Engine::Tweening::Testing {

struct ManualClock {
  TweenManager tweens;
  double now = 0.0;  // scaled seconds advanced so far

  void Frame(double seconds) { Frame(seconds, seconds); }
  void Frame(double scaled, double unscaled) {
    now += scaled;
    tweens.Advance(scaled, unscaled);
  }
  void Frames(int count, double seconds) {
    for (int i = 0; i < count; ++i) Frame(seconds);
  }

  // A tween of `value` that also counts the setter calls in `writes` (when given).
  TweenHandle ToValue(float& value, float end, float duration, int* writes = nullptr) {
    return tweens.To<float>([&value] { return value; },
                            [&value, writes](float v) {
                              value = v;
                              if (writes) ++*writes;
                            },
                            end, duration);
  }
};

}  // namespace Engine::Tweening::Testing
