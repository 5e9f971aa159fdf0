// Vector, quaternion and colour types of the engine, and the Euler convention every part relies
// on: left-handed, y up, z forward, x right; Euler angles are pitch (x), yaw (y), roll (z) in
// degrees, applied z first, then x, then y.
#pragma once

#include <algorithm>
#include <cmath>

#define GLM_FORCE_XYZW_ONLY
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;  // (w, x, y, z) constructor order; identity is Quaternion(1, 0, 0, 0)

inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float DEG2RAD = PI / 180.0f;
inline constexpr float RAD2DEG = 180.0f / PI;

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  bool operator==(const Color&) const = default;
  // "#rrggbb" or "#rrggbbaa"; answers `fallback` for anything else.
  static Color FromHex(const char* hex, Color fallback);
  static Color FromHex(const char* hex);
  static Color Lerp(const Color& a, const Color& b, float t) {
    return Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                 a.a + (b.a - a.a) * t);
  }
};

inline Quaternion IdentityRotation() { return Quaternion(1, 0, 0, 0); }

inline Quaternion AngleAxis(float degrees, const Vector3& axis) {
  return glm::angleAxis(degrees * DEG2RAD, glm::normalize(axis));
}

// Rotation from Euler angles in degrees: z first, then x, then y.
Quaternion Euler(float x, float y, float z);
inline Quaternion Euler(const Vector3& e) { return Euler(e.x, e.y, e.z); }

// Decomposition into Euler angles (degrees) with the pitch kept within ±90° and each angle
// reported in [0, 360): a pitch of -20° reads 340°, a half turn about x reads (0, 180, 180).
Vector3 EulerAngles(const Quaternion& q);

inline Vector3 Rotate(const Quaternion& q, const Vector3& v) { return q * v; }
inline Vector3 Forward(const Quaternion& q) { return q * Vector3(0, 0, 1); }
inline Vector3 Up(const Quaternion& q) { return q * Vector3(0, 1, 0); }
inline Vector3 Right(const Quaternion& q) { return q * Vector3(1, 0, 0); }

// Rotation that turns +z towards `forward` with `up` as the up hint (left-handed look rotation).
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3(0, 1, 0));

inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : (v - a) / (b - a); }
// Angle in degrees between two rotations.
float AngleBetween(const Quaternion& a, const Quaternion& b);

}  // namespace Engine
