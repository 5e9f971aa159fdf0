// Makes a physical rig follow an animated rig of the same layout bone by bone, and lets single
// body parts go limp while the rest keeps following.
#pragma once

#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "game/character/BipedalRagdollBehaviour.h"
#include "game/character/HumanBodyPart.h"
#include "game/character/SkeletonBehaviour.h"

namespace Game::Scripts::Behaviours {

class AnimatedRagdollBehaviour : public Engine::Component {
 public:
  // The part tables are built (a few physics steps after the first frame).
  Engine::Event<> Ready;

  // Authored.
  Engine::Handle<SkeletonBehaviour> source;  // the animated rig
  Engine::Handle<SkeletonBehaviour> target;  // the physical rig that follows it
  Engine::Handle<BipedalRagdollBehaviour> ragdoll;  // the physical rig's switch

  BipedalRagdollBehaviour* BipedalRagdoll() const { return ragdoll.Get(); }
  bool IsReady() const { return _ready; }
  // Invalid for a node that belongs to no extracted part.
  Enums::HumanBodyPart BoneToBodyPart(const Engine::Transform& bone) const;
  // Stops copying the part's bones and lets them go limp; the torso takes the whole rig with it.
  // Serves the six extracted parts once Ready; before that, or for a fore part, it logs a
  // warning and does nothing.
  void Ragdoll(Enums::HumanBodyPart part);
  // Rig indices still copied from `source`.
  const std::vector<int>& AnimatedBoneIds() const { return _animatedBoneIds; }

 protected:
  void OnEnable() override;
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  struct NodePart {
    Engine::Handle<Engine::SceneObject> node;
    Enums::HumanBodyPart part;
  };

  Engine::Routine BuildPartTables();
  void ExtractPart(Enums::HumanBodyPart part, Engine::Transform* root);

  bool _ready = false;
  std::vector<int> _animatedBoneIds;
  std::map<Enums::HumanBodyPart, std::vector<int>> _partBoneIds;
  std::map<const Engine::Transform*, NodePart> _boneBodyPart;
};

}  // namespace Game::Scripts::Behaviours
