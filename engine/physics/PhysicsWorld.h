// The simulation behind rigid bodies, colliders and joints: a System stepped at the frame's fixed
// step. Per step, after every component's physics-step callback:
//   1. bodies, colliders and joints enabled since the last step enter the simulation;
//   2. kinematic bodies and static colliders take their transforms' poses (a kinematic body that
//      moved far is swept from its previous pose, so what it passed through is reported);
//      dynamic bodies moved by game code are placed at their transforms;
//   3. the simulation steps;
//   4. dynamic bodies write their poses to their transforms (parents before children);
//   5. trigger-enter, then contact-begin callbacks, ordered by the colliders' creation order.
// A pair of colliders begins touching when a contact point reaches zero distance and stops when it
// has no contact points left, so a resting pair is reported once, and again only after it has
// separated. Switching, moving, adding and removing bodies inside the callbacks is safe; every
// callback of the step is delivered even if an earlier one disables a collider.
//
// Kinematic–kinematic, kinematic–static and (when one of them moved) static–static pairs are
// reported like any other; triggers report colliders entering them, never contacts.
// With the same insertion order and inputs, two runs give bit-identical results.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/System.h"
#include "engine/physics/ContactInfo.h"
#include "engine/physics/TriggerInfo.h"

class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btDbvtBroadphase;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;
class btCollisionObject;
class btTransform;

namespace Engine {

class World;
class Collider;
class RigidBody;
class RagdollJoint;
class SceneObject;

namespace Physics {

struct BodyState;
struct BodyShape;
struct ColliderState;
struct JointState;
class ContactTracker;

struct RaycastHit {
  Vector3 point{0, 0, 0};
  Vector3 normal{0, 1, 0};
  float distance = 0;
  Handle<Collider> collider;
  Handle<RigidBody> body;
};

class PhysicsWorld final : public System {
 public:
  static constexpr int LAYER_COUNT = 32;
  static constexpr std::uint32_t ALL_LAYERS = 0xffffffffu;

  explicit PhysicsWorld(World& world);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The world's physics, installed on first use.
  static PhysicsWorld& Of(World& world);

  void SetGravity(const Vector3& gravity);
  const Vector3& Gravity() const { return _gravity; }

  // Layers 0..31; every pair touches until told otherwise. Takes effect at once, also for
  // colliders already in the simulation.
  void SetLayerCollision(int layerA, int layerB, bool collide);
  bool LayersCollide(int layerA, int layerB) const;
  std::uint32_t CollisionMask(int layer) const;

  // The closest collider along the ray within maxDistance on the layers of `layerMask`, against
  // the poses of the last step (and of everything added since).
  bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, RaycastHit& hit,
               std::uint32_t layerMask = ALL_LAYERS, bool hitTriggers = false);

  // Places everything enabled since the last step in the simulation now (steps do it first).
  void Flush();

  std::uint64_t StepCount() const { return _stepCount; }
  int BodiesInWorld() const { return static_cast<int>(_kinematic.size() + _dynamic.size()); }
  // Pairs of colliders touching after the last step.
  std::size_t TouchingPairCount() const;

  void OnPhysicsStep(double step) override;

 private:
  friend class Engine::Collider;
  friend class Engine::RigidBody;
  friend class Engine::RagdollJoint;

  struct Sweep;
  struct SweepHit;
  struct PendingContact;
  struct PendingTrigger;

  // --- Called by the components.
  void BodyEnabled(RigidBody& body);
  void BodyDisabled(RigidBody& body);
  void BodyChanged(RigidBody& body);
  void SetBodyKinematic(RigidBody& body, bool kinematic);
  void ColliderEnabled(Collider& collider);
  void ColliderDisabled(Collider& collider);
  void ColliderChanged(Collider& collider);
  void JointEnabled(RagdollJoint& joint);
  void JointDisabled(RagdollJoint& joint);
  void JointChanged(RagdollJoint& joint, bool framesChanged, bool recreate);

  // --- Placement.
  void QueueCollider(Collider& collider);
  void QueueBody(BodyState& body);
  void Resolve(Collider& collider);
  BodyState* FindBody(const Collider& collider) const;
  void DropColliderState(Collider& collider);
  void RebuildBody(BodyState& body);
  void SwapShape(BodyState& body, BodyShape& shape);
  void PlaceRebuiltBody(BodyState& body, const btTransform& pose);
  void ApplyMotionType(BodyState& body);
  void EnterWorld(BodyState& body);
  void AddFollowers(BodyState& body);
  void LeaveWorld(BodyState& body);
  void BulletAdd(BodyState& body);
  void BulletRemove(BodyState& body);
  void AddColliderObject(ColliderState& state, int layer);
  void PlaceFollowers(BodyState& body);
  int LayerOf(const SceneObject& object) const;

  // --- Joints.
  void TryCreateJoint(JointState& joint);
  void RemoveJointConstraint(JointState& joint);
  void ComputeJointFrames(JointState& joint, BodyState& own, BodyState* connected);
  void ApplyJointFrames(JointState& joint);
  void ApplyJointLimits(JointState& joint);
  void UpdateJointsOf(BodyState& body);

  // --- The step.
  void SyncFromTransforms();
  void SyncKinematicBodies();
  void SyncDynamicBodies();
  void RefreshAabbs(BodyState& body, const btTransform& pose);
  void SyncStaticColliders();
  void CheckWatchedColliders();
  void RequeueRechecked();
  void RunSweeps();
  void WriteBackDynamics();
  void CollectContacts();
  void DeliverEvents();
  ColliderState* SideCollider(const btCollisionObject* object, int childIndex) const;
  BodyState* OwnerBody(const btCollisionObject* object) const;

  World& _world;
  std::unique_ptr<btDefaultCollisionConfiguration> _configuration;
  std::unique_ptr<btCollisionDispatcher> _dispatcher;
  std::unique_ptr<btDbvtBroadphase> _broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> _solver;
  std::unique_ptr<btDiscreteDynamicsWorld> _dynamics;
  std::unique_ptr<ContactTracker> _tracker;
  Vector3 _gravity{0, -9.81f, 0};
  std::array<std::uint32_t, LAYER_COUNT> _layerMasks{};

  std::vector<BodyState*> _kinematic;      // in the simulation
  std::vector<BodyState*> _dynamic;        // in the simulation, parents before children
  std::vector<BodyState*> _watched;        // bodies with colliders on child objects
  std::vector<ColliderState*> _statics;    // colliders without a body, in the simulation
  std::vector<JointState*> _joints;        // enabled joints
  std::vector<Collider*> _colliderQueue;
  std::vector<BodyState*> _bodyQueue;
  bool _pending = false;
  bool _dynamicOrderDirty = false;

  std::vector<Sweep> _sweeps;
  std::vector<SweepHit> _sweepHits;
  std::vector<ColliderState*> _wokenStatics;
  std::vector<Collider*> _recheck;
  std::vector<PendingTrigger> _triggerEvents;
  std::vector<PendingContact> _contactEvents;
  std::uint64_t _stepCount = 0;
  bool _delivering = false;
};

}  // namespace Physics
}  // namespace Engine
