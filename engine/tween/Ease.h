// Easing curves for tweens: map the linear progress of a loop (0..1) to the progress of the value.
// Pure functions with no state; the manager and the sequences only read them.
#pragma once

namespace Engine::Tweening {

enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InQuart,
  OutQuart,
  OutQuint,
  InOutQuint,
  OutCirc,
  InCirc,
  OutBack,
  OutBounce,
  InOutSine,
};

// The ease of a new value tween. Sequences start Linear instead: their ease warps the timeline of
// everything inside them, which is rarely what a sequence is built for.
inline constexpr Ease DEFAULT_EASE = Ease::OutQuad;

// Progress of `ease` at `t`. Answers exactly 0 for t <= 0 and exactly 1 for t >= 1, so every
// tween lands on its end points; in between OutBack overshoots above 1 on purpose.
double EvaluateEase(Ease ease, double t);

// "OutQuad" and so on; "?" for a value outside the enum. For logs and test names.
const char* EaseName(Ease ease);

}  // namespace Engine::Tweening
