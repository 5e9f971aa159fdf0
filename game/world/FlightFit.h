// Fitting the flight to the stack: where a launch comes down, the launch pitch that brings it
// down on the stack, and the recorder zone above the stack. Plain ballistics: the character's
// root flies without drag until its first contact.
#pragma once

#include <optional>

#include "engine/core/Math.h"

namespace Game::Scripts::Behaviours::FlightFit {

// The launch direction of a pitch in degrees, as the character launches: up, pitched about x,
// turned to face the stack.
Engine::Vector3 LaunchDirection(float pitchDegrees);

// Where a body launched from `start` with `velocity` comes down through the height `targetY`
// (gravity `g` > 0 downwards); nothing when it never gets that low.
std::optional<Engine::Vector3> LandingPoint(const Engine::Vector3& start, const Engine::Vector3& velocity, float targetY, float g);

// The pitch to launch at: `formulaPitch` while that flight comes down within `tolerance` of
// `target` (horizontally, along the launch plane), else the pitch whose flight comes down on
// `target` itself. A target out of reach gets the farthest-reaching pitch.
float AimPitch(float formulaPitch, const Engine::Vector3& start, float speed, const Engine::Vector3& target, float tolerance, float g);

// The speed a launch at `speed` from height `fromY` has at height `atY`, whatever its direction.
float SpeedAt(float speed, float fromY, float atY, float g);

struct ZoneSpan {
  float bottom = 0;
  float top = 0;
};
// The recorder zone's vertical span: from `depthBelow` under the stack's base up to the height
// the fastest fall covers in `leadSeconds` above the stack's top.
ZoneSpan RecorderZoneSpan(float stackBase, float stackTop, float platformY, float launchSpeed, float g,
                          float leadSeconds, float depthBelow);

}  // namespace Game::Scripts::Behaviours::FlightFit
