/*
 * Runs coroutines in slices between waits. Start registers a state and runs the body at once; each
 * co_await on a wait comes back through Detail::Suspend, which records in that state what the
 * routine waits for. The phase calls gather the due states, sort them by wait number and resume
 * them. A routine and those it awaits share one state, so a single record describes the whole
 * chain. Stopping only marks a state; Compact later drops it from the list.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>
#include <exception>

#include "engine/core/CaughtException.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace Engine {

namespace {
// Timed waits compare accumulated clocks; allow for the rounding of summed frame lengths.
constexpr double TIME_EPSILON = 1e-6;

std::string RoutineWhere(const SceneObject* host) { return host ? "routine of '" + host->Name() + "'" : "routine"; }
}  // namespace

// --- Routine plumbing -------------------------------------------------------------------------

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
  // Control passes straight to the awaiting parent, without returning to the scheduler. The
  // outermost routine has no continuation, so the no-op handle ends the resume() call made in
  // Resume.
  if (auto continuation = h.promise().continuation) return continuation;
  return std::noop_coroutine();
}

std::coroutine_handle<> Routine::Awaiter::await_suspend(std::coroutine_handle<promise_type> parent) noexcept {
  // The child must have the state before it runs: its own waits store their handle there, and
  // Resume then enters the child directly, not the parent.
  child.promise().state = parent.promise().state;
  child.promise().continuation = parent;
  return child;
}

void RoutineHandle::Stop() {
  if (auto s = _state.lock()) {
    if (World* world = World::CurrentOrNull()) world->Routines().Stop(*s);
  }
}

void Detail::Suspend(RoutineState& state, std::coroutine_handle<> current, WaitKind kind, double seconds,
                     std::function<bool()> predicate, bool invert) {
  World::Current().Routines().Suspend(state, current, kind, seconds, std::move(predicate), invert);
}

// --- Scheduler --------------------------------------------------------------------------------

RoutineScheduler::~RoutineScheduler() { StopAll(); _states.clear(); }

RoutineHandle RoutineScheduler::Start(Component& host, Routine routine) {
  if (!routine.Valid()) return {};
  auto state = std::make_shared<RoutineState>();
  state->id = _nextId++;
  state->host = &host;
  state->root = std::move(routine);
  // Set before the first Resume, because a wait reaches the scheduler through this pointer. It
  // doesn't own the state.
  state->root.Native().promise().state = state.get();
  state->current = state->root.Native();
  _states.push_back(state);
  Resume(*state);
  return RoutineHandle(state);
}

void RoutineScheduler::Stop(RoutineState& state) {
  // The wait condition is left for Compact to free: Stop may be called from inside it.
  state.stopped = true;
  state.wait = WaitKind::None;
}

void RoutineScheduler::StopAllFor(const Component& host) {
  // Stop only sets marks, so the list keeps its shape and a running routine may trigger this loop.
  for (auto& s : _states)
    if (s->host == &host) Stop(*s);
}

void RoutineScheduler::StopAll() {
  for (auto& s : _states) Stop(*s);
}

void RoutineScheduler::Suspend(RoutineState& state, std::coroutine_handle<> current, WaitKind kind,
                               double seconds, std::function<bool()> predicate, bool invert) {
  state.current = current;
  // A routine that stopped itself runs on to its next co_await. No wait is recorded there, so it
  // stays suspended until its frame is destroyed.
  if (state.stopped) return;
  state.wait = kind;
  state.waitSeq = ++_waitSequence;
  state.afterFrame = _time.frameCount;
  state.afterStep = _time.physicsStepCount;
  state.predicate = std::move(predicate);
  state.invert = invert;
  switch (kind) {
    // With time at 2.0, a wait of 0.5 gives 2.5; TIME_EPSILON lets it resume from 2.499999 on, but
    // only in a later frame.
    case WaitKind::ScaledSeconds: state.until = _time.time + seconds; break;
    case WaitKind::RealSeconds: state.until = _time.realtime + seconds; break;
    default: state.until = 0; break;
  }
}

void RoutineScheduler::Resume(RoutineState& state) {
  if (state.stopped || state.finished) return;
  // Cleared before resuming, since the routine may record its next wait during resume() and a
  // later reset would erase it.
  state.wait = WaitKind::None;
  state.running = true;
  state.current.resume();
  state.running = false;
  auto root = state.root.Native();
  if (root.done()) {
    state.finished = true;
    // An exception in an awaited routine has climbed through each await_resume to the root's
    // promise. Rethrowing makes it the current exception for the report.
    if (auto error = root.promise().exception) {
      try {
        std::rethrow_exception(error);
      } catch (...) {
        const SceneObject* host = state.host ? &state.host->Owner() : nullptr;
        ReportCurrentException("Routine ended by an exception", RoutineWhere(host), host);
      }
    }
  }
}

bool RoutineScheduler::IsDue(const RoutineState& s, WaitKind phase) const {
  if (s.stopped || s.finished || s.running) return false;
  switch (phase) {
    case WaitKind::NextFrame:  // the frame phase: every frame-based wait
      switch (s.wait) {
        case WaitKind::NextFrame: return _time.frameCount > s.afterFrame;
        case WaitKind::ScaledSeconds: return _time.frameCount > s.afterFrame && _time.time + TIME_EPSILON >= s.until;
        case WaitKind::RealSeconds: return _time.frameCount > s.afterFrame && _time.realtime + TIME_EPSILON >= s.until;
        case WaitKind::Until:
          // The frame test comes first, so the condition isn't called in the frame its wait began.
          // For WaitWhile invert is true: a true condition equals it and the wait goes on.
          return _time.frameCount > s.afterFrame && s.predicate && (s.predicate() != s.invert);
        default: return false;
      }
    case WaitKind::PhysicsStep: return s.wait == WaitKind::PhysicsStep && _time.physicsStepCount > s.afterStep;
    default: return false;
  }
}

void RoutineScheduler::ResumePhase(WaitKind phase) {
  std::vector<std::pair<std::uint64_t, std::shared_ptr<RoutineState>>> due;
  // By index, holding each state: a wait condition is game code and may start or stop routines.
  for (size_t i = 0; i < _states.size(); ++i) {
    // A copy, as a routine started by a condition may reallocate the list.
    std::shared_ptr<RoutineState> s = _states[i];
    bool isDue = false;
    try {
      isDue = IsDue(*s, phase);
    } catch (...) {
      const SceneObject* host = s->host ? &s->host->Owner() : nullptr;
      ReportCurrentException("Routine ended by an exception in its wait condition", RoutineWhere(host), host);
      Stop(*s);
    }
    if (isDue) due.emplace_back(s->waitSeq, s);
  }
  std::sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  // A routine resumed earlier in this loop may have stopped a later one. A changed number means
  // that the state has begun another wait since it was gathered.
  for (auto& [seq, s] : due)
    if (s->waitSeq == seq && !s->stopped) Resume(*s);
  Compact();
}

void RoutineScheduler::ResumeFrameWaits() { ResumePhase(WaitKind::NextFrame); }
void RoutineScheduler::ResumePhysicsStepWaits() { ResumePhase(WaitKind::PhysicsStep); }

void RoutineScheduler::ResumeEndOfFrameWaits() {
  // Only routines that began waiting before this phase: one that waits again resumes next frame.
  const std::uint64_t seqAtStart = _waitSequence;
  std::vector<std::shared_ptr<RoutineState>> due;
  // Frame counts aren't compared here: a wait begun earlier in frame 120 can end in frame 120.
  for (auto& s : _states)
    if (!s->stopped && !s->finished && s->wait == WaitKind::EndOfFrame && s->waitSeq <= seqAtStart)
      due.push_back(s);
  std::sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a->waitSeq < b->waitSeq; });
  for (auto& s : due)
    if (s->wait == WaitKind::EndOfFrame && !s->stopped) Resume(*s);
  Compact();
}

void RoutineScheduler::Compact() {
  // Frames of ended routines are destroyed here, never while one of them runs.
  std::vector<std::shared_ptr<RoutineState>> ended;
  auto it = std::remove_if(_states.begin(), _states.end(), [&](const std::shared_ptr<RoutineState>& s) {
    if ((s->stopped || s->finished) && !s->running) {
      ended.push_back(s);
      return true;
    }
    return false;
  });
  // The ended list still holds the states, so no frame is destroyed while the vector is being
  // rearranged.
  _states.erase(it, _states.end());
  // A caller's due list can keep a state alive past this point, when StopAllFor no longer finds
  // it; the host pointer must not outlast the registration.
  for (auto& s : ended) s->host = nullptr;
}

}  // namespace Engine
