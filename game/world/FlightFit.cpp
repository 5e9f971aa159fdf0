#include "game/world/FlightFit.h"

#include <algorithm>
#include <cmath>

namespace Game::Scripts::Behaviours::FlightFit {

Engine::Vector3 LaunchDirection(float pitchDegrees) {
  return Engine::Euler(pitchDegrees, 180.0f, 0.0f) * Engine::Vector3(0, 1, 0);
}

std::optional<Engine::Vector3> LandingPoint(const Engine::Vector3& start, const Engine::Vector3& velocity, float targetY,
                                            float g) {
  // start.y + vy t - g t^2 / 2 = targetY, the later root.
  const double vy = velocity.y;
  const double disc = vy * vy + 2.0 * g * (static_cast<double>(start.y) - targetY);
  if (disc < 0 || g <= 0) return std::nullopt;
  const double t = (vy + std::sqrt(disc)) / g;
  if (t < 0) return std::nullopt;
  return Engine::Vector3(start.x + static_cast<float>(velocity.x * t), targetY, start.z + static_cast<float>(velocity.z * t));
}

namespace {

// How far past the target (along the way from the start to it) the flight of `pitch` comes down.
double Overshoot(float pitch, const Engine::Vector3& start, float speed, const Engine::Vector3& target, float g) {
  const auto landing = LandingPoint(start, LaunchDirection(pitch) * speed, target.y, g);
  if (!landing) return -1e9;
  const double dz = static_cast<double>(target.z) - start.z;
  const double sign = dz < 0 ? -1.0 : 1.0;
  return sign * (static_cast<double>(landing->z) - target.z);
}

}  // namespace

float AimPitch(float formulaPitch, const Engine::Vector3& start, float speed, const Engine::Vector3& target, float tolerance,
               float g) {
  if (std::fabs(Overshoot(formulaPitch, start, speed, target, g)) <= tolerance) return formulaPitch;
  // Leaning towards the target is a negative pitch for a target ahead (+z), a positive one behind.
  const float towards = Overshoot(-1.0f, start, speed, target, g) > Overshoot(1.0f, start, speed, target, g) ? -1.0f : 1.0f;
  // From vertical to 45 degrees the reach only grows, so the crossing is found by halving.
  float near = 0.0f;
  float far = 45.0f;
  if (Overshoot(towards * far, start, speed, target, g) < 0) return towards * far;
  for (int i = 0; i < 48; ++i) {
    const float mid = 0.5f * (near + far);
    if (Overshoot(towards * mid, start, speed, target, g) < 0) near = mid;
    else far = mid;
  }
  return towards * 0.5f * (near + far);
}

float SpeedAt(float speed, float fromY, float atY, float g) {
  return std::sqrt(std::max(0.0f, speed * speed + 2.0f * g * (fromY - atY)));
}

ZoneSpan RecorderZoneSpan(float stackBase, float stackTop, float platformY, float launchSpeed, float g, float leadSeconds,
                          float depthBelow) {
  const float impact = SpeedAt(launchSpeed, platformY, stackTop, g);
  ZoneSpan span;
  span.bottom = stackBase - depthBelow;
  span.top = stackTop + leadSeconds * impact;
  return span;
}

}  // namespace Game::Scripts::Behaviours::FlightFit
