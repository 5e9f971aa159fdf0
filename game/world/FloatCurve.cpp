/*
 * Keeps the keys sorted on insertion, so that Evaluate can find the two neighbours of a time by
 * binary search.
 */
#include "game/world/FloatCurve.h"

#include <algorithm>

namespace Game::Scripts::Behaviours {

FloatCurve::FloatCurve(std::vector<FloatCurveKey> keys) {
  for (const auto& key : keys) AddKey(key.time, key.value);
}

FloatCurve FloatCurve::Linear(float start, float end) { return FloatCurve({{0.0f, start}, {1.0f, end}}); }

void FloatCurve::AddKey(float time, float value) {
  // A key at an already used time goes after the existing ones, so equal times keep their order of
  // adding.
  auto at = std::upper_bound(_keys.begin(), _keys.end(), time,
                             [](float t, const FloatCurveKey& key) { return t < key.time; });
  _keys.insert(at, {time, value});
}

float FloatCurve::Evaluate(float time) const {
  if (_keys.empty()) return 0.0f;
  if (time <= _keys.front().time) return _keys.front().value;
  if (time >= _keys.back().time) return _keys.back().value;
  // The two checks above leave a time strictly inside the range, so `next` has a key before it and
  // is never end(). With keys (0, 2) and (1, 4), time 0.25 gives 2.5.
  auto next = std::upper_bound(_keys.begin(), _keys.end(), time,
                               [](float t, const FloatCurveKey& key) { return t < key.time; });
  const FloatCurveKey& b = *next;
  const FloatCurveKey& a = *(next - 1);
  const float span = b.time - a.time;
  if (span <= 0.0f) return b.value;
  return a.value + (b.value - a.value) * ((time - a.time) / span);
}

}  // namespace Game::Scripts::Behaviours
