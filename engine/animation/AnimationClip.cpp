// Sampling keyframed bone curves.
#include "engine/animation/AnimationClip.h"

#include <algorithm>

namespace Engine {

namespace {

// Inserts after any keys with the same time, so keys that share a time stay in the order they were
// added.
template <class Key>
void InsertSorted(std::vector<Key>& keys, Key key) {
  auto at = std::upper_bound(keys.begin(), keys.end(), key.time,
                             [](float t, const Key& k) { return t < k.time; });
  keys.insert(at, key);
}

// Index of the last key at or before `time` and the fraction towards the next one.
template <class Key>
std::pair<size_t, float> Locate(const std::vector<Key>& keys, float time) {
  // The list must not be empty; SampleCurve checks that first. These two returns also ensure that
  // a later key exists for the search below. For keys at 0, 1 and 2, time 1.5 gives index 1 and
  // fraction 0.5.
  if (time <= keys.front().time) return {0, 0.0f};
  if (time >= keys.back().time) return {keys.size() - 1, 0.0f};
  auto next = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const Key& k) { return t < k.time; });
  const size_t i = static_cast<size_t>(next - keys.begin()) - 1;
  const float span = keys[i + 1].time - keys[i].time;
  return {i, span > 0 ? (time - keys[i].time) / span : 0.0f};
}

}  // namespace

// Finds the curve by its path or appends an empty one. The reference is good only until the next
// append to curves, so callers use it at once.
BoneCurve& AnimationClip::CurveFor(const std::string& path) {
  for (auto& c : curves)
    if (c.path == path) return c;
  curves.push_back(BoneCurve{path, {}, {}});
  return curves.back();
}

AnimationClip& AnimationClip::AddRotationKey(const std::string& path, float time, const Quaternion& rotation) {
  // Normalised here because the slerp in SampleCurve expects unit quaternions.
  InsertSorted(CurveFor(path).rotations, RotationKey{time, glm::normalize(rotation)});
  return *this;
}

AnimationClip& AnimationClip::AddPositionKey(const std::string& path, float time, const Vector3& position) {
  InsertSorted(CurveFor(path).positions, PositionKey{time, position});
  return *this;
}

AnimationClip& AnimationClip::AddEvent(float time, std::string eventName) {
  AnimationEvent e;
  e.time = time;
  e.name = std::move(eventName);
  auto at = std::upper_bound(events.begin(), events.end(), time,
                             [](float t, const AnimationEvent& k) { return t < k.time; });
  events.insert(at, std::move(e));
  return *this;
}

// An authored length wins even when keys lie beyond it. Otherwise back() is enough for each curve
// because its keys are sorted, and a clip with no keys or events has length 0.
float AnimationClip::Length() const {
  if (length > 0) return length;
  float last = 0;
  for (const auto& c : curves) {
    if (!c.rotations.empty()) last = std::max(last, c.rotations.back().time);
    if (!c.positions.empty()) last = std::max(last, c.positions.back().time);
  }
  for (const auto& e : events) last = std::max(last, e.time);
  return last;
}

BonePose AnimationClip::SampleCurve(const BoneCurve& curve, float time) {
  BonePose pose;
  pose.path = curve.path;
  if (!curve.rotations.empty()) {
    auto [i, f] = Locate(curve.rotations, time);
    pose.hasRotation = true;
    // The test on f also guards the index: at the last key Locate returns fraction 0, and i + 1
    // would be past the end.
    pose.rotation = f > 0 ? glm::slerp(curve.rotations[i].value, curve.rotations[i + 1].value, f)
                          : curve.rotations[i].value;
  }
  if (!curve.positions.empty()) {
    auto [i, f] = Locate(curve.positions, time);
    pose.hasPosition = true;
    pose.position = f > 0 ? glm::mix(curve.positions[i].value, curve.positions[i + 1].value, f)
                          : curve.positions[i].value;
  }
  return pose;
}

void AnimationClip::Sample(float time, std::vector<BonePose>& out) const {
  for (const auto& c : curves) out.push_back(SampleCurve(c, time));
}

}  // namespace Engine
