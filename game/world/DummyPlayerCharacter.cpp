/*
 * Replays a recorded flight and then hands the body to physics. SetReplayList should come before
 * Launch, which reads the first two samples to prepare the drawing. After that two clocks run side
 * by side: OnFrame advances the pose on the timeline, and OnPhysicsStep moves the root through the
 * samples by _vector3Index. Both the first ground contact of one of its own bones and an exhausted
 * grace period lead to Land, which frees the ragdoll and raises ReplayFinished.
 */
#include "game/world/DummyPlayerCharacter.h"

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/graphics/DrawnLead.h"
#include "game/character/BoneHitDetectorBehaviour.h"
#include "game/world/BreakableObstacleBehaviour.h"
#include "game/world/Tags.h"

namespace Game::Scripts::Behaviours {

using Enums::HumanBodyPart;

void DummyPlayerCharacter::SetReplayList(const std::vector<Engine::Vector3>& positions,
                                         const std::vector<Engine::Quaternion>& rotations) {
  _positionList = positions;
  _rotationList = rotations;
}

void DummyPlayerCharacter::Initialize() {
  Owner().SetActive(false);
  if (auto* helmet = helmetAssigningController.Get()) helmet->Initialize();
}

void DummyPlayerCharacter::Launch() {
  _grounded = false;
  _playing = true;
  _vector3Index = 0;
  _stepsPastPath = 0;
  if (!_registered) {
    Engine::Handle<DummyPlayerCharacter> self(this);
    _boneHit = Engine::ScopedSubscription::To(BoneHitDetectorBehaviour::BoneHit, [self](Engine::Transform& bone, const Engine::ContactInfo& hit) {
      if (auto* dummy = self.Get()) dummy->OnBoneHit(bone, hit);
    });
    _registered = true;
  }
  // A progress of 0.25 on a timeline of 4 seconds starts the pose at second 1.
  if (auto* timeline = director.Get()) timeline->SetTime(timeline->Duration() * clampedProgress);
  if (auto* meshes = skinnedMeshToggler.Get()) {
    meshes->Toggle(HumanBodyPart::LeftArm, true);
    meshes->Toggle(HumanBodyPart::RightArm, true);
    meshes->Toggle(HumanBodyPart::LeftLeg, true);
    meshes->Toggle(HumanBodyPart::RightLeg, true);
  }
  LeadTheDrawing();
  Owner().SetActive(true);
  if (auto* rig = ragdoll.Get()) {
    rig->Toggle(false);
    rig->Collect();
  }
}

void DummyPlayerCharacter::LeadTheDrawing() {
  auto* lead = Owner().GetComponent<Engine::DrawnLead>();
  if (!lead) lead = &Owner().AddComponent<Engine::DrawnLead>();
  // One step of movement is the difference of two samples, so a shorter path leaves the lead
  // unarmed.
  lead->armed = _positionList.size() >= 2 && _rotationList.size() >= 2;
  if (!lead->armed) return;
  // The path carried on before its first sample as it leaves it.
  const Engine::Vector3 step = _positionList[1] - _positionList[0];
  const Engine::Quaternion turn = glm::normalize(_rotationList[1] * glm::inverse(_rotationList[0]));
  const Engine::Quaternion back = glm::inverse(turn);
  const Engine::Transform* parent = GetTransform().Parent();
  // Placements are handed over relative to the parent; without one the world pose is already the
  // local pose.
  const auto local = [parent](const Engine::Vector3& p, const Engine::Quaternion& r) {
    if (!parent) return Engine::DrawnLead::Placement{p, r};
    return Engine::DrawnLead::Placement{parent->InverseTransformPoint(p),
                                        glm::normalize(glm::inverse(parent->Rotation()) * r)};
  };
  // With first samples at (0, 10, 0) and (0, 10.5, 0.2) the step is (0, 0.5, 0.2), which gives (0,
  // 9.5, -0.2) one step before and (0, 9, -0.4) two steps before. The rotation is wound back in
  // the same way, once and twice.
  lead->oneStepBefore = local(_positionList[0] - step, glm::normalize(back * _rotationList[0]));
  lead->twoStepsBefore = local(_positionList[0] - 2.0f * step, glm::normalize(back * back * _rotationList[0]));
  lead->appearedAfterStep = Owner().GetWorld().TimeData().physicsStepCount;
}

void DummyPlayerCharacter::OnFrame() {
  if (!_playing) return;
  if (auto* timeline = director.Get()) {
    timeline->SetTime(timeline->GetTime() + Engine::Time::DeltaTime());
    timeline->Evaluate();
  }
}

void DummyPlayerCharacter::OnPhysicsStep() {
  if (_vector3Index >= static_cast<int>(_positionList.size())) {
    // Counted in steps, not seconds, so a slowed replay gets the same grace.
    if (!_playing || _grounded || ++_stepsPastPath <= landingGraceSteps) return;
    Engine::Log::Warning("Replay of level " + (levelName.empty() ? std::string("?") : levelName) + ": " +
                             (_positionList.empty() ? "the recorded path is empty" : "no bone touched the ground") +
                             " within " + std::to_string(landingGraceSteps) +
                             " physics steps of the path's end; the replay ends as landed",
                         &Owner());
    Land();
    return;
  }
  const auto i = static_cast<std::size_t>(_vector3Index);
  // The rotation list must be at least as long as the position list, since at() throws on a
  // missing entry.
  GetTransform().SetPositionAndRotation(_positionList[i], _rotationList.at(i));
  ++_vector3Index;
}

void DummyPlayerCharacter::OnBoneHit(Engine::Transform& bone, const Engine::ContactInfo& collision) {
  BipedalRagdollBehaviour* rig = ragdoll.Get();
  // BoneHit is shared by all characters, so hits on bones outside this ragdoll are filtered out
  // here.
  if (!rig || rig->BoneToBodyPart(&bone.Owner()) == HumanBodyPart::Invalid) return;
  if (collision.otherTag == GROUND_TAG) {
    // Several bones can touch the ground; only the first contact may land, which keeps
    // ReplayFinished to one raise per launch.
    if (_grounded) return;
    Land();
    return;
  }
  Engine::SceneObject* other = collision.otherObject.Get();
  if (auto* obstacle = other ? other->GetComponent<Ketterfall::BreakableObstacleBehaviour>() : nullptr)
    obstacle->Break(obstacle->GetTransform());
}

void DummyPlayerCharacter::Land() {
  _grounded = true;
  _playing = false;
  // Animator and timeline stop before the ragdoll takes over, so that they do not compete with
  // physics for the bones.
  if (auto* animator = Owner().GetComponentInChildren<Engine::Animator>(true)) animator->SetEnabled(false);
  if (auto* timeline = director.Get()) timeline->Stop();
  if (auto* rig = ragdoll.Get()) rig->Toggle(true);
  // OnPhysicsStep goes on moving the root through any samples left after landing; detached hips
  // keep the ragdoll from being dragged along.
  if (auto* rigBones = skeleton.Get()) rigBones->Hips().SetParent(nullptr, true);
  ReplayFinished.Raise();
}

void DummyPlayerCharacter::TurnOff() {
  Owner().SetActive(false);
  // After landing the hips are no longer below the owner, so hiding the owner alone would leave
  // the body visible.
  if (auto* rigBones = skeleton.Get()) rigBones->Hips().Owner().SetActive(false);
  if (auto* helmet = helmetAssigningController.Get()) helmet->Dispose();
}

void DummyPlayerCharacter::Dispose() {
  Unsubscribe();
  if (auto* helmet = helmetAssigningController.Get()) helmet->Dispose();
  // Detached hips would likewise survive the owner's destruction, so they are destroyed
  // explicitly.
  if (auto* rigBones = skeleton.Get(); rigBones && rigBones->hips) Owner().GetWorld().Destroy(*rigBones->hips);
}

void DummyPlayerCharacter::Unsubscribe() {
  _boneHit.Reset();
}

void DummyPlayerCharacter::OnDestroy() { Unsubscribe(); }

}  // namespace Game::Scripts::Behaviours
