// Finds the bones a clip names (paths relative to an animated object) and writes poses to them.
// Bones are kept through handles and found again when destroyed or moved out of the hierarchy
// (a ragdoll's hips detached from the rig are no longer animated). Each bone's local placement
// at the time it was first bound is its rest pose: what a blend uses for a bone that only one
// side of the blend animates.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace Engine {

class SceneObject;
class Transform;

class BoneBinder {
 public:
  struct Rest {
    Quaternion rotation{1, 0, 0, 0};
    Vector3 position{0, 0, 0};
  };

  // The bone at `path` below `root` ("" is the root itself), or nullptr when it is missing (logged
  // once per path).
  Transform* Resolve(SceneObject& root, const std::string& path);
  // The rest pose of the bone at `path`; identity/zero when it is missing.
  Rest RestPose(SceneObject& root, const std::string& path);
  // Writes the rotation and position each pose has to its bone's local placement.
  void Apply(SceneObject& root, const std::vector<BonePose>& poses);
  // Forgets every binding and rest pose.
  void Clear() { _bones.clear(); }

 private:
  struct Binding {
    Handle<SceneObject> bone;
    Rest rest;
    bool everBound = false;
    bool missingLogged = false;
  };
  Binding& Bind(SceneObject& root, const std::string& path);

  std::unordered_map<std::string, Binding> _bones;
};

}  // namespace Engine
