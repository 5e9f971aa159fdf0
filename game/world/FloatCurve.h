// A curve from float to float given by keys, read between keys along straight lines and held
// flat before the first key and after the last: the authored shape of a tuning value over a range.
#pragma once

#include <vector>

namespace Game::Scripts::Behaviours {

struct FloatCurveKey {
  float time = 0;
  float value = 0;
};

class FloatCurve {
 public:
  FloatCurve() = default;
  explicit FloatCurve(std::vector<FloatCurveKey> keys);
  // A straight line from (0, start) to (1, end).
  static FloatCurve Linear(float start, float end);

  // Keys may come in any order; they are kept sorted by time.
  void AddKey(float time, float value);
  const std::vector<FloatCurveKey>& Keys() const { return _keys; }
  // 0 without keys.
  float Evaluate(float time) const;

 private:
  std::vector<FloatCurveKey> _keys;
};

}  // namespace Game::Scripts::Behaviours
