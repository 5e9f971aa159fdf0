/*
 * Reads and writes the current World's TimeState for the static facade, and builds a stopwatch on
 * the realtime value kept there. World::RunFrame advances that value once a frame, so a stopwatch
 * started and stopped within one frame adds zero. WallClock is the source that reads the steady
 * clock.
 */
#include "engine/core/Time.h"

#include <algorithm>
#include <chrono>

#include "engine/core/World.h"

namespace Engine {

namespace {
TimeState& State() { return World::Current().TimeData(); }
}  // namespace

double Time::DeltaTime() {
  auto& t = State();
  return t.inPhysicsStep ? FIXED_STEP : t.deltaTime;
}
double Time::UnscaledDeltaTime() { return State().unscaledDeltaTime; }
double Time::TimeSinceStart() { return State().time; }
double Time::UnscaledTime() { return State().unscaledTime; }
double Time::RealtimeSinceStartup() { return State().realtime; }
double Time::TimeScale() { return State().timeScale; }
// A negative scale is stored as 0, so scaled time can pause but not run backwards.
void Time::SetTimeScale(double scale) { State().timeScale = std::max(0.0, scale); }
std::uint64_t Time::FrameCount() { return State().frameCount; }

void Stopwatch::Start() {
  if (_running) return;
  _running = true;
  _startedAt = Time::RealtimeSinceStartup();
}

void Stopwatch::Stop() {
  if (!_running) return;
  _accumulated += Time::RealtimeSinceStartup() - _startedAt;
  _running = false;
}

void Stopwatch::Reset() {
  _running = false;
  _accumulated = 0;
}

void Stopwatch::Restart() {
  Reset();
  Start();
}

double Stopwatch::ElapsedSeconds() const {
  return _running ? _accumulated + (Time::RealtimeSinceStartup() - _startedAt) : _accumulated;
}

double WallClock::NextFrameDelta() {
  const auto now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                       std::chrono::steady_clock::now().time_since_epoch())
                       .count();
  if (!_started) {
    _started = true;
    _lastNs = now;
    // With no earlier reading to subtract, the first call answers a nominal frame.
    return 1.0 / 60.0;
  }
  const double delta = static_cast<double>(now - _lastNs) / 1e9;
  _lastNs = now;
  return delta;
}

}  // namespace Engine
