#include "engine/core/Math.h"

#include <cstdio>
#include <cstring>

namespace Engine {

Quaternion Euler(float x, float y, float z) {
  const Quaternion qx = glm::angleAxis(x * DEG2RAD, Vector3(1, 0, 0));
  const Quaternion qy = glm::angleAxis(y * DEG2RAD, Vector3(0, 1, 0));
  const Quaternion qz = glm::angleAxis(z * DEG2RAD, Vector3(0, 0, 1));
  // Applied to a vector: z first, then x, then y.
  return qy * qx * qz;
}

namespace {
float Wrap360(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0) d += 360.0f;
  // fmod can leave exactly 360 after the addition of a tiny negative value.
  if (d >= 360.0f) d -= 360.0f;
  return d;
}
}  // namespace

Vector3 EulerAngles(const Quaternion& qIn) {
  const Quaternion q = glm::normalize(qIn);
  // Rotation matrix columns of R = Ry * Rx * Rz. For this order:
  //   m[2][1] (row 1, col 2) = -sin(x)
  const glm::mat3 m = glm::mat3_cast(q);
  // glm is column-major: m[col][row].
  const float sinX = -m[2][1];
  float x, y, z;
  if (std::fabs(sinX) < 0.9999995f) {
    x = std::asin(std::clamp(sinX, -1.0f, 1.0f));
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: pitch at ±90°, fold the roll into the yaw.
    x = sinX > 0 ? PI / 2 : -PI / 2;
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  return Vector3(Wrap360(x * RAD2DEG), Wrap360(y * RAD2DEG), Wrap360(z * RAD2DEG));
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
  const float len = glm::length(forward);
  if (len < 1e-6f) return IdentityRotation();
  const Vector3 f = forward / len;
  Vector3 r = glm::cross(up, f);
  if (glm::length(r) < 1e-6f) r = glm::cross(Vector3(1, 0, 0), f);
  r = glm::normalize(r);
  const Vector3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);  // columns: right, up, forward
  return glm::normalize(glm::quat_cast(m));
}

float AngleBetween(const Quaternion& a, const Quaternion& b) {
  const float d = std::min(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
  return 2.0f * std::acos(d) * RAD2DEG;
}

Color Color::FromHex(const char* hex) { return FromHex(hex, Color()); }

Color Color::FromHex(const char* hex, Color fallback) {
  if (!hex || hex[0] != '#') return fallback;
  const size_t n = std::strlen(hex + 1);
  if (n != 6 && n != 8) return fallback;
  unsigned v[4] = {0, 0, 0, 255};
  for (size_t i = 0; i < n / 2; ++i) {
    if (std::sscanf(hex + 1 + i * 2, "%2x", &v[i]) != 1) return fallback;
  }
  return Color(v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f);
}

}  // namespace Engine
