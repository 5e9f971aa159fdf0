// The engine's clocks. Game code reads them through the static Time facade; every clock the game
// reads, stopwatches included, is one of these (in a headless run all follow the simulated frame
// clock, so equal inputs give equal runs).
#pragma once

#include <cstdint>

namespace Engine {

struct TimeState {
  double deltaTime = 0;           // scaled, capped at MAX_DELTA; reads FIXED_STEP inside a step
  double unscaledDeltaTime = 0;
  double time = 0;                // scaled seconds since start
  double unscaledTime = 0;
  double realtime = 0;            // real seconds since start (the frame clock's)
  double timeScale = 1;
  double fixedAccumulator = 0;
  std::uint64_t frameCount = 0;   // frames started
  std::uint64_t physicsStepCount = 0;
  bool inPhysicsStep = false;
};

class Time {
 public:
  static constexpr double FIXED_STEP = 0.02;
  static constexpr double MAX_DELTA = 1.0 / 3.0;

  static double DeltaTime();
  static double UnscaledDeltaTime();
  static double TimeSinceStart();
  static double UnscaledTime();
  static double RealtimeSinceStartup();
  static double TimeScale();
  static void SetTimeScale(double scale);
  static double FixedDeltaTime() { return FIXED_STEP; }
  static std::uint64_t FrameCount();
};

// A high-resolution stopwatch on the engine's real clock.
class Stopwatch {
 public:
  void Start();
  void Stop();
  void Reset();    // stops and clears
  void Restart();  // clears and starts
  bool IsRunning() const { return _running; }
  double ElapsedSeconds() const;

 private:
  bool _running = false;
  double _startedAt = 0;
  double _accumulated = 0;
};

// Where frame lengths come from: a simulated fixed clock or the wall clock.
class IFrameClock {
 public:
  virtual ~IFrameClock() = default;
  // Real seconds elapsed since the previous call (the first call answers one frame's length).
  virtual double NextFrameDelta() = 0;
};

class SimulatedClock final : public IFrameClock {
 public:
  explicit SimulatedClock(double frameLength = 1.0 / 60.0) : _frameLength(frameLength) {}
  double NextFrameDelta() override { return _frameLength; }
  void SetFrameLength(double seconds) { _frameLength = seconds; }

 private:
  double _frameLength;
};

class WallClock final : public IFrameClock {
 public:
  double NextFrameDelta() override;

 private:
  bool _started = false;
  std::int64_t _lastNs = 0;
};

}  // namespace Engine
