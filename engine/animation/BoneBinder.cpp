// Bone lookup and pose writing for animated objects.
#include "engine/animation/BoneBinder.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace Engine {

BoneBinder::Binding& BoneBinder::Bind(SceneObject& root, const std::string& path) {
  // Indexing creates the entry on first use, so a path without a bone also has a place to remember
  // that its warning was logged.
  Binding& b = _bones[path];
  SceneObject* bone = b.bone.Get();
  // Only membership of the hierarchy is tested, not the path: a bone reparented elsewhere below
  // the root keeps its binding.
  if (bone && !bone->IsDestroyed() && bone->GetTransform().IsChildOf(root.GetTransform())) return b;
  // First use, or the bound bone is gone or was moved away: look again.
  b.bone.Reset();
  Transform* found = path.empty() ? &root.GetTransform() : root.GetTransform().Find(path);
  if (found && !found->Owner().IsDestroyed()) {
    b.bone = Handle<SceneObject>(&found->Owner());
    // The rest pose is taken on the first successful bind only. By a later rebind the bone may
    // already have been animated, and its placement would no longer be a rest pose.
    if (!b.everBound) b.rest = Rest{found->LocalRotation(), found->LocalPosition()};
    b.everBound = true;
    // Finding the bone rearms the warning, so losing it again is logged again.
    b.missingLogged = false;
  } else if (!b.missingLogged) {
    b.missingLogged = true;
    Log::Warning("Animation: no bone at path '" + path + "' below '" + root.Name() + "'; its keys are ignored",
                 &root);
  }
  return b;
}

Transform* BoneBinder::Resolve(SceneObject& root, const std::string& path) {
  SceneObject* bone = Bind(root, path).bone.Get();
  return bone ? &bone->GetTransform() : nullptr;
}

BoneBinder::Rest BoneBinder::RestPose(SceneObject& root, const std::string& path) { return Bind(root, path).rest; }

void BoneBinder::Apply(SceneObject& root, const std::vector<BonePose>& poses) {
  for (const BonePose& pose : poses) {
    // Skipped before the lookup, so a pose with nothing to write cannot cause a missing-bone
    // warning.
    if (!pose.hasRotation && !pose.hasPosition) continue;
    Transform* bone = Resolve(root, pose.path);
    if (!bone) continue;
    if (pose.hasRotation) bone->SetLocalRotation(pose.rotation);
    if (pose.hasPosition) bone->SetLocalPosition(pose.position);
  }
}

}  // namespace Engine
