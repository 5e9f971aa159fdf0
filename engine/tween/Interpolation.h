// How a tween moves a value of each type between its start and end: one specialisation of
// Interpolation<T> per supported type, plus the shortest-way policy for Euler angles.
// `t` is the eased progress: 0 at the start, 1 at the end, outside [0, 1] for overshooting eases.
#pragma once

#include <climits>
#include <cmath>

#include "engine/core/Math.h"

namespace Engine::Tweening {

template <class T>
struct Interpolation {
  static_assert(sizeof(T) == 0,
                "No interpolation for this type: tween float, double, int, Vector2/3/4, Color or "
                "Quaternion, or pass your own policy with a static At(from, to, t).");
};

template <>
struct Interpolation<float> {
  static float At(float from, float to, double t) { return from + (to - from) * static_cast<float>(t); }
};

template <>
struct Interpolation<double> {
  static double At(double from, double to, double t) { return from + (to - from) * t; }
};

// Ints move in double and round to the nearest integer, halves to even (2.5 -> 2, 3.5 -> 4,
// -2.5 -> -2), so a counter spends equal time on every value it passes.
template <>
struct Interpolation<int> {
  static int At(int from, int to, double t) {
    return RoundHalfToEven(static_cast<double>(from) + (static_cast<double>(to) - from) * t);
  }
  static int RoundHalfToEven(double v) {
    if (!(v == v)) return 0;
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
    double whole = std::floor(v);
    const double rest = v - whole;
    if (rest > 0.5 || (rest == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1.0;
    return static_cast<int>(whole);
  }
};

template <>
struct Interpolation<Vector2> {
  static Vector2 At(const Vector2& from, const Vector2& to, double t) {
    return from + (to - from) * static_cast<float>(t);
  }
};

template <>
struct Interpolation<Vector3> {
  static Vector3 At(const Vector3& from, const Vector3& to, double t) {
    return from + (to - from) * static_cast<float>(t);
  }
};

template <>
struct Interpolation<Vector4> {
  static Vector4 At(const Vector4& from, const Vector4& to, double t) {
    return from + (to - from) * static_cast<float>(t);
  }
};

template <>
struct Interpolation<Color> {
  static Color At(const Color& from, const Color& to, double t) {
    return Color::Lerp(from, to, static_cast<float>(t));
  }
};

// Spherical, along the shorter arc (q and -q are the same rotation), at constant angular speed.
template <>
struct Interpolation<Quaternion> {
  static Quaternion At(const Quaternion& from, const Quaternion& to, double t) {
    return glm::normalize(glm::slerp(from, to, static_cast<float>(t)));
  }
};

// Euler angles in degrees, each axis turning the short way round: from 350 to 0 goes +10, not
// -350. On the way the angles may leave [0, 360) (350 -> 360); the tween writes the exact end
// value it was given when it finishes.
struct EulerShortestInterpolation {
  static float ShortestDelta(float from, float to) {
    float delta = std::fmod(to - from, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    if (delta < -180.0f) delta += 360.0f;
    return delta;
  }
  static Vector3 At(const Vector3& from, const Vector3& to, double t) {
    const float k = static_cast<float>(t);
    return Vector3(from.x + ShortestDelta(from.x, to.x) * k, from.y + ShortestDelta(from.y, to.y) * k,
                   from.z + ShortestDelta(from.z, to.z) * k);
  }
};

}  // namespace Engine::Tweening
