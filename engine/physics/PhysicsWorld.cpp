// The physics world's set-up, its layer matrix, and what the components report to it; placing
// things in Bullet, joints, the step and queries live in PhysicsPlacement.cpp, PhysicsJoints.cpp,
// PhysicsStep.cpp and PhysicsQueries.cpp.
#include "engine/physics/PhysicsWorld.h"

#include <string>

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/JointState.h"
#include "engine/physics/PhysicsWorldDetail.h"
#include "engine/physics/RagdollJoint.h"
#include "engine/physics/RigidBody.h"

namespace Engine::Physics {

// --- Set-up ---------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(World& world) : _world(world), _tracker(std::make_unique<ContactTracker>()) {
  _configuration = std::make_unique<btDefaultCollisionConfiguration>();
  _dispatcher = std::make_unique<btCollisionDispatcher>(_configuration.get());
  _broadphase = std::make_unique<btDbvtBroadphase>();
  _solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  _dynamics = std::make_unique<btDiscreteDynamicsWorld>(_dispatcher.get(), _broadphase.get(), _solver.get(),
                                                        _configuration.get());
  _dynamics->setGravity(ToBullet(_gravity));
  _layerMasks.fill(ALL_LAYERS);
  _kinematic.reserve(64);
  _dynamic.reserve(256);
  _sweeps.reserve(32);
  _sweepHits.reserve(32);
}

PhysicsWorld::~PhysicsWorld() {
  // Components leave the simulation when they are disabled, which the world does before it drops
  // its systems; whatever is left goes now, before Bullet's world.
  for (JointState* j : _joints) RemoveJointConstraint(*j);
  for (auto* list : {&_kinematic, &_dynamic})
    for (BodyState* b : *list) {
      for (ColliderState* f : b->followers)
        if (f->inWorld) _dynamics->removeCollisionObject(f->object.get()), f->inWorld = false;
      BulletRemove(*b);
      b->inWorld = false;
    }
  for (ColliderState* s : _statics)
    if (s->inWorld) _dynamics->removeCollisionObject(s->object.get()), s->inWorld = false;
}

PhysicsWorld& PhysicsWorld::Of(World& world) {
  if (auto* physics = world.GetSystem<PhysicsWorld>()) return *physics;
  return world.AddSystem<PhysicsWorld>(world);
}

void PhysicsWorld::SetGravity(const Vector3& gravity) {
  _gravity = gravity;
  _dynamics->setGravity(ToBullet(gravity));
  // Bullet only tells awake bodies; sleeping ones hear it too.
  for (BodyState* b : _dynamic)
    if (b->component->UseGravity()) b->body->setGravity(ToBullet(gravity));
}

int PhysicsWorld::LayerOf(const SceneObject& object) const {
  const int layer = object.Layer();
  if (layer < 0 || layer >= LAYER_COUNT) {
    Log::Error("Object '" + object.Name() + "' is on layer " + std::to_string(layer) +
                   ", outside 0..31: it collides as layer 0.",
               &object);
    return 0;
  }
  return layer;
}

void PhysicsWorld::SetLayerCollision(int layerA, int layerB, bool collide) {
  if (layerA < 0 || layerA >= LAYER_COUNT || layerB < 0 || layerB >= LAYER_COUNT) {
    Log::Error("Layer collision " + std::to_string(layerA) + "/" + std::to_string(layerB) +
               " ignored: layers run from 0 to 31.");
    return;
  }
  const std::uint32_t bitA = 1u << layerA, bitB = 1u << layerB;
  if (collide) {
    _layerMasks[layerA] |= bitB;
    _layerMasks[layerB] |= bitA;
  } else {
    _layerMasks[layerA] &= ~bitB;
    _layerMasks[layerB] &= ~bitA;
  }
  // Objects already in the simulation get their new mask and their pairs are found again.
  btCollisionObjectArray& objects = _dynamics->getCollisionObjectArray();
  for (int i = 0; i < objects.size(); ++i) {
    btCollisionObject* o = objects[i];
    btBroadphaseProxy* proxy = o->getBroadphaseHandle();
    if (!proxy) continue;
    const auto group = static_cast<std::uint32_t>(proxy->m_collisionFilterGroup);
    if (group != bitA && group != bitB) continue;
    const int layer = group == bitA ? layerA : layerB;
    std::uint32_t mask = _layerMasks[layer];
    if (o->getUserIndex() == BODY_OBJECT && static_cast<BodyState*>(o->getUserPointer())->solids.empty()) mask = 0;
    proxy->m_collisionFilterMask = static_cast<int>(mask);
    _dynamics->refreshBroadphaseProxy(o);
  }
}

bool PhysicsWorld::LayersCollide(int layerA, int layerB) const {
  if (layerA < 0 || layerA >= LAYER_COUNT || layerB < 0 || layerB >= LAYER_COUNT) return false;
  return (_layerMasks[layerA] & (1u << layerB)) != 0;
}

std::uint32_t PhysicsWorld::CollisionMask(int layer) const {
  return (layer < 0 || layer >= LAYER_COUNT) ? 0 : _layerMasks[layer];
}

std::size_t PhysicsWorld::TouchingPairCount() const { return _tracker->TouchingCount(); }

// --- Components report ----------------------------------------------------------------------------

void PhysicsWorld::QueueCollider(Collider& collider) {
  if (!collider._queued) {
    collider._queued = true;
    _colliderQueue.push_back(&collider);
  }
  _pending = true;
}

void PhysicsWorld::QueueBody(BodyState& body) {
  if (!body.queued) {
    body.queued = true;
    _bodyQueue.push_back(&body);
  }
  _pending = true;
}

void PhysicsWorld::ColliderEnabled(Collider& collider) { QueueCollider(collider); }

void PhysicsWorld::ColliderDisabled(Collider& collider) {
  if (collider._queued) {
    EraseValue(_colliderQueue, &collider);
    collider._queued = false;
  }
  DropColliderState(collider);
}

void PhysicsWorld::ColliderChanged(Collider& collider) {
  ColliderState* s = collider._state.get();
  if (s && s->body && !s->trigger && !collider._isTrigger) {
    QueueBody(*s->body);  // a child of the body's shape: the body rebuilds it
    return;
  }
  DropColliderState(collider);
  QueueCollider(collider);
}

void PhysicsWorld::BodyEnabled(RigidBody& rigidBody) {
  BodyState& b = *rigidBody._state;
  b.registered = true;
  QueueBody(b);
  // Colliders below may belong to this body now (it can sit between them and an ancestor's body).
  for (Collider* c : rigidBody.Owner().GetComponentsInChildren<Collider>(false))
    if (c->IsActiveAndEnabled() && (!c->_state || c->_state->body != &b)) QueueCollider(*c);
}

void PhysicsWorld::BodyDisabled(RigidBody& rigidBody) {
  BodyState& b = *rigidBody._state;
  if (!b.registered) return;
  for (JointState* j : _joints)
    if (j->own == &b || j->connected == &b) RemoveJointConstraint(*j);
  if (b.inWorld) LeaveWorld(b);
  // Its colliders find another home, or leave with their objects.
  std::vector<ColliderState*> colliders = b.solids;
  colliders.insert(colliders.end(), b.followers.begin(), b.followers.end());
  for (ColliderState* s : colliders) {
    Collider& c = *s->component;
    DropColliderState(c);
    if (c.IsActiveAndEnabled()) QueueCollider(c);
  }
  b.solids.clear();
  b.followers.clear();
  b.registered = false;
  if (b.queued) {
    EraseValue(_bodyQueue, &b);
    b.queued = false;
  }
  if (b.watched) {
    EraseValue(_watched, &b);
    b.watched = false;
  }
}

void PhysicsWorld::BodyChanged(RigidBody& rigidBody) { QueueBody(*rigidBody._state); }

void PhysicsWorld::SetBodyKinematic(RigidBody& rigidBody, bool kinematic) {
  BodyState& b = *rigidBody._state;
  // Out of the simulation the switch is applied when the body enters it.
  if (!b.inWorld || b.kinematic == kinematic) return;
  btRigidBody& body = *b.body;
  const btVector3 linear = body.getLinearVelocity();
  const btVector3 angular = body.getAngularVelocity();
  // Out and in again: Bullet files bodies by kind when they are added (gravity, filters, lists).
  BulletRemove(b);
  ApplyMotionType(b);
  body.setInterpolationWorldTransform(body.getWorldTransform());
  BulletAdd(b);
  body.setLinearVelocity(linear);
  body.setAngularVelocity(angular);
  if (kinematic) {
    EraseValue(_dynamic, &b);
    _kinematic.push_back(&b);
  } else {
    EraseValue(_kinematic, &b);
    _dynamic.push_back(&b);
    _dynamicOrderDirty = true;
    b.awakeLastStep = true;
  }
  // The transform's version is left alone: a move made before the switch still reaches the body
  // before the next step.
}

void PhysicsWorld::JointEnabled(RagdollJoint& joint) {
  JointState& j = *joint._state;
  j.registered = true;
  _joints.push_back(&j);
  _pending = true;
}

void PhysicsWorld::JointDisabled(RagdollJoint& joint) {
  JointState& j = *joint._state;
  if (!j.registered) return;
  RemoveJointConstraint(j);
  EraseValue(_joints, &j);
  j.registered = false;
}

void PhysicsWorld::JointChanged(RagdollJoint& joint, bool framesChanged, bool recreate) {
  JointState& j = *joint._state;
  if (framesChanged) j.framesValid = false;
  if (framesChanged || recreate) {
    RemoveJointConstraint(j);
    _pending = true;
  } else if (j.constraint) {
    ApplyJointLimits(j);
  }
}

}  // namespace Engine::Physics
