// Running the tweens of a World: creation, the frame advance, and killing by target.
#include "engine/tween/TweenManager.h"

#include <cassert>
#include <cmath>
#include <exception>
#include <string>

#include "engine/core/Log.h"

namespace Engine::Tweening {

namespace {

float& Component(Vector3& v, Axis axis) {
  switch (axis) {
    case Axis::X: return v.x;
    case Axis::Y: return v.y;
    case Axis::Z: return v.z;
  }
  return v.x;
}

}  // namespace

TweenManager::~TweenManager() {
  // Move the tweens out first: destroying their callbacks may run game code that calls back in
  // (a captured object whose destructor kills its tweens), and it must find a consistent manager.
  auto tweens = std::move(_tweens);
  _tweens.clear();
  tweens.clear();
}

double TweenManager::CheckedDuration(float duration) {
  if (duration >= 0.0f && std::isfinite(duration)) return static_cast<double>(duration);
  Log::Warning("Tween: a duration must be a finite number of seconds >= 0; using 0");
  return 0.0;
}

TweenHandle TweenManager::ToEulerShortest(std::function<Vector3()> getter,
                                          std::function<void(Vector3)> setter, Vector3 endEuler,
                                          float duration) {
  return Add(std::make_shared<PropertyTween<Vector3, EulerShortestInterpolation>>(
      std::move(getter), std::move(setter), endEuler, CheckedDuration(duration)));
}

TweenHandle TweenManager::ToAlpha(std::function<Color()> getter, std::function<void(Color)> setter,
                                  float endAlpha, float duration) {
  assert(getter && setter && "ToAlpha needs both a getter and a setter");
  auto readAlpha = [getter] { return getter().a; };
  auto writeAlpha = [getter, setter](float alpha) {
    Color c = getter();
    c.a = alpha;
    setter(c);
  };
  return To<float>(readAlpha, writeAlpha, endAlpha, duration);
}

TweenHandle TweenManager::ToAxis(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                                 Axis axis, float end, float duration) {
  assert(getter && setter && "ToAxis needs both a getter and a setter");
  auto read = [getter, axis] {
    Vector3 v = getter();
    return Component(v, axis);
  };
  auto write = [getter, setter, axis](float value) {
    Vector3 v = getter();
    Component(v, axis) = value;
    setter(v);
  };
  return To<float>(read, write, end, duration);
}

SequenceHandle TweenManager::Sequence() {
  auto sequence = std::make_shared<SequenceTween>();
  _tweens.push_back(sequence);
  return SequenceHandle(std::weak_ptr<TweenBase>(sequence));
}

TweenHandle TweenManager::Add(std::shared_ptr<TweenBase> tween) {
  assert(tween && "TweenManager::Add needs a tween");
  TweenHandle handle{std::weak_ptr<TweenBase>(tween)};
  _tweens.push_back(std::move(tween));
  return handle;
}

void TweenManager::Advance(double scaledDelta, double unscaledDelta) {
  assert(!_advancing && "TweenManager::Advance was called from inside a tween callback");
  assert(scaledDelta >= 0.0 && unscaledDelta >= 0.0 && "Tween deltas are seconds >= 0");
  struct Flag {
    bool& value;
    ~Flag() { value = false; }
  } advancing{_advancing};
  _advancing = true;

  // Only the tweens that existed before this call; the list may grow while we walk it.
  const std::size_t count = _tweens.size();
  for (std::size_t i = 0; i < count; ++i) {
    const std::shared_ptr<TweenBase> tween = _tweens[i];  // keeps it alive through its callbacks
    if (tween->IsKilled() || tween->IsNested()) continue;
    try {
      tween->Advance(tween->IsUnscaled() ? unscaledDelta : scaledDelta);
    } catch (const std::exception& e) {
      Log::Error(std::string("Tween: a callback threw (") + e.what() + "); the tween was killed");
      tween->KillSilently();
    } catch (...) {
      Log::Error("Tween: a callback threw; the tween was killed");
      tween->KillSilently();
    }
  }

  // Drop the killed tweens and the ones now owned by a sequence. They are destroyed only after
  // the list is consistent again: their callbacks' captures may call back into the manager.
  std::vector<std::shared_ptr<TweenBase>> dropped;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < _tweens.size(); ++i) {
    if (_tweens[i]->IsKilled() || _tweens[i]->IsNested()) dropped.push_back(std::move(_tweens[i]));
    else if (kept != i) _tweens[kept++] = std::move(_tweens[i]);
    else ++kept;
  }
  _tweens.resize(kept);
  _advancing = false;
  dropped.clear();
}

int TweenManager::KillAll(const void* target, bool complete) {
  if (!target) return 0;
  std::vector<std::shared_ptr<TweenBase>> found;
  const std::size_t count = _tweens.size();
  for (std::size_t i = 0; i < count; ++i) {
    const auto& tween = _tweens[i];
    if (!tween->IsKilled() && !tween->IsNested()) tween->CollectByTarget(target, found);
  }
  return KillFound(found, complete);
}

int TweenManager::KillAll(bool complete) {
  std::vector<std::shared_ptr<TweenBase>> found;
  for (const auto& tween : _tweens)
    if (!tween->IsKilled() && !tween->IsNested()) found.push_back(tween);
  return KillFound(found, complete);
}

int TweenManager::KillFound(const std::vector<std::shared_ptr<TweenBase>>& found, bool complete) {
  int killed = 0;
  for (const auto& tween : found) {
    // Gone with its sequence, killed by a callback of an earlier one, or its owner is gone.
    if (tween->IsKilled() || tween->DropIfGuardExpired()) continue;
    tween->Kill(complete);
    ++killed;
  }
  return killed;
}

std::size_t TweenManager::ActiveCount() const {
  std::size_t n = 0;
  for (const auto& tween : _tweens)
    if (!tween->IsKilled() && !tween->IsNested()) ++n;
  return n;
}

}  // namespace Engine::Tweening
