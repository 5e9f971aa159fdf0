// What every tween shares: its own clock (delay, loops, direction), the start on the first
// advance after the delay, the callbacks and the kill/complete life cycle. Value tweens and
// sequences derive from it; game code reaches tweens only through handles (TweenHandle.h).
//
// Life cycle of one tween, in the order things happen:
//   created (nothing runs inside the creating call)
//   -> delay runs out on an advance -> start values captured, OnStart
//   -> every advance: value applied, OnUpdate, then OnStepComplete once per loop finished
//   -> last loop finished: OnComplete, then (auto-kill, the default) killed: OnKill
// A tween killed from any callback stops at once: nothing after that callback runs.
// Pause stops the clock (delay included); a paused tween is still active.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <typeinfo>
#include <vector>

#include "engine/tween/Ease.h"

namespace Engine::Tweening {

enum class LoopType {
  Restart,  // every loop plays from start to end
  Yoyo,     // odd loops play back from end to start
};

using TweenCallback = std::function<void()>;

enum class TweenEvent { Start, Update, StepComplete, Complete, Kill };

class SequenceTween;
class TweenManager;

class TweenBase : public std::enable_shared_from_this<TweenBase> {
 public:
  TweenBase() = default;
  virtual ~TweenBase() = default;
  TweenBase(const TweenBase&) = delete;
  TweenBase& operator=(const TweenBase&) = delete;

  // --- Settings. Timing settings (delay, loops) go before the tween joins a sequence.
  void SetEase(Ease ease) { _ease = ease; }
  // Seconds before the tween starts. Ignored (with a warning) once the tween has started.
  void SetDelay(double seconds);
  // Number of loops, -1 (any negative) for endless; 0 reads as 1.
  void SetLoops(int loops, LoopType type);
  // Unscaled time ignores the time scale (pause menus). Inside a sequence the sequence decides.
  void SetUnscaled(bool unscaled) { _unscaled = unscaled; }
  // When true (the default) the tween is killed right after it completes.
  void SetAutoKill(bool autoKill) { _autoKill = autoKill; }
  // Groups the tween under `key` for KillAll/CompleteAll. With a guard, the tween is killed
  // silently (no setter, no callback) on the first advance or completion after the guard expires.
  void SetTarget(const void* key, std::weak_ptr<const void> guard);
  // Replaces the callback of `event`; an empty function removes it.
  void SetCallback(TweenEvent event, TweenCallback callback);
  // Explicit start value instead of the one read when the tween starts. False when `value` is not
  // of the tween's type, or the tween has no value (a sequence).
  virtual bool SetFrom(const void* value, const std::type_info& type);
  virtual bool SetFromNumber(double value);

  // --- Queries.
  bool IsActive() const { return !_killed; }
  bool IsKilled() const { return _killed; }
  // Active, started (its delay is over) and not paused, and not yet complete (matters only
  // without auto-kill). Inside a sequence: also the sequence is playing.
  bool IsPlaying() const;
  bool IsStarted() const { return _started; }
  bool IsComplete() const { return _complete; }
  bool IsPaused() const { return _paused; }
  bool IsNested() const { return _parent != nullptr; }
  bool IsUnscaled() const { return _unscaled; }
  Ease GetEase() const { return _ease; }
  const void* Target() const { return _target; }
  double Delay() const { return _delay; }
  int Loops() const { return static_cast<int>(_loops); }
  LoopType GetLoopType() const { return _loopType; }
  // Length of one loop, in seconds.
  virtual double LoopDuration() const = 0;
  // Delay plus every loop; infinity for endless loops.
  double FullDuration() const;
  // Seconds on the tween's clock since it was created, delay included.
  double Elapsed() const { return _time; }
  std::int64_t CompletedLoops() const { return _completedLoops; }

  // --- Control.
  // Moves the clock of a top-level tween on by `delta` seconds (the manager calls this).
  void Advance(double delta);
  // Jumps to the end value of the last loop (of the loop in progress when endless) and fires
  // OnStepComplete and OnComplete; auto-kill then applies. A tween not yet started starts first.
  // Inside a sequence it also takes the tween out of the sequence (it is killed).
  void Complete();
  // With `complete`, Complete() first. Fires OnKill (once). Safe twice.
  void Kill(bool complete);
  // Killed without OnKill (a tween whose callback threw, say).
  void KillSilently() { KillInternal(false); }
  // Kills the tween silently when its guard has expired; answers whether it did.
  bool DropIfGuardExpired();
  // Both ignored, with a warning, for a tween inside a sequence: the sequence drives it.
  void Pause();
  void Play();

  // Appends this tween, and the tweens inside it on `key`, to `out`.
  virtual void CollectByTarget(const void* key, std::vector<std::shared_ptr<TweenBase>>& out);

 protected:
  struct LoopPosition {
    std::int64_t loop = 0;  // index of the loop in progress (of the last one once finished)
    double local = 0.0;     // seconds into the loop's timeline, already turned for yoyo loops
    double progress = 0.0;  // local / loop duration, exactly 0 or 1 at the end points
  };

  // Called once, when the tween starts: read start values here.
  virtual void CaptureStart() {}
  // Shows the tween at `position`. `forward` is false while an enclosing sequence plays back.
  // `renderId` goes to Superseded() after anything that may run game code.
  virtual void RenderAt(const LoopPosition& position, bool forward, unsigned renderId) = 0;
  // Called once when the tween is killed, before OnKill.
  virtual void OnKilled() {}

  // True when the render `renderId` must stop: the tween was killed, or a callback rendered it
  // again (completed it) from inside.
  bool Superseded(unsigned renderId) const { return _killed || _renderId != renderId; }
  bool IsBackwardLoop(std::int64_t loop) const { return _loopType == LoopType::Yoyo && (loop & 1) != 0; }
  static void Fire(std::shared_ptr<const TweenCallback> callback);

 private:
  friend class SequenceTween;

  // Shows the tween at `time` on its own clock (delay included), starting it when the delay is
  // over, and fires the callbacks due. Loop callbacks and OnComplete fire only when `forward`.
  void Render(double time, bool forward);
  void KillInternal(bool fireOnKill);

  Ease _ease = DEFAULT_EASE;
  double _delay = 0.0;
  std::int64_t _loops = 1;  // negative: endless
  LoopType _loopType = LoopType::Restart;
  bool _unscaled = false;
  bool _autoKill = true;
  bool _paused = false;
  bool _killed = false;
  bool _started = false;
  bool _complete = false;
  bool _completing = false;  // inside Complete(): a callback asking again is ignored
  bool _advanced = false;    // has run on the manager's clock (too late to join a sequence)
  double _time = 0.0;        // own clock, delay included; accumulated in double across frames
  std::int64_t _completedLoops = 0;
  unsigned _renderId = 0;

  const void* _target = nullptr;
  std::weak_ptr<const void> _guard;
  bool _guarded = false;

  TweenBase* _parent = nullptr;  // the sequence that owns this tween, if any

  std::shared_ptr<const TweenCallback> _onStart, _onUpdate, _onStepComplete, _onComplete, _onKill;
};

}  // namespace Engine::Tweening
