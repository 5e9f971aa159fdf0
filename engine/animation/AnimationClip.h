// Keyframed bone poses: per bone path, local rotations and positions over time, plus named events
// at clip times. Shared, read-only data once authored; animators and timeline players sample it.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {

struct RotationKey {
  float time = 0;
  Quaternion value{1, 0, 0, 0};
};

struct PositionKey {
  float time = 0;
  Vector3 value{0, 0, 0};
};

// The keys of one bone. The path is relative to the animated object: "" is the object itself,
// "Hips/Spine" a grandchild found by child names.
struct BoneCurve {
  std::string path;
  std::vector<RotationKey> rotations;  // sorted by time
  std::vector<PositionKey> positions;  // sorted by time
};

// A named call at a clip time; listeners receive the whole event, parameters included.
struct AnimationEvent {
  float time = 0;
  std::string name;
  float floatParameter = 0;
  std::string stringParameter;
};

// The sampled local placement of one bone; rotation and position are each present only when the
// clip has keys for them.
struct BonePose {
  std::string path;
  bool hasRotation = false;
  Quaternion rotation{1, 0, 0, 0};
  bool hasPosition = false;
  Vector3 position{0, 0, 0};
};

class AnimationClip {
 public:
  std::string name;
  bool loop = false;
  // Seconds; 0 means "up to the last key or event".
  float length = 0;
  std::vector<BoneCurve> curves;
  std::vector<AnimationEvent> events;

  // Keys may be added in any order; they are kept sorted by time.
  AnimationClip& AddRotationKey(const std::string& path, float time, const Quaternion& rotation);
  AnimationClip& AddPositionKey(const std::string& path, float time, const Vector3& position);
  AnimationClip& AddEvent(float time, std::string eventName);

  // The authored length, or the time of the last key or event when none was given.
  float Length() const;
  // The pose at `time` seconds of clip time, already wrapped or clamped by the caller: before
  // the first key a curve holds its first value, after the last its last one. Rotations slerp
  // the short way round, positions interpolate linearly. Appends one entry per curve to `out`.
  void Sample(float time, std::vector<BonePose>& out) const;
  // The pose of one curve at `time`.
  static BonePose SampleCurve(const BoneCurve& curve, float time);

 private:
  BoneCurve& CurveFor(const std::string& path);
};

}  // namespace Engine
