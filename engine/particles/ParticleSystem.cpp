// Emitting and simulating particles.
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSimulation.h"

namespace Engine {

namespace {

constexpr float GRAVITY = 9.81f;
// Slack in seconds for comparing times that are built up from rounded frame steps.
constexpr double EPSILON = 1e-7;

float Draw(RandomStream& random, const FloatRange& range) { return random.Range(range.min, range.max); }

// How many of the marks `first + k * period` (k >= 0; period 0: only `first`) lie in the step's
// window (from, to], or [from, to] for the first step after Play.
int MarksInWindow(double first, double period, double from, double to, bool inclusive) {
  if (period <= 0) {
    const bool above = inclusive ? first >= from - EPSILON : first > from + EPSILON;
    return above && first <= to + EPSILON ? 1 : 0;
  }
  // k0 is the first mark inside the window and k1 the last. With first 0.5, period 2 and window
  // (2, 3], k0 = floor(0.75) + 1 = 1 and k1 = floor(1.25) = 1: one mark, at 2.5. Leaving `from`
  // out keeps a mark on the border of two steps from counting twice.
  double k0 = inclusive ? std::ceil((from - EPSILON - first) / period) : std::floor((from + EPSILON - first) / period) + 1;
  k0 = std::max(k0, 0.0);
  const double k1 = std::floor((to + EPSILON - first) / period);
  return k1 >= k0 ? static_cast<int>(k1 - k0) + 1 : 0;
}

Color Multiply(const Color& a, const Color& b) { return Color(a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a); }

}  // namespace

void ParticleSystem::OnCreate() { Particles::ParticleSimulation::Of(Owner().GetWorld()).Register(*this); }

void ParticleSystem::OnEnable() {
  if (playOnAwake) Play(true);
}

std::vector<ParticleSystem*> ParticleSystem::WithChildren(bool withChildren) {
  std::vector<ParticleSystem*> out{this};
  if (!withChildren) return out;
  for (Transform* child : Owner().GetTransform().Children())
    for (ParticleSystem* p : child->Owner().GetComponentsInChildren<ParticleSystem>(false)) out.push_back(p);
  // Other systems on the same object count as its children too.
  for (ParticleSystem* p : Owner().GetComponents<ParticleSystem>())
    if (p != this) out.push_back(p);
  return out;
}

void ParticleSystem::Play(bool withChildren) {
  for (ParticleSystem* p : WithChildren(withChildren)) p->PlaySelf();
}

void ParticleSystem::PlaySelf() {
  // Restarting a playing system would fire its early bursts again. Particles left from an earlier
  // run are kept; only the clock and the emission state start over.
  if (_playing) return;
  _playing = true;
  _emitting = true;
  _fresh = true;
  _time = 0;
  _rateAccumulator = 0;
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
  for (ParticleSystem* p : WithChildren(withChildren)) {
    p->_playing = false;
    p->_emitting = false;
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) p->_particles.clear();
  }
}

void ParticleSystem::Clear(bool withChildren) {
  for (ParticleSystem* p : WithChildren(withChildren)) p->_particles.clear();
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
  // At the cap nothing is drawn from the random stream, so changing maxParticles can also change
  // the particles that come later.
  if (static_cast<int>(_particles.size()) >= maxParticles) return;
  RandomStream& random = Owner().GetWorld().RandomStreamNamed("particles");
  Particle p;
  // The minimum keeps age / lifetime in Simulate from dividing by zero.
  p.lifetime = std::max(1e-3f, Draw(random, startLifetime));
  const float speed = Draw(random, startSpeed);
  p.size = Draw(random, startSize);
  p.rotation = Draw(random, startRotation);
  p.angularVelocity = Draw(random, angularVelocity);
  p.startColor = startColors.empty() ? Color() : startColors[static_cast<size_t>(random.Range(0, static_cast<int>(startColors.size())))];

  // Direction and start point in the emitter's own axes.
  Vector3 direction, offset;
  // All four random values are drawn before the shapes part, so a cone and a sphere use up the
  // same number, though the sphere has no need of placeAngle.
  const float r = std::max(0.0f, shapeRadius);
  const float phi = random.Value() * 2 * PI;
  const float u = random.Value();
  const float place = random.Value();
  const float placeAngle = random.Value() * 2 * PI;
  if (shape == ParticleEmitterShape::Cone) {
    // Uniform over the spherical cap within the cone's angle around +z.
    const float angle = std::clamp(shapeAngle, 0.0f, 90.0f) * DEG2RAD;
    // An even spread of the cosine gives an even spread over the cap's area: at 60 degrees, u =
    // 0.5 gives 0.75.
    const float cosTheta = 1 - u * (1 - std::cos(angle));
    const float sinTheta = std::sqrt(std::max(0.0f, 1 - cosTheta * cosTheta));
    direction = Vector3(sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta);
    // The square root spreads the points evenly over the disc, where a plain factor would crowd
    // the middle: place = 0.25 lands at half the radius.
    const float d = r * std::sqrt(place);
    offset = Vector3(d * std::cos(placeAngle), d * std::sin(placeAngle), 0);
  } else {
    const float cosTheta = 1 - 2 * u;
    const float sinTheta = std::sqrt(std::max(0.0f, 1 - cosTheta * cosTheta));
    direction = Vector3(sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta);
    // The cube root does the same for a ball's volume: place = 0.125 lands at half the radius.
    // Starting along `direction` makes each particle move straight out from the centre.
    offset = direction * (r * std::cbrt(place));
  }
  const Transform& t = GetTransform();
  const Quaternion rotation = t.Rotation();
  p.position = t.Position() + rotation * offset;
  p.velocity = rotation * direction * speed;
  p.color = colorOverLifetime.keys.empty() ? p.startColor : Multiply(p.startColor, colorOverLifetime.Evaluate(0));
  _particles.push_back(p);
}

void ParticleSystem::Simulate(double deltaSeconds) {
  const float dt = static_cast<float>(std::max(0.0, deltaSeconds));

  // Age first: a particle dies on the step its age reaches its lifetime.
  for (Particle& p : _particles) p.age += dt;
  _particles.erase(std::remove_if(_particles.begin(), _particles.end(),
                                  [](const Particle& p) { return p.age >= p.lifetime - 1e-5f; }),
                   _particles.end());
  const Vector3 gravity(0, -GRAVITY * gravityModifier, 0);
  // Drag 2 over 0.1 s keeps 0.8 of the velocity. The lower bound stops a long step from turning
  // particles round: drag 20 would give -1, and gives 0 instead.
  const float keep = drag > 0 ? std::max(0.0f, 1 - drag * dt) : 1.0f;
  for (Particle& p : _particles) {
    // The position uses the velocity just updated, so paths depend slightly on the step length.
    p.velocity = (p.velocity + gravity * dt) * keep;
    p.position += p.velocity * dt;
    p.rotation += p.angularVelocity * dt;
    p.color = colorOverLifetime.keys.empty() ? p.startColor
                                             : Multiply(p.startColor, colorOverLifetime.Evaluate(p.age / p.lifetime));
  }

  // Emission follows the movement, so new particles are first seen at age 0 at their start point
  // and move from the next step on.
  if (_playing && _emitting) {
    // Never 0 for a looping system, as MarksInWindow takes a period of 0 to mean a single mark.
    const double cycle = std::max(1e-3, static_cast<double>(duration));
    const double from = _time;
    const double to = looping ? _time + dt : std::min(_time + dt, cycle);
    int count = 0;
    for (const ParticleBurst& b : bursts)
      for (int c = 0; c < std::max(1, b.cycles); ++c) {
        const double at = static_cast<double>(b.time) + c * static_cast<double>(b.interval);
        // A burst past the end of the duration belongs to no cycle.
        if (looping ? at >= cycle - EPSILON : at > cycle + EPSILON) continue;
        count += MarksInWindow(at, looping ? cycle : 0.0, from, to, _fresh) * std::max(0, b.count);
      }
    // The fraction carries over between steps: at rate 10 and 0.016 s a step it grows by 0.16, so
    // the seventh step reaches 1.12, emits one particle and keeps 0.12.
    _rateAccumulator += std::max(0.0, to - from) * std::max(0.0f, rateOverTime);
    const double whole = std::floor(_rateAccumulator);
    _rateAccumulator -= whole;
    count += static_cast<int>(whole);
    Emit(count);
    _fresh = false;
    _time += dt;
    if (!looping && _time + EPSILON >= cycle) _emitting = false;
  }
  // Tested after emission, so particles thrown in the final step keep the system playing until
  // they die.
  if (_playing && !_emitting && !looping && _particles.empty()) _playing = false;
}

}  // namespace Engine
