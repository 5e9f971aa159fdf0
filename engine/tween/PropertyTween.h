// A tween of one value reached through a getter and a setter: the start is read when the tween
// starts (or given with From), the value written on every render. Interp says how values move
// between start and end (Interpolation.h).
#pragma once

#include <cassert>
#include <functional>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "engine/tween/Interpolation.h"
#include "engine/tween/TweenBase.h"

namespace Engine::Tweening {

template <class T, class Interp = Interpolation<T>>
class PropertyTween final : public TweenBase {
 public:
  // `duration` must be a finite number of seconds >= 0; the manager checks it.
  PropertyTween(std::function<T()> getter, std::function<void(T)> setter, T end, double duration)
      : _getter(std::move(getter)), _setter(std::move(setter)), _end(end), _duration(duration) {
    assert(_getter && _setter && "A value tween needs both a getter and a setter");
  }

  bool SetFrom(const void* value, const std::type_info& type) override {
    if (type != typeid(T)) return false;
    _start = *static_cast<const T*>(value);
    _hasFrom = true;
    return true;
  }

  bool SetFromNumber(double value) override {
    if constexpr (std::is_same_v<T, int>) {
      _start = Interpolation<int>::RoundHalfToEven(value);
    } else if constexpr (std::is_arithmetic_v<T>) {
      _start = static_cast<T>(value);
    } else {
      return false;
    }
    _hasFrom = true;
    return true;
  }

  double LoopDuration() const override { return _duration; }
  const T& StartValue() const { return _start; }
  const T& EndValue() const { return _end; }

 protected:
  void CaptureStart() override {
    if (!_hasFrom) _start = _getter();
  }

  void RenderAt(const LoopPosition& position, bool, unsigned) override {
    // The end points are written as given, not interpolated: a finished tween sits exactly on
    // its end value (and a yoyo that ends backward exactly on its start value).
    if (position.progress >= 1.0) {
      _setter(_end);
    } else if (position.progress <= 0.0) {
      _setter(_start);
    } else {
      _setter(Interp::At(_start, _end, EvaluateEase(GetEase(), position.progress)));
    }
  }

 private:
  std::function<T()> _getter;
  std::function<void(T)> _setter;
  T _start{};
  T _end;
  double _duration;
  bool _hasFrom = false;
};

}  // namespace Engine::Tweening
