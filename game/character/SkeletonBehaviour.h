// The bone list of one rig in rig order, with its hips node. Other components address bones by
// their index here (AnimatedRagdollBehaviour copies poses between two rigs of the same layout).
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"

namespace Game::Scripts::Behaviours {

class SkeletonBehaviour : public Engine::Component {
 public:
  static constexpr float GIZMO_RADIUS = 0.02f;
  using BoneList = std::vector<Engine::Handle<Engine::SceneObject>>;

  // Authored.
  Engine::Handle<Engine::SceneObject> hips;
  BoneList rigBones;
  bool gizmos = false;
  Engine::Color color{1, 0, 0, 1};

  int Count() const { return static_cast<int>(rigBones.size()); }
  Engine::Transform& Hips() const;
  // An index outside the list throws std::out_of_range.
  Engine::Transform& operator[](int index) const;
  // -1 for a node that is not a bone of this rig.
  int IndexOf(const Engine::Transform& node) const;
  // An index outside the list throws std::out_of_range.
  void RemoveAt(int index);

  BoneList::const_iterator begin() const { return rigBones.begin(); }
  BoneList::const_iterator end() const { return rigBones.end(); }

  // The debug view: one wire sphere per rig bone, only while `gizmos` is set.
  using WireSphere = std::function<void(const Engine::Vector3& centre, float radius, const Engine::Color& color)>;
  void DrawGizmos(const WireSphere& draw) const;
};

}  // namespace Game::Scripts::Behaviours
