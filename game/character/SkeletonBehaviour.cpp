/*
 * Gives index-based access to an ordered list of bone handles, with IndexOf as the reverse lookup.
 * Indices are positions in the list, so they hold only until RemoveAt takes out an earlier bone.
 */
#include "game/character/SkeletonBehaviour.h"

#include <cassert>
#include <stdexcept>
#include <string>

namespace Game::Scripts::Behaviours {

Engine::Transform& SkeletonBehaviour::Hips() const {
  Engine::SceneObject* node = hips.Get();
  assert(node && "SkeletonBehaviour has no hips node: author `hips` before using the rig.");
  return node->GetTransform();
}

Engine::Transform& SkeletonBehaviour::operator[](int index) const {
  if (index < 0 || index >= Count())
    throw std::out_of_range("SkeletonBehaviour: bone index " + std::to_string(index) + " outside 0.." +
                            std::to_string(Count() - 1));
  Engine::SceneObject* node = rigBones[static_cast<size_t>(index)].Get();
  // A valid index is not enough: the list holds handles, so the bone's object must also still
  // exist.
  assert(node && "A rig bone was destroyed while its skeleton still lists it.");
  return node->GetTransform();
}

int SkeletonBehaviour::IndexOf(const Engine::Transform& node) const {
  // Compares by identity and skips destroyed bones; if a bone is listed twice, the lower index is
  // returned.
  for (size_t i = 0; i < rigBones.size(); ++i)
    if (const Engine::SceneObject* bone = rigBones[i].Get(); bone && &bone->GetTransform() == &node)
      return static_cast<int>(i);
  return -1;
}

void SkeletonBehaviour::RemoveAt(int index) {
  if (index < 0 || index >= Count())
    throw std::out_of_range("SkeletonBehaviour: bone index " + std::to_string(index) + " outside 0.." +
                            std::to_string(Count() - 1));
  // Later bones move down by one: removing index 2 of 5 turns 3 and 4 into 2 and 3.
  rigBones.erase(rigBones.begin() + index);
}

void SkeletonBehaviour::DrawGizmos(const WireSphere& draw) const {
  if (!gizmos || !draw) return;
  for (const auto& bone : rigBones)
    if (const Engine::SceneObject* node = bone.Get()) draw(node->GetTransform().Position(), GIZMO_RADIUS, color);
}

}  // namespace Game::Scripts::Behaviours
