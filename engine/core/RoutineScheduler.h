// Keeps every started routine and resumes each in the frame phase its wait belongs to, in the
// order the routines began waiting.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Routine.h"

namespace Engine {

struct TimeState;

class RoutineScheduler {
 public:
  explicit RoutineScheduler(const TimeState& time) : _time(time) {}
  ~RoutineScheduler();

  RoutineHandle Start(Component& host, Routine routine);
  void Stop(RoutineState& state);
  void StopAllFor(const Component& host);
  void StopAll();

  // Frame phase: next-frame, scaled, real and until waits.
  void ResumeFrameWaits();
  void ResumePhysicsStepWaits();
  void ResumeEndOfFrameWaits();

  void Suspend(RoutineState& state, std::coroutine_handle<> current, WaitKind kind, double seconds,
               std::function<bool()> predicate, bool invert);
  std::size_t LiveCount() const { return _states.size(); }
  // Destroys the frames of routines that ended or were stopped.
  void Collect() { Compact(); }

 private:
  void Resume(RoutineState& state);
  bool IsDue(const RoutineState& state, WaitKind phase) const;
  void ResumePhase(WaitKind phase);
  void Compact();

  const TimeState& _time;
  std::vector<std::shared_ptr<RoutineState>> _states;
  std::uint64_t _nextId = 1;
  std::uint64_t _waitSequence = 0;
};

}  // namespace Engine
