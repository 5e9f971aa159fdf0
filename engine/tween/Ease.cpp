// The easing curves, in their usual polynomial, circular, sine, back and bounce forms.
#include "engine/tween/Ease.h"

#include <cmath>

namespace Engine::Tweening {

namespace {

constexpr double PI_D = 3.14159265358979323846;
// Overshoot of OutBack: about 10% past the end value.
constexpr double BACK_OVERSHOOT = 1.70158;

double OutBounce(double t) {
  constexpr double N = 7.5625;
  constexpr double D = 2.75;
  if (t < 1.0 / D) return N * t * t;
  if (t < 2.0 / D) {
    t -= 1.5 / D;
    return N * t * t + 0.75;
  }
  if (t < 2.5 / D) {
    t -= 2.25 / D;
    return N * t * t + 0.9375;
  }
  t -= 2.625 / D;
  return N * t * t + 0.984375;
}

}  // namespace

double EvaluateEase(Ease ease, double t) {
  // The end points are exact by construction: several curves below would land a rounding error
  // away from 0 or 1, and a tween must finish on its end value.
  if (!(t > 0.0)) return 0.0;  // also catches NaN
  if (t >= 1.0) return 1.0;
  const double u = 1.0 - t;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1.0 - u * u;
    case Ease::InOutQuad: return t < 0.5 ? 2.0 * t * t : 1.0 - 2.0 * u * u;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1.0 - u * u * u;
    case Ease::InQuart: return t * t * t * t;
    case Ease::OutQuart: return 1.0 - u * u * u * u;
    case Ease::OutQuint: return 1.0 - u * u * u * u * u;
    case Ease::InOutQuint:
      return t < 0.5 ? 16.0 * t * t * t * t * t : 1.0 - 16.0 * u * u * u * u * u;
    case Ease::OutCirc: return std::sqrt(1.0 - u * u);
    case Ease::InCirc: return 1.0 - std::sqrt(1.0 - t * t);
    case Ease::OutBack: {
      const double v = t - 1.0;
      return 1.0 + (BACK_OVERSHOOT + 1.0) * v * v * v + BACK_OVERSHOOT * v * v;
    }
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutSine: return -(std::cos(PI_D * t) - 1.0) / 2.0;
  }
  return t;  // a value outside the enum: behave as Linear rather than stall the tween
}

const char* EaseName(Ease ease) {
  switch (ease) {
    case Ease::Linear: return "Linear";
    case Ease::InQuad: return "InQuad";
    case Ease::OutQuad: return "OutQuad";
    case Ease::InOutQuad: return "InOutQuad";
    case Ease::InCubic: return "InCubic";
    case Ease::OutCubic: return "OutCubic";
    case Ease::InQuart: return "InQuart";
    case Ease::OutQuart: return "OutQuart";
    case Ease::OutQuint: return "OutQuint";
    case Ease::InOutQuint: return "InOutQuint";
    case Ease::OutCirc: return "OutCirc";
    case Ease::InCirc: return "InCirc";
    case Ease::OutBack: return "OutBack";
    case Ease::OutBounce: return "OutBounce";
    case Ease::InOutSine: return "InOutSine";
  }
  return "?";
}

}  // namespace Engine::Tweening
