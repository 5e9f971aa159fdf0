// The shared clock and life cycle of tweens: delay, loops, start, callbacks, complete and kill.
#include "engine/tween/TweenBase.h"

#include <cassert>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"

namespace Engine::Tweening {

void TweenBase::SetDelay(double seconds) {
  assert(!_parent && "Set the delay before adding the tween to a sequence: its place is fixed then");
  if (_started) {
    Log::Warning("Tween: SetDelay ignored, the tween has already started");
    return;
  }
  if (!(seconds >= 0.0) || std::isinf(seconds)) {
    Log::Warning("Tween: a delay must be a finite number of seconds >= 0; using 0");
    seconds = 0.0;
  }
  _delay = seconds;
}

void TweenBase::SetLoops(int loops, LoopType type) {
  assert(!_parent && "Set the loops before adding the tween to a sequence: its length is fixed then");
  _loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
  _loopType = type;
}

void TweenBase::SetTarget(const void* key, std::weak_ptr<const void> guard) {
  _target = key;
  // A default-constructed weak_ptr also reads as expired; only a guard that once pointed at an
  // object counts (one that has already expired kills the tween on its next advance).
  const std::weak_ptr<const void> none;
  _guarded = guard.owner_before(none) || none.owner_before(guard);
  _guard = std::move(guard);
}

void TweenBase::SetCallback(TweenEvent event, TweenCallback callback) {
  std::shared_ptr<const TweenCallback> stored;
  if (callback) stored = std::make_shared<const TweenCallback>(std::move(callback));
  // Callbacks are shared pointers so that a callback replacing itself while it runs stays alive
  // until it returns.
  switch (event) {
    case TweenEvent::Start: _onStart = std::move(stored); break;
    case TweenEvent::Update: _onUpdate = std::move(stored); break;
    case TweenEvent::StepComplete: _onStepComplete = std::move(stored); break;
    case TweenEvent::Complete: _onComplete = std::move(stored); break;
    case TweenEvent::Kill: _onKill = std::move(stored); break;
  }
}

bool TweenBase::SetFrom(const void*, const std::type_info&) { return false; }
bool TweenBase::SetFromNumber(double) { return false; }

bool TweenBase::IsPlaying() const {
  if (_killed || !_started || _paused || _complete) return false;
  return !_parent || _parent->IsPlaying();
}

double TweenBase::FullDuration() const {
  if (_loops < 0) return std::numeric_limits<double>::infinity();
  return _delay + LoopDuration() * static_cast<double>(_loops);
}

void TweenBase::Advance(double delta) {
  if (_killed || DropIfGuardExpired()) return;
  if (_paused || _complete) return;
  _advanced = true;
  Render(_time + delta, true);
}

void TweenBase::Render(double time, bool forward) {
  const unsigned id = ++_renderId;
  _time = time;
  if (DropIfGuardExpired()) return;

  // Start: the first render past the delay reads the start values.
  double active = time - _delay;
  if (active < 0.0) {
    if (!_started) return;
    active = 0.0;
  }
  if (!_started) {
    _started = true;
    CaptureStart();
    if (Superseded(id)) return;
    Fire(_onStart);
    if (Superseded(id)) return;
  }

  // Where the clock is: which loop, and how far into it. The loop index and the offset both come
  // from the total time, so the remainder of a loop carries into the next and long yoyos stay
  // in phase.
  const double duration = LoopDuration();
  LoopPosition position;
  std::int64_t completed = 0;
  bool finished = false;
  if (_loops > 0 && time >= FullDuration()) {
    finished = true;
    completed = _loops;
    position.loop = _loops - 1;
  } else if (duration <= 0.0) {
    // Endless loops of nothing: one loop per render, so the clock never spins on the spot.
    completed = _completedLoops + 1;
    position.loop = completed - 1;
  } else {
    double loop = std::floor(active / duration);
    double offset = active - loop * duration;
    if (offset >= duration) {
      loop += 1.0;
      offset -= duration;
    }
    if (offset < 0.0) offset = 0.0;
    if (_loops > 0 && loop >= static_cast<double>(_loops)) {
      // Rounding put us past the last loop while the clock is still short of the end.
      loop = static_cast<double>(_loops - 1);
      offset = duration;
    }
    position.loop = static_cast<std::int64_t>(loop);
    completed = position.loop;
    const bool backward = IsBackwardLoop(position.loop);
    position.local = backward ? duration - offset : offset;
    position.progress = position.local / duration;
    if (position.progress <= 0.0) position.progress = 0.0;
    if (position.progress >= 1.0) position.progress = 1.0;
  }
  if (finished || duration <= 0.0) {
    // At the end point of the loop: the end of a forward loop, the start of a backward one.
    const bool backward = IsBackwardLoop(position.loop);
    position.local = backward ? 0.0 : duration;
    position.progress = backward ? 0.0 : 1.0;
  }

  RenderAt(position, forward, id);
  if (Superseded(id)) return;
  Fire(_onUpdate);
  if (Superseded(id)) return;

  // Loop ends, then the end of the tween.
  const std::int64_t previous = _completedLoops;
  _completedLoops = completed;
  if (forward) {
    for (std::int64_t i = previous; i < completed; ++i) {
      Fire(_onStepComplete);
      if (Superseded(id)) return;
    }
  }
  if (!finished) {
    _complete = false;  // a sequence playing back moved us off the end
    return;
  }
  if (_complete) return;
  _complete = true;
  if (forward) {
    Fire(_onComplete);
    if (Superseded(id)) return;
  }
  if (!_parent && _autoKill) KillInternal(true);
}

void TweenBase::Complete() {
  if (_killed || _complete || _completing) return;
  if (DropIfGuardExpired()) return;
  _completing = true;
  if (_loops < 0) {
    // Endless: finish the loop in progress.
    const double duration = LoopDuration();
    const double active = std::max(0.0, _time - _delay);
    std::int64_t loops = _completedLoops + 1;
    if (duration > 0.0 && _started) loops = static_cast<std::int64_t>(std::floor(active / duration)) + 1;
    _loops = std::max<std::int64_t>(loops, 1);
  }
  Render(FullDuration(), true);
  // Inside a sequence the tween leaves it: the sequence would otherwise move it off its end again.
  if (_parent && !_killed) KillInternal(true);
  _completing = false;
}

void TweenBase::Kill(bool complete) {
  if (_killed) return;
  if (complete) Complete();
  KillInternal(true);
}

void TweenBase::Pause() {
  if (_parent) {
    Log::Warning("Tween: Pause ignored for a tween inside a sequence; pause the sequence");
    return;
  }
  _paused = true;
}

void TweenBase::Play() {
  if (_parent) {
    Log::Warning("Tween: Play ignored for a tween inside a sequence; play the sequence");
    return;
  }
  _paused = false;
}

void TweenBase::CollectByTarget(const void* key, std::vector<std::shared_ptr<TweenBase>>& out) {
  if (key && key == _target && !_killed) out.push_back(shared_from_this());
}

void TweenBase::Fire(std::shared_ptr<const TweenCallback> callback) {
  if (callback && *callback) (*callback)();
}

void TweenBase::KillInternal(bool fireOnKill) {
  if (_killed) return;
  _killed = true;
  OnKilled();
  if (fireOnKill) Fire(_onKill);
}

bool TweenBase::DropIfGuardExpired() {
  if (!_guarded || !_guard.expired()) return false;
  KillInternal(false);
  return true;
}

}  // namespace Engine::Tweening
