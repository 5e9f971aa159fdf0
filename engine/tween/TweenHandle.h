// Checked handles to tweens: they hold a weak reference, so once the tween is killed (or its
// manager is gone) every query answers false/0 and every call does nothing. Copy them freely.
// Setters return the handle, for chaining at creation:
//   Tween::To(getter, setter, end, 0.4f).SetEase(Ease::OutQuint).SetDelay(0.2).OnComplete(f);
#pragma once

#include <cassert>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "engine/tween/TweenBase.h"

namespace Engine::Tweening {

// The calls every handle has; Self is the handle type the setters return.
template <class Self>
class BasicTweenHandle {
 public:
  BasicTweenHandle() = default;

  // Not killed. A handle that never pointed at a tween answers false.
  bool IsActive() const { return Live() != nullptr; }
  explicit operator bool() const { return IsActive(); }
  // Active, started (delay over), not paused and not yet complete.
  bool IsPlaying() const {
    auto t = Live();
    return t && t->IsPlaying();
  }
  bool IsComplete() const {
    auto t = Live();
    return t && t->IsComplete();
  }
  bool IsPaused() const {
    auto t = Live();
    return t && t->IsPaused();
  }
  // Seconds of one loop; 0 once the tween is gone.
  double Duration() const {
    auto t = Live();
    return t ? t->LoopDuration() : 0.0;
  }
  // Seconds on the tween's own clock, delay included; 0 once the tween is gone.
  double Elapsed() const {
    auto t = Live();
    return t ? t->Elapsed() : 0.0;
  }
  long long CompletedLoops() const {
    auto t = Live();
    return t ? static_cast<long long>(t->CompletedLoops()) : 0;
  }

  // --- Control (see TweenBase.h for the exact order of callbacks).
  void Kill(bool complete = false) const {
    if (auto t = Live()) t->Kill(complete);
  }
  void Complete() const {
    if (auto t = Live()) t->Complete();
  }
  Self Pause() const {
    if (auto t = Live()) t->Pause();
    return Self(_tween);
  }
  Self Play() const {
    if (auto t = Live()) t->Play();
    return Self(_tween);
  }

  // --- Settings.
  Self SetEase(Ease ease) const {
    if (auto t = Live()) t->SetEase(ease);
    return Self(_tween);
  }
  Self SetDelay(double seconds) const {
    if (auto t = Live()) t->SetDelay(seconds);
    return Self(_tween);
  }
  // -1 loops forever.
  Self SetLoops(int loops, LoopType type = LoopType::Restart) const {
    if (auto t = Live()) t->SetLoops(loops, type);
    return Self(_tween);
  }
  // true: unscaled time (runs while the game is paused by the time scale).
  Self SetUpdate(bool unscaled) const {
    if (auto t = Live()) t->SetUnscaled(unscaled);
    return Self(_tween);
  }
  Self SetAutoKill(bool autoKill) const {
    if (auto t = Live()) t->SetAutoKill(autoKill);
    return Self(_tween);
  }
  // Groups the tween under `key` (KillAll/CompleteAll). Pass the owner's shared_ptr (or a
  // weak_ptr) as the guard to have the tween dropped, untouched, once the owner is destroyed.
  Self SetTarget(const void* key, std::weak_ptr<const void> guard = {}) const {
    if (auto t = Live()) t->SetTarget(key, std::move(guard));
    return Self(_tween);
  }
  // Explicit start value instead of the one current when the tween starts; applied at the start
  // (after the delay). Numbers convert between arithmetic types; other types must match exactly.
  template <class V>
  Self From(const V& value) const {
    if (auto t = Live()) {
      bool accepted = false;
      if constexpr (std::is_arithmetic_v<V>) {
        accepted = t->SetFromNumber(static_cast<double>(value));
      } else {
        accepted = t->SetFrom(&value, typeid(V));
      }
      assert(accepted && "From() takes a value of the tween's own type (and sequences have none)");
      (void)accepted;
    }
    return Self(_tween);
  }

  // --- Callbacks. Each replaces the previous one of its kind.
  Self OnStart(TweenCallback f) const { return Set(TweenEvent::Start, std::move(f)); }
  Self OnUpdate(TweenCallback f) const { return Set(TweenEvent::Update, std::move(f)); }
  // At the end of every loop.
  Self OnStepComplete(TweenCallback f) const { return Set(TweenEvent::StepComplete, std::move(f)); }
  Self OnComplete(TweenCallback f) const { return Set(TweenEvent::Complete, std::move(f)); }
  // When killed: by Kill, KillAll, or auto-kill after completion. Not for a guard that expired
  // nor for the manager going away.
  Self OnKill(TweenCallback f) const { return Set(TweenEvent::Kill, std::move(f)); }

  // For the engine: the tween, or null once it is killed.
  std::shared_ptr<TweenBase> Live() const {
    auto t = _tween.lock();
    return t && !t->IsKilled() ? t : nullptr;
  }
  const std::weak_ptr<TweenBase>& Weak() const { return _tween; }

 protected:
  explicit BasicTweenHandle(std::weak_ptr<TweenBase> tween) : _tween(std::move(tween)) {}

  std::weak_ptr<TweenBase> _tween;

 private:
  Self Set(TweenEvent event, TweenCallback f) const {
    if (auto t = Live()) t->SetCallback(event, std::move(f));
    return Self(_tween);
  }
};

class TweenHandle : public BasicTweenHandle<TweenHandle> {
 public:
  TweenHandle() = default;
  explicit TweenHandle(std::weak_ptr<TweenBase> tween) : BasicTweenHandle(std::move(tween)) {}
};

}  // namespace Engine::Tweening
