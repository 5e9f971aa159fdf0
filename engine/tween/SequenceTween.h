// A timeline of tweens, intervals and callbacks played as one tween: it has its own delay, loops,
// ease (Linear by default, warping the whole timeline) and callbacks.
//
// Layout (fixed once the sequence starts; build it in the frame it is created):
//   Append(t)          t starts at the current end
//   Join(t)            t starts with the last item added by Append, Join, Insert, AppendInterval
//                      or AppendCallback
//   Insert(at, t)      t starts at `at` seconds
//   AppendInterval(s)  s seconds of nothing at the end
//   PrependInterval(s) s seconds of nothing at the start: everything moves later by s
//   AppendCallback(f)  f fires when the playhead reaches the current end
// A tween's own delay and loops count as part of its length. An endless tween plays one loop.
//
// Playback: tweens inside start (read their start values) when the playhead first reaches them
// and are then driven by the sequence; their own time mode, pause and auto-kill do not apply.
// Playing forward they fire their callbacks as usual, again in every forward pass of a looping
// sequence (OnStart only once). Playing back (the odd loops of a Yoyo sequence) they only move
// and fire OnUpdate. A callback fires whenever the playhead passes or lands on its time, in either
// direction; at each loop start of a Restart sequence everything is rewound, so callbacks fire
// once per loop. Killing the sequence kills what is inside it, silently; a tween inside that is
// killed on its own (or whose guard expires) leaves the timeline and the rest plays on.
#pragma once

#include <memory>
#include <vector>

#include "engine/tween/TweenBase.h"

namespace Engine::Tweening {

class SequenceTween final : public TweenBase {
 public:
  SequenceTween();

  // Each answers false, with a warning, for a tween that is no longer active. Adding a tween
  // that is already in a sequence or has started playing, or adding to a sequence that has
  // started, is a caller error (asserted).
  bool Append(const std::shared_ptr<TweenBase>& tween);
  bool Join(const std::shared_ptr<TweenBase>& tween);
  bool Insert(double at, const std::shared_ptr<TweenBase>& tween);
  void AppendInterval(double seconds);
  void PrependInterval(double seconds);
  void AppendCallback(TweenCallback callback);

  double LoopDuration() const override { return _length; }
  void CollectByTarget(const void* key, std::vector<std::shared_ptr<TweenBase>>& out) override;

 protected:
  void RenderAt(const LoopPosition& position, bool forward, unsigned renderId) override;
  void OnKilled() override;

 private:
  struct Item {
    double at = 0.0;
    double length = 0.0;                  // the tween's full length, fixed when it was added
    std::shared_ptr<TweenBase> tween;     // a tween, or
    std::shared_ptr<const TweenCallback> callback;  // a callback
  };

  bool CanAdd(const std::shared_ptr<TweenBase>& tween);
  void Place(double at, const std::shared_ptr<TweenBase>& tween);
  // Moves the playhead from `from` to `to` inside one loop. `inclusive`: items exactly at `from`
  // count as reached (the playhead has just arrived there). `markers`: fire callbacks.
  // False when the render was superseded.
  bool Sweep(double from, double to, bool inclusive, bool markers, unsigned renderId);
  double LoopStartPoint(std::int64_t loop) const { return IsBackwardLoop(loop) ? _length : 0.0; }
  double LoopEndPoint(std::int64_t loop) const { return IsBackwardLoop(loop) ? 0.0 : _length; }

  std::vector<Item> _items;       // in the order they were added
  std::vector<std::size_t> _order;  // indices of _items by start time, ties in adding order
  double _length = 0.0;
  double _lastAt = 0.0;           // where Join puts the next tween
  bool _begun = false;            // the playhead has been placed
  bool _inclusive = true;         // the playhead has just been placed at a loop start
  std::int64_t _playLoop = 0;     // where the playhead is
  double _playLocal = 0.0;
  // Callbacks at the playhead's time still to fire when a callback there started a render of
  // its own (completing the sequence, say): that render fires them instead.
  std::vector<std::size_t> _unfiredAtPlayhead;
};

}  // namespace Engine::Tweening
