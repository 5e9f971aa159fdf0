// Sequences: the layout of their items and the playhead that moves through them, loop by loop.
#include "engine/tween/SequenceTween.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numeric>
#include <utility>

#include "engine/core/Log.h"

namespace Engine::Tweening {

namespace {

bool ValidSeconds(double seconds) { return seconds >= 0.0 && std::isfinite(seconds); }

}  // namespace

SequenceTween::SequenceTween() { SetEase(Ease::Linear); }

bool SequenceTween::CanAdd(const std::shared_ptr<TweenBase>& tween) {
  assert(!_advanced && !_started &&
         "Build the sequence in the frame it is created: it has already started playing");
  if (!tween || tween->_killed) {
    Log::Warning("Tween: a tween that is no longer active was not added to the sequence");
    return false;
  }
  assert(tween.get() != this && "A sequence cannot contain itself");
  assert(!tween->_parent && "This tween is already inside a sequence");
  assert(!tween->_advanced &&
         "Add a tween to a sequence in the frame it is created, before it starts playing");
  for ([[maybe_unused]] TweenBase* outer = _parent; outer; outer = outer->_parent)
    assert(outer != tween.get() && "A sequence cannot contain a sequence it is inside of");
  if (tween->_loops < 0) {
    Log::Warning("Tween: an endless tween inside a sequence plays one loop");
    tween->_loops = 1;
  }
  return true;
}

void SequenceTween::Place(double at, const std::shared_ptr<TweenBase>& tween) {
  tween->_parent = this;
  Item item;
  item.at = at;
  item.length = tween->FullDuration();
  item.tween = tween;
  _items.push_back(std::move(item));
  _length = std::max(_length, at + _items.back().length);
  _lastAt = at;
}

bool SequenceTween::Append(const std::shared_ptr<TweenBase>& tween) {
  if (!CanAdd(tween)) return false;
  Place(_length, tween);
  return true;
}

bool SequenceTween::Join(const std::shared_ptr<TweenBase>& tween) {
  if (!CanAdd(tween)) return false;
  Place(_lastAt, tween);
  return true;
}

bool SequenceTween::Insert(double at, const std::shared_ptr<TweenBase>& tween) {
  if (!CanAdd(tween)) return false;
  if (!ValidSeconds(at)) {
    Log::Warning("Tween: Insert needs a time >= 0 in seconds; inserting at 0");
    at = 0.0;
  }
  Place(at, tween);
  return true;
}

void SequenceTween::AppendInterval(double seconds) {
  assert(!_advanced && !_started &&
         "Build the sequence in the frame it is created: it has already started playing");
  if (!ValidSeconds(seconds)) {
    Log::Warning("Tween: AppendInterval needs a finite number of seconds >= 0; ignored");
    return;
  }
  _lastAt = _length;
  _length += seconds;
}

void SequenceTween::PrependInterval(double seconds) {
  assert(!_advanced && !_started &&
         "Build the sequence in the frame it is created: it has already started playing");
  if (!ValidSeconds(seconds)) {
    Log::Warning("Tween: PrependInterval needs a finite number of seconds >= 0; ignored");
    return;
  }
  for (auto& item : _items) item.at += seconds;
  _lastAt += seconds;
  _length += seconds;
}

void SequenceTween::AppendCallback(TweenCallback callback) {
  assert(!_advanced && !_started &&
         "Build the sequence in the frame it is created: it has already started playing");
  Item item;
  item.at = _length;
  if (callback) item.callback = std::make_shared<const TweenCallback>(std::move(callback));
  else item.callback = std::make_shared<const TweenCallback>([] {});
  _items.push_back(std::move(item));
  _lastAt = _length;
}

void SequenceTween::CollectByTarget(const void* key, std::vector<std::shared_ptr<TweenBase>>& out) {
  TweenBase::CollectByTarget(key, out);
  for (const auto& item : _items)
    if (item.tween && !item.tween->_killed) item.tween->CollectByTarget(key, out);
}

void SequenceTween::OnKilled() {
  for (const auto& item : _items)
    if (item.tween) item.tween->KillInternal(false);
}

void SequenceTween::RenderAt(const LoopPosition& position, bool, unsigned renderId) {
  if (!_begun) {
    _begun = true;
    _order.resize(_items.size());
    std::iota(_order.begin(), _order.end(), std::size_t{0});
    std::stable_sort(_order.begin(), _order.end(),
                     [this](std::size_t a, std::size_t b) { return _items[a].at < _items[b].at; });
    _playLoop = 0;
    _playLocal = LoopStartPoint(0);
    _inclusive = true;
  }

  // The sequence's ease warps the whole timeline.
  double local = position.local;
  if (GetEase() != Ease::Linear && _length > 0.0)
    local = std::clamp(EvaluateEase(GetEase(), position.progress) * _length, 0.0, _length);

  // Loop boundaries crossed since the last render: play each loop out, then move to the start of
  // the next (a Restart loop rewinds everything; a Yoyo loop turns round where it is). A render
  // can also go back across loops, when an enclosing sequence plays back.
  const bool wrapsInclusive = GetLoopType() == LoopType::Restart || _length <= 0.0;
  while (_playLoop != position.loop) {
    const bool ahead = _playLoop < position.loop;
    const double exit = ahead ? LoopEndPoint(_playLoop) : LoopStartPoint(_playLoop);
    if (!Sweep(_playLocal, exit, _inclusive, true, renderId)) return;
    _playLoop += ahead ? 1 : -1;
    const double entry = ahead ? LoopStartPoint(_playLoop) : LoopEndPoint(_playLoop);
    _playLocal = entry;
    _inclusive = wrapsInclusive;
    if (entry != exit && !Sweep(exit, entry, false, false, renderId)) return;
  }
  if (!Sweep(_playLocal, local, _inclusive, true, renderId)) return;
  _playLocal = local;
  _inclusive = false;
}

bool SequenceTween::Sweep(double from, double to, bool inclusive, bool markers, unsigned renderId) {
  // Forward: items in start order, so later items win where they overlap and each tween reads
  // its start value after the ones before it have finished. Back: the reverse.
  const bool forward = to >= from;
  const std::size_t count = _order.size();
  const auto indexAt = [&](std::size_t k) { return _order[forward ? k : count - 1 - k]; };
  // Callbacks at `from` that a render superseded by one of their neighbours did not reach.
  const std::vector<std::size_t> unfired = std::exchange(_unfiredAtPlayhead, {});
  for (std::size_t k = 0; k < count; ++k) {
    const std::size_t index = indexAt(k);
    const Item& item = _items[index];
    if (item.callback) {
      if (!markers) continue;
      const bool leaves = forward ? item.at > from : item.at < from;
      const bool reached = item.at == from &&
                           (inclusive || std::find(unfired.begin(), unfired.end(), index) != unfired.end());
      const bool due = (leaves || reached) && (forward ? item.at <= to : item.at >= to);
      if (!due) continue;
      // Mark the playhead first: if the callback completes the sequence, the render it starts
      // goes on from here instead of firing this callback again, and still fires the callbacks
      // at this same time that come after it (the order keeps them together).
      _playLocal = item.at;
      _inclusive = false;
      for (std::size_t next = k + 1; next < count && _items[indexAt(next)].at == item.at; ++next)
        if (_items[indexAt(next)].callback) _unfiredAtPlayhead.push_back(indexAt(next));
      Fire(item.callback);
      if (Superseded(renderId)) return false;
      _unfiredAtPlayhead.clear();  // this sweep goes on to them itself
      continue;
    }
    const std::shared_ptr<TweenBase> tween = item.tween;  // a callback may kill it
    if (tween->_killed) continue;
    const double time = std::clamp(to - item.at, 0.0, item.length);
    if (tween->_started) {
      if (tween->_time == time) continue;  // unchanged: do not write over later items
    } else if (!forward || to < item.at) {
      continue;  // not reached yet
    }
    tween->Render(time, forward);
    if (Superseded(renderId)) return false;
  }
  return true;
}

}  // namespace Engine::Tweening
