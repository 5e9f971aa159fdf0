// Handle to a sequence: the calls of every tween handle plus the ones that lay out the timeline
// (see SequenceTween.h for what each does). Converts to a TweenHandle, so sequences nest.
#pragma once

#include <memory>

#include "engine/tween/SequenceTween.h"
#include "engine/tween/TweenHandle.h"

namespace Engine::Tweening {

class SequenceHandle : public BasicTweenHandle<SequenceHandle> {
 public:
  SequenceHandle() = default;
  explicit SequenceHandle(std::weak_ptr<TweenBase> tween) : BasicTweenHandle(std::move(tween)) {}

  operator TweenHandle() const { return TweenHandle(_tween); }

  template <class H>
  SequenceHandle Append(const BasicTweenHandle<H>& tween) const {
    if (auto s = Sequence()) s->Append(tween.Live());
    return *this;
  }
  template <class H>
  SequenceHandle Join(const BasicTweenHandle<H>& tween) const {
    if (auto s = Sequence()) s->Join(tween.Live());
    return *this;
  }
  template <class H>
  SequenceHandle Insert(double at, const BasicTweenHandle<H>& tween) const {
    if (auto s = Sequence()) s->Insert(at, tween.Live());
    return *this;
  }
  SequenceHandle AppendInterval(double seconds) const {
    if (auto s = Sequence()) s->AppendInterval(seconds);
    return *this;
  }
  SequenceHandle PrependInterval(double seconds) const {
    if (auto s = Sequence()) s->PrependInterval(seconds);
    return *this;
  }
  SequenceHandle AppendCallback(TweenCallback callback) const {
    if (auto s = Sequence()) s->AppendCallback(std::move(callback));
    return *this;
  }

 private:
  std::shared_ptr<SequenceTween> Sequence() const {
    return std::dynamic_pointer_cast<SequenceTween>(Live());
  }
};

}  // namespace Engine::Tweening
