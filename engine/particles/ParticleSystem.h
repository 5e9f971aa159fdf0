// A particle emitter: bursts and a steady rate over a duration (looping or once), particles with
// a random lifetime, speed, size, colour, rotation and spin, thrown from a cone or a sphere
// around the emitter, pulled by gravity and slowed by drag, tinted over their life. Simulated in
// world space in the animation phase of each frame, in scaled time, drawing from the world's
// "particles" random stream, so equal runs give equal particles. The renderer reads Particles().
//
// Playing: Play starts a stopped system from time 0 (a playing one goes on) together with the
// systems on its active descendants; a burst at time 0 is emitted in the same frame's animation
// phase. A system that does not loop stops emitting at its duration and stops playing once its
// last particle has died. Stop ends emission at once; the particles alive live on unless cleared.
#pragma once

#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/particles/ColorGradient.h"

namespace Engine {

// A value drawn uniformly between min and max for each particle.
struct FloatRange {
  float min = 0;
  float max = 0;
  constexpr FloatRange() = default;
  // Implicit, so that a constant reads as one: startSpeed = 5.
  constexpr FloatRange(float value) : min(value), max(value) {}
  constexpr FloatRange(float lo, float hi) : min(lo), max(hi) {}
};

// `count` particles at `time` seconds into each cycle of the duration, repeated `cycles` times
// `interval` seconds apart.
struct ParticleBurst {
  float time = 0;
  int count = 10;
  int cycles = 1;
  float interval = 0.01f;
};

enum class ParticleEmitterShape {
  Cone,    // from a disc of shapeRadius facing the emitter's forward (+z), within shapeAngle of it
  Sphere,  // from inside a ball of shapeRadius, outwards in every direction
};

enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

struct Particle {
  Vector3 position{0, 0, 0};  // world space
  Vector3 velocity{0, 0, 0};
  float size = 1;
  Color color;       // current: start colour × colour over lifetime
  Color startColor;
  float rotation = 0;         // degrees about the view axis
  float angularVelocity = 0;  // degrees per second
  float lifetime = 1;         // seconds
  float age = 0;              // seconds
};

class ParticleSystem : public Component {
 public:
  // Main.
  float duration = 5;
  bool looping = true;
  bool playOnAwake = false;  // plays (with children) each time it is enabled
  int maxParticles = 1000;
  FloatRange startLifetime{5};
  FloatRange startSpeed{5};
  FloatRange startSize{1};
  FloatRange startRotation{0};    // degrees
  FloatRange angularVelocity{0};  // degrees per second
  std::vector<Color> startColors;  // one picked at random per particle; none: white
  float gravityModifier = 0;       // × 9.81 m/s² downwards
  float drag = 0;                  // fraction of the speed lost per second
  // Emission.
  float rateOverTime = 10;  // particles per second while emitting
  std::vector<ParticleBurst> bursts;
  // Shape.
  ParticleEmitterShape shape = ParticleEmitterShape::Cone;
  float shapeAngle = 25;  // degrees, cone only
  float shapeRadius = 1;
  // Colour over lifetime, multiplied with the start colour; no keys: unchanged.
  ColorGradient colorOverLifetime;

  void Play(bool withChildren = true);
  void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
  void Clear(bool withChildren = true);
  // Emits `count` particles now, playing or not.
  void Emit(int count);

  bool IsPlaying() const { return _playing; }
  bool IsEmitting() const { return _playing && _emitting; }
  // Playing, or particles still alive.
  bool IsAlive() const { return _playing || !_particles.empty(); }
  int ParticleCount() const { return static_cast<int>(_particles.size()); }
  const std::vector<Particle>& Particles() const { return _particles; }
  // Puts particles that were recorded elsewhere in place of the live ones (a recorded crash drawn
  // again); the next animation phase moves them on as its own.
  void ShowParticles(std::vector<Particle> particles) { _particles = std::move(particles); }
  // Seconds since Play (not wrapped by looping).
  double PlaybackTime() const { return _time; }

  // One step of `deltaSeconds`: ages, moves and culls the particles, then emits what this
  // step's part of the duration holds. The particle phase calls it once per frame.
  void Simulate(double deltaSeconds);

 protected:
  void OnCreate() override;
  void OnEnable() override;

 private:
  std::vector<ParticleSystem*> WithChildren(bool withChildren);
  void PlaySelf();
  void EmitOne();

  std::vector<Particle> _particles;
  bool _playing = false;
  bool _emitting = false;
  bool _fresh = true;  // no step since Play: time 0 itself is inside the first window
  double _time = 0;
  double _rateAccumulator = 0;
};

}  // namespace Engine
