// The simulation: placing bodies, colliders and joints in Bullet, the step with its pose exchange
// and sweeps, contact and trigger reporting, and ray casts.
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <string>

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/BodyState.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderState.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/JointState.h"
#include "engine/physics/RagdollJoint.h"
#include "engine/physics/RigidBody.h"

namespace Engine::Physics {

struct PhysicsWorld::Sweep {
  BodyState* body;
  btTransform from;
  btTransform to;
};

struct PhysicsWorld::SweepHit {
  ColliderState* mover;
  ColliderState* other;
  Vector3 point;
  Vector3 normal;  // from the other collider towards the mover
};

struct PhysicsWorld::PendingContact {
  Handle<SceneObject> receiver;
  ContactInfo info;
};

struct PhysicsWorld::PendingTrigger {
  Handle<SceneObject> receiver;
  TriggerInfo info;
};

namespace {

// What a contact or trigger event tells `own`'s object about the other side of the pair.
template <class Info>
void DescribePair(Info& info, Collider& own, Collider& other, RigidBody* otherBody) {
  info.collider = &own;
  info.otherCollider = &other;
  info.otherObject = &other.Owner();
  info.otherBody = otherBody;
  info.otherTag = other.Owner().Tag();
}


// Closer than this a placement counts as unchanged: re-parenting round trips stay put instead of
// nudging (and waking) a body.
constexpr float SAME_POSITION = 1e-5f;
constexpr float SAME_BASIS = 1e-5f;
// A kinematic body moving less than this share of its smallest size per step cannot pass through
// anything without the discrete test seeing it.
constexpr float SWEEP_SHARE = 0.5f;
// Continuous collision: motion threshold and swept sphere as shares of the smallest size.
constexpr float CCD_THRESHOLD_SHARE = 0.5f;
constexpr float CCD_RADIUS_SHARE = 0.4f;

template <class T>
void EraseValue(std::vector<T>& v, const T& value) {
  v.erase(std::remove(v.begin(), v.end(), value), v.end());
}

btTransform ColliderWorldPose(const Collider& c) {
  const Transform& t = c.GetTransform();
  return ToBullet(t.Rotation(), t.TransformPoint(c.Center()));
}

int DepthOf(const Transform& t) {
  int depth = 0;
  for (const Transform* p = t.Parent(); p; p = p->Parent()) ++depth;
  return depth;
}

bool SamePose(const btTransform& a, const btTransform& b) {
  if ((a.getOrigin() - b.getOrigin()).length2() > SAME_POSITION * SAME_POSITION) return false;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      if (std::fabs(a.getBasis()[r][c] - b.getBasis()[r][c]) > SAME_BASIS) return false;
  return true;
}

bool SameScale(const Vector3& a, const Vector3& b) { return glm::all(glm::lessThanEqual(glm::abs(a - b), Vector3(1e-6f))); }

void ExtentsOf(const btCollisionShape& shape, const btTransform& local, btVector3& min, btVector3& max) {
  shape.getAabb(local, min, max);
}

bool IsTriggerObject(const btCollisionObject* object) {
  return object->getUserIndex() == COLLIDER_OBJECT && static_cast<const ColliderState*>(object->getUserPointer())->trigger;
}

}  // namespace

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

// --- Placement ------------------------------------------------------------------------------------

void PhysicsWorld::Flush() {
  if (!_pending) return;
  for (std::size_t i = 0; i < _colliderQueue.size(); ++i) Resolve(*_colliderQueue[i]);
  _colliderQueue.clear();
  for (std::size_t i = 0; i < _bodyQueue.size(); ++i) {
    BodyState& b = *_bodyQueue[i];
    b.queued = false;
    if (!b.registered) continue;
    RebuildBody(b);
    if (!b.inWorld) EnterWorld(b);
  }
  _bodyQueue.clear();
  for (JointState* j : _joints)
    if (!j->constraint) TryCreateJoint(*j);
  _pending = false;
}

BodyState* PhysicsWorld::FindBody(const Collider& collider) const {
  for (const Transform* t = &collider.GetTransform(); t; t = t->Parent()) {
    RigidBody* rb = t->Owner().GetComponent<RigidBody>();
    if (rb && rb->_state->registered) return rb->_state.get();
  }
  return nullptr;
}

void PhysicsWorld::Resolve(Collider& collider) {
  collider._queued = false;
  if (!collider.IsActiveAndEnabled() || collider.IsDestroyed()) return;
  BodyState* target = FindBody(collider);
  if (ColliderState* s = collider._state.get()) {
    if (s->body == target && s->trigger == collider._isTrigger) return;
    DropColliderState(collider);
  }
  collider._state = std::make_unique<ColliderState>();
  ColliderState& s = *collider._state;
  s.component = &collider;
  s.id = collider.CreationIndex();
  s.trigger = collider._isTrigger;
  s.body = target;
  Transform& ct = collider.GetTransform();
  if (target && &ct != &target->component->GetTransform() && !target->watched) {
    target->watched = true;
    _watched.push_back(target);
  }
  if (!s.trigger && target) {
    target->solids.push_back(&s);
    QueueBody(*target);
    return;
  }
  s.scale = glm::abs(ct.LossyScale());
  s.shape = collider.MakeShape(s.scale);
  s.object = std::make_unique<btCollisionObject>();
  s.object->setCollisionShape(s.shape.get());
  s.object->setUserPointer(&s);
  s.object->setUserIndex(COLLIDER_OBJECT);
  s.object->setFriction(collider._friction);
  s.object->setRestitution(collider._bounciness);
  int flags = s.object->getCollisionFlags();
  if (s.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  if (target) {
    // A trigger moving with a body: its own object, placed with the body.
    s.object->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    s.object->setIgnoreCollisionCheck(target->body.get(), true);
    s.object->forceActivationState(DISABLE_DEACTIVATION);
    target->followers.push_back(&s);
    QueueBody(*target);
    return;
  }
  s.object->setCollisionFlags(flags | btCollisionObject::CF_STATIC_OBJECT);
  s.object->setWorldTransform(ColliderWorldPose(collider));
  s.version = ct.Version();
  AddColliderObject(s, LayerOf(collider.Owner()));
  // Awake for its first step, so that what it was placed into is found.
  s.woken = true;
  _wokenStatics.push_back(&s);
  _statics.push_back(&s);
}

void PhysicsWorld::AddColliderObject(ColliderState& s, int layer) {
  _dynamics->addCollisionObject(s.object.get(), static_cast<int>(1u << layer), static_cast<int>(_layerMasks[layer]));
  s.inWorld = true;
}

void PhysicsWorld::DropColliderState(Collider& collider) {
  ColliderState* s = collider._state.get();
  if (!s) return;
  if (s->object && s->inWorld) _dynamics->removeCollisionObject(s->object.get());
  if (!s->body) {
    EraseValue(_statics, s);
    EraseValue(_wokenStatics, s);
  } else if (s->trigger) {
    EraseValue(s->body->followers, s);
  } else {
    EraseValue(s->body->solids, s);
    QueueBody(*s->body);
  }
  collider._state.reset();
}

void PhysicsWorld::RebuildBody(BodyState& b) {
  RigidBody& rb = *b.component;
  Transform& t = rb.GetTransform();
  const Vector3 position = t.Position();
  const Quaternion rotation = t.Rotation();
  const Quaternion inverse = glm::inverse(rotation);
  b.scale = t.LossyScale();
  b.version = t.Version();
  b.depth = DepthOf(t);

  // The colliders' poses in the body's frame (metres, unscaled).
  const std::size_t n = b.solids.size();
  std::vector<std::unique_ptr<btConvexShape>> shapes;
  std::vector<Vector3> offsets(n);
  std::vector<Quaternion> turns(n);
  std::vector<float> volumes(n);
  shapes.reserve(n);
  float totalVolume = 0;
  Vector3 weighted(0, 0, 0), plain(0, 0, 0);
  for (std::size_t i = 0; i < n; ++i) {
    ColliderState& s = *b.solids[i];
    const Collider& c = *s.component;
    const Transform& ct = c.GetTransform();
    s.scale = glm::abs(ct.LossyScale());
    s.childIndex = static_cast<int>(i);
    s.version = &ct == &t ? 0 : ct.Version() - t.Version();
    offsets[i] = inverse * (ct.TransformPoint(c.Center()) - position);
    turns[i] = glm::normalize(inverse * ct.Rotation());
    shapes.push_back(c.MakeShape(s.scale));
    volumes[i] = c.Volume(s.scale);
    totalVolume += volumes[i];
    weighted += offsets[i] * volumes[i];
    plain += offsets[i];
  }
  for (ColliderState* f : b.followers) {
    const Transform& ct = f->component->GetTransform();
    f->version = &ct == &t ? 0 : ct.Version() - t.Version();
  }

  Vector3 com(0, 0, 0);
  if (rb._centerOfMass) {
    com = b.scale * *rb._centerOfMass;
  } else if (n > 0) {
    com = totalVolume > 0 ? weighted / totalVolume : plain / static_cast<float>(n);
  }
  b.comOffset = com;

  // One collider centred on the centre of mass is the body's shape; anything else is a compound.
  std::unique_ptr<btCollisionShape> shape;
  std::vector<std::unique_ptr<btConvexShape>> children;
  bool compound = false;
  if (n == 1 && glm::length(offsets[0] - com) < 1e-5f && std::fabs(turns[0].w) > 1.0f - 1e-6f) {
    shape = std::move(shapes[0]);
  } else if (n > 0) {
    auto c = std::make_unique<btCompoundShape>(n > 8);
    for (std::size_t i = 0; i < n; ++i)
      c->addChildShape(btTransform(ToBullet(turns[i]), ToBullet(offsets[i] - com)), shapes[i].get());
    children = std::move(shapes);
    shape = std::move(c);
    compound = true;
  }

  // Inertia about the centre of mass from the colliders, mass shared by volume.
  const float mass = rb._mass;
  if (n > 0) {
    Vector3 inertia(0, 0, 0);
    for (std::size_t i = 0; i < n; ++i) {
      const float m = mass * (totalVolume > 0 ? volumes[i] / totalVolume : 1.0f / static_cast<float>(n));
      btVector3 local(0, 0, 0);
      const btCollisionShape& child = compound ? *children[i] : *shape;
      child.calculateLocalInertia(m, local);
      const glm::mat3 r = glm::mat3_cast(turns[i]);
      const Vector3 d = offsets[i] - com;
      for (int a = 0; a < 3; ++a) {
        inertia[a] += r[0][a] * r[0][a] * local.x() + r[1][a] * r[1][a] * local.y() + r[2][a] * r[2][a] * local.z();
        inertia[a] += m * (glm::dot(d, d) - d[a] * d[a]);
      }
    }
    b.inertia = glm::max(inertia, Vector3(1e-6f));
  } else {
    b.inertia = Vector3(0.1f * mass);  // a solid sphere of 0.5 m
  }

  // Sizes for continuous collision and for sweeps.
  float minExtent = 0, radius = 0;
  auto measure = [&](const btCollisionShape& s, const btTransform& local) {
    btVector3 lo, hi;
    ExtentsOf(s, local, lo, hi);
    const btVector3 size = hi - lo;
    const float smallest = std::min({size.x(), size.y(), size.z()});
    minExtent = minExtent > 0 ? std::min(minExtent, smallest) : smallest;
    radius = std::max({radius, lo.length(), hi.length()});
  };
  if (shape && !compound) measure(*shape, btTransform::getIdentity());
  if (compound)
    for (std::size_t i = 0; i < n; ++i)
      measure(*children[i], btTransform(ToBullet(turns[i]), ToBullet(offsets[i] - com)));

  const bool wasInWorld = b.inWorld;
  if (wasInWorld) BulletRemove(b);
  b.body->setCollisionShape(shape ? shape.get() : b.emptyShape.get());
  // The old shapes go only now that the body no longer points at them.
  b.shape = std::move(shape);
  b.childShapes = std::move(children);
  b.compound = compound;
  b.minExtent = minExtent;
  b.boundRadius = radius;
  if (n > 0) {
    b.body->setFriction(b.solids[0]->component->Friction());
    b.body->setRestitution(b.solids[0]->component->Bounciness());
  }
  ApplyMotionType(b);
  const btTransform pose = ToBullet(rotation, position + rotation * com);
  b.body->setWorldTransform(pose);
  b.body->setInterpolationWorldTransform(pose);
  PlaceFollowers(b);
  for (ColliderState* f : b.followers) {
    btVector3 lo, hi;
    ExtentsOf(*f->shape, f->localToBody, lo, hi);
    const btVector3 size = hi - lo;
    const float smallest = std::min({size.x(), size.y(), size.z()});
    b.minExtent = b.minExtent > 0 ? std::min(b.minExtent, smallest) : smallest;
    b.boundRadius = std::max({b.boundRadius, lo.length(), hi.length()});
  }
  if (wasInWorld) {
    BulletAdd(b);
    for (ColliderState* f : b.followers)
      if (!f->inWorld) AddColliderObject(*f, LayerOf(f->component->Owner()));
  }
  UpdateJointsOf(b);
}

void PhysicsWorld::PlaceFollowers(BodyState& b) {
  const btTransform& pose = b.body->getWorldTransform();
  const btTransform inverse = pose.inverse();
  for (ColliderState* f : b.followers) {
    const btTransform world = ColliderWorldPose(*f->component);
    f->localToBody = inverse * world;
    f->object->setWorldTransform(world);
  }
}

void PhysicsWorld::ApplyMotionType(BodyState& b) {
  RigidBody& rb = *b.component;
  btRigidBody& body = *b.body;
  b.kinematic = rb._kinematic;
  const int flags = body.getCollisionFlags() &
                    ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
  if (b.kinematic) {
    body.setMassProps(0, btVector3(0, 0, 0));
    // A zero mass also flags the body static: a static body is put to sleep and never follows.
    body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    body.forceActivationState(DISABLE_DEACTIVATION);
    body.setCcdMotionThreshold(0);
    body.setCcdSweptSphereRadius(0);
  } else {
    body.setMassProps(rb._mass, ToBullet(rb._inertia ? *rb._inertia : b.inertia));
    body.setCollisionFlags(flags);
    body.forceActivationState(ACTIVE_TAG);
    body.setDeactivationTime(0);
    const bool convex = b.shape && !b.compound && b.shape->isConvex();
    if (rb._continuous && convex && b.minExtent > 0) {
      body.setCcdMotionThreshold(CCD_THRESHOLD_SHARE * b.minExtent);
      body.setCcdSweptSphereRadius(CCD_RADIUS_SHARE * b.minExtent);
    } else {
      body.setCcdMotionThreshold(0);
      body.setCcdSweptSphereRadius(0);
    }
  }
  body.updateInertiaTensor();
  if (rb._useGravity) {
    body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(ToBullet(_gravity));
  } else {
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(btVector3(0, 0, 0));
  }
  body.setDamping(rb._linearDamping, rb._angularDamping);
  body.setSleepingThresholds(rb._sleepLinear, rb._sleepAngular);
}

void PhysicsWorld::BulletAdd(BodyState& b) {
  b.layer = LayerOf(b.component->Owner());
  // A body without solid colliders touches nothing: it only moves (and carries its triggers).
  const std::uint32_t mask = b.solids.empty() ? 0u : _layerMasks[b.layer];
  _dynamics->addRigidBody(b.body.get(), static_cast<int>(1u << b.layer), static_cast<int>(mask));
}

void PhysicsWorld::BulletRemove(BodyState& b) { _dynamics->removeRigidBody(b.body.get()); }

void PhysicsWorld::EnterWorld(BodyState& b) {
  BulletAdd(b);
  b.inWorld = true;
  if (b.kinematic) {
    _kinematic.push_back(&b);
  } else {
    _dynamic.push_back(&b);
    _dynamicOrderDirty = true;
    b.awakeLastStep = true;
  }
  for (ColliderState* f : b.followers)
    if (!f->inWorld) AddColliderObject(*f, LayerOf(f->component->Owner()));
}

void PhysicsWorld::LeaveWorld(BodyState& b) {
  for (ColliderState* f : b.followers)
    if (f->inWorld) {
      _dynamics->removeCollisionObject(f->object.get());
      f->inWorld = false;
    }
  BulletRemove(b);
  EraseValue(b.kinematic ? _kinematic : _dynamic, &b);
  b.inWorld = false;
}

// --- Joints ---------------------------------------------------------------------------------------

void PhysicsWorld::TryCreateJoint(JointState& j) {
  RagdollJoint& joint = *j.component;
  RigidBody* own = joint.Owner().GetComponent<RigidBody>();
  if (!own) {
    if (!j.warned)
      Log::Error("Ragdoll joint on '" + joint.Owner().Name() + "' has no rigid body on its object: it holds nothing.",
                 &joint.Owner());
    j.warned = true;
    return;
  }
  BodyState& ownState = *own->_state;
  if (!ownState.inWorld) return;
  BodyState* connected = nullptr;
  if (joint._hasConnected) {
    RigidBody* other = joint._connected.Get();
    if (!other || other == own) {
      if (!j.warned)
        Log::Error("Ragdoll joint on '" + joint.Owner().Name() +
                       (other ? "' is connected to its own body" : "' lost its connected body") + ": it holds nothing.",
                   &joint.Owner());
      j.warned = true;
      return;
    }
    connected = other->_state.get();
    if (!connected->inWorld) return;
  }
  if (!j.framesValid) ComputeJointFrames(j, ownState, connected);
  j.own = &ownState;
  j.connected = connected;
  btRigidBody& a = connected ? *connected->body : btTypedConstraint::getFixedBody();
  j.constraint = std::make_unique<btConeTwistConstraint>(a, *ownState.body, btTransform::getIdentity(),
                                                         btTransform::getIdentity());
  ApplyJointFrames(j);
  ApplyJointLimits(j);
  _dynamics->addConstraint(j.constraint.get(), !joint._enableCollision);
  if (!joint._enableCollision && connected) {
    // Contacts the two already had would otherwise stay in the pair cache for good.
    btOverlappingPairCache* pairs = _broadphase->getOverlappingPairCache();
    if (btBroadphasePair* pair = pairs->findPair(a.getBroadphaseHandle(), ownState.body->getBroadphaseHandle()))
      pairs->cleanOverlappingPair(*pair, _dispatcher.get());
  }
}

void PhysicsWorld::RemoveJointConstraint(JointState& j) {
  if (!j.constraint) return;
  _dynamics->removeConstraint(j.constraint.get());
  j.constraint.reset();
  j.own = nullptr;
  j.connected = nullptr;
}

void PhysicsWorld::ComputeJointFrames(JointState& j, BodyState& own, BodyState* connected) {
  const RagdollJoint& joint = *j.component;
  const Transform& t = own.component->GetTransform();
  const Quaternion rotation = t.Rotation();
  const Vector3 pivot = t.TransformPoint(joint._anchor);
  Vector3 x = rotation * joint._axis;
  x = glm::length(x) > 1e-6f ? glm::normalize(x) : Vector3(1, 0, 0);
  Vector3 z = rotation * joint._swingAxis;
  z -= x * glm::dot(z, x);
  if (glm::length(z) < 1e-6f) {
    z = glm::cross(x, std::fabs(x.y) < 0.9f ? Vector3(0, 1, 0) : Vector3(1, 0, 0));
  }
  z = glm::normalize(z);
  const Vector3 y = glm::cross(z, x);
  const btMatrix3x3 basis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
  const btTransform world(basis, ToBullet(pivot));
  j.frameInOwn = ToBullet(rotation, t.Position()).inverse() * world;
  if (connected) {
    const Transform& ct = connected->component->GetTransform();
    j.frameInConnected = ToBullet(ct.Rotation(), ct.Position()).inverse() * world;
  } else {
    j.frameInConnected = world;
  }
  j.framesValid = true;
}

void PhysicsWorld::ApplyJointFrames(JointState& j) {
  const RagdollJoint& joint = *j.component;
  // The twist range is symmetric in Bullet: turn the body's frame to the middle of ours.
  const float middle = 0.5f * (joint._lowTwist + joint._highTwist) * DEG2RAD;
  const btTransform untwist(btQuaternion(btVector3(1, 0, 0), -middle), btVector3(0, 0, 0));
  const btTransform frameB = btTransform(btMatrix3x3::getIdentity(), ToBullet(-j.own->comOffset)) * j.frameInOwn * untwist;
  const btTransform frameA = j.connected
                                 ? btTransform(btMatrix3x3::getIdentity(), ToBullet(-j.connected->comOffset)) * j.frameInConnected
                                 : j.frameInConnected;
  j.constraint->setFrames(frameA, frameB);
}

void PhysicsWorld::ApplyJointLimits(JointState& j) {
  const RagdollJoint& joint = *j.component;
  const float twistSpan = 0.5f * (joint._highTwist - joint._lowTwist) * DEG2RAD;
  // Bullet's first swing span is about the frame's z (our swing axis), the second about its y.
  j.constraint->setLimit(joint._swing1 * DEG2RAD, joint._swing2 * DEG2RAD, twistSpan);
}

void PhysicsWorld::UpdateJointsOf(BodyState& b) {
  for (JointState* j : _joints)
    if (j->constraint && (j->own == &b || j->connected == &b)) ApplyJointFrames(*j);
}

// --- The step -------------------------------------------------------------------------------------

void PhysicsWorld::OnPhysicsStep(double step) {
  assert(!_delivering && "A physics step cannot run inside a contact or trigger callback.");
  Flush();
  SyncFromTransforms();
  RunSweeps();
  _dynamics->stepSimulation(static_cast<btScalar>(step), 0);
  ++_stepCount;
  for (ColliderState* s : _wokenStatics) {
    s->object->setActivationState(ISLAND_SLEEPING);
    s->woken = false;
  }
  _wokenStatics.clear();
  WriteBackDynamics();
  CollectContacts();
  DeliverEvents();
}

void PhysicsWorld::SyncFromTransforms() {
  _sweeps.clear();
  for (std::size_t i = 0; i < _kinematic.size(); ++i) {
    BodyState& b = *_kinematic[i];
    const Transform& t = b.component->GetTransform();
    const unsigned long long version = t.Version();
    if (version == b.version) continue;
    b.version = version;
    if (!SameScale(t.LossyScale(), b.scale)) {
      RebuildBody(b);
      continue;
    }
    const Quaternion rotation = t.Rotation();
    const btTransform from = b.body->getWorldTransform();
    const btTransform to = ToBullet(rotation, t.Position() + rotation * b.comOffset);
    b.body->setWorldTransform(to);
    _dynamics->updateSingleAabb(b.body.get());
    for (ColliderState* f : b.followers) {
      f->object->setWorldTransform(to * f->localToBody);
      _dynamics->updateSingleAabb(f->object.get());
    }
    const float move = (to.getOrigin() - from.getOrigin()).length();
    const float turn = from.getRotation().angleShortestPath(to.getRotation());
    if (b.minExtent > 0 && move + turn * b.boundRadius > SWEEP_SHARE * b.minExtent)
      _sweeps.push_back(Sweep{&b, from, to});
  }

  for (std::size_t i = 0; i < _dynamic.size(); ++i) {
    BodyState& b = *_dynamic[i];
    const Transform& t = b.component->GetTransform();
    const unsigned long long version = t.Version();
    if (version == b.version) continue;
    // Game code moved or re-parented it (or a parent): place the body there, velocities kept.
    b.version = version;
    const int depth = DepthOf(t);
    if (depth != b.depth) {
      b.depth = depth;
      _dynamicOrderDirty = true;
    }
    if (!SameScale(t.LossyScale(), b.scale)) {
      RebuildBody(b);
      continue;
    }
    const Quaternion rotation = t.Rotation();
    const btTransform to = ToBullet(rotation, t.Position() + rotation * b.comOffset);
    if (SamePose(to, b.body->getWorldTransform())) continue;
    b.body->setWorldTransform(to);
    b.body->setInterpolationWorldTransform(to);
    b.body->activate(true);
    b.awakeLastStep = true;
    _dynamics->updateSingleAabb(b.body.get());
    for (ColliderState* f : b.followers) {
      f->object->setWorldTransform(to * f->localToBody);
      _dynamics->updateSingleAabb(f->object.get());
    }
  }

  for (std::size_t i = 0; i < _statics.size(); ++i) {
    ColliderState& s = *_statics[i];
    const Transform& t = s.component->GetTransform();
    const unsigned long long version = t.Version();
    if (version == s.version) continue;
    s.version = version;
    if (!SameScale(glm::abs(t.LossyScale()), s.scale) || FindBody(*s.component)) {
      _recheck.push_back(s.component);  // re-sized, or now under a body
      continue;
    }
    const btTransform to = ColliderWorldPose(*s.component);
    if (SamePose(to, s.object->getWorldTransform())) continue;
    s.object->setWorldTransform(to);
    _dynamics->updateSingleAabb(s.object.get());
    if (!s.woken) {
      s.woken = true;
      s.object->setActivationState(ACTIVE_TAG);
      _wokenStatics.push_back(&s);
    }
  }

  // Colliders on child objects of a body: moved against the body, or no longer under it.
  for (std::size_t i = 0; i < _watched.size(); ++i) {
    BodyState& b = *_watched[i];
    const Transform& t = b.component->GetTransform();
    bool rebuild = false;
    auto check = [&](ColliderState* s) {
      const Transform& ct = s->component->GetTransform();
      if (&ct == &t) return;
      if (!ct.IsChildOf(t)) {
        _recheck.push_back(s->component);
      } else if (ct.Version() - t.Version() != s->version) {
        // Moved against the body; re-parented under a nearer body, it belongs to that one now.
        if (FindBody(*s->component) != &b) {
          _recheck.push_back(s->component);
        } else {
          rebuild = true;
        }
      }
    };
    for (ColliderState* s : b.solids) check(s);
    for (ColliderState* s : b.followers) check(s);
    if (rebuild && b.inWorld) RebuildBody(b);
  }

  if (!_recheck.empty()) {
    for (Collider* c : _recheck) {
      DropColliderState(*c);
      QueueCollider(*c);
    }
    _recheck.clear();
  }
  Flush();
}

void PhysicsWorld::RunSweeps() {
  _sweepHits.clear();
  if (_sweeps.empty()) return;

  struct Collector final : btCollisionWorld::ConvexResultCallback {
    PhysicsWorld* physics = nullptr;
    BodyState* body = nullptr;
    ColliderState* mover = nullptr;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      if (!ConvexResultCallback::needsCollision(proxy)) return false;
      const auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      if (physics->OwnerBody(other) == body) return false;
      if (!body->body->checkCollideWith(other) || !other->checkCollideWith(body->body.get())) return false;
      return !(mover->trigger && IsTriggerObject(other));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
      const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
      ColliderState* other = physics->SideCollider(r.m_hitCollisionObject, child);
      if (other && !(mover->trigger && other->trigger)) {
        const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                               : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        physics->_sweepHits.push_back(SweepHit{mover, other, FromBullet(r.m_hitPointLocal), FromBullet(n.normalized())});
      }
      return m_closestHitFraction;  // keep going: everything along the way counts
    }
  };

  for (const Sweep& sweep : _sweeps) {
    BodyState& b = *sweep.body;
    Collector collector;
    collector.physics = this;
    collector.body = &b;
    auto run = [&](const btConvexShape* shape, const btTransform& local, ColliderState* mover, int layer) {
      collector.mover = mover;
      collector.m_collisionFilterGroup = static_cast<int>(1u << layer);
      collector.m_collisionFilterMask = static_cast<int>(_layerMasks[layer]);
      collector.m_closestHitFraction = 1;
      _dynamics->convexSweepTest(shape, sweep.from * local, sweep.to * local, collector);
    };
    if (!b.solids.empty() && b.shape) {
      if (!b.compound) {
        run(static_cast<const btConvexShape*>(b.shape.get()), btTransform::getIdentity(), b.solids[0], b.layer);
      } else {
        const auto& compound = static_cast<const btCompoundShape&>(*b.shape);
        for (int i = 0; i < compound.getNumChildShapes() && i < static_cast<int>(b.solids.size()); ++i)
          run(static_cast<const btConvexShape*>(compound.getChildShape(i)), compound.getChildTransform(i), b.solids[i],
              b.layer);
      }
    }
    for (ColliderState* f : b.followers) run(f->shape.get(), f->localToBody, f, LayerOf(f->component->Owner()));
  }
}

void PhysicsWorld::WriteBackDynamics() {
  if (_dynamicOrderDirty) {
    std::stable_sort(_dynamic.begin(), _dynamic.end(), [](const BodyState* a, const BodyState* b) {
      if (a->depth != b->depth) return a->depth < b->depth;
      return a->component->CreationIndex() < b->component->CreationIndex();
    });
    _dynamicOrderDirty = false;
  }
  for (std::size_t i = 0; i < _dynamic.size(); ++i) {
    BodyState& b = *_dynamic[i];
    const bool active = b.body->isActive();
    // A body that fell asleep in this step still moved in it.
    if (!active && !b.awakeLastStep) continue;
    b.awakeLastStep = active;
    const btTransform& pose = b.body->getWorldTransform();
    const Quaternion rotation = FromBullet(pose.getRotation());
    Transform& t = b.component->GetTransform();
    t.SetPositionAndRotation(FromBullet(pose.getOrigin()) - rotation * b.comOffset, rotation);
    b.version = t.Version();
    for (ColliderState* f : b.followers) f->object->setWorldTransform(pose * f->localToBody);
  }
}

BodyState* PhysicsWorld::OwnerBody(const btCollisionObject* object) const {
  if (object->getUserIndex() == BODY_OBJECT) return static_cast<BodyState*>(object->getUserPointer());
  if (object->getUserIndex() == COLLIDER_OBJECT) return static_cast<ColliderState*>(object->getUserPointer())->body;
  return nullptr;
}

ColliderState* PhysicsWorld::SideCollider(const btCollisionObject* object, int childIndex) const {
  if (object->getUserIndex() == COLLIDER_OBJECT) return static_cast<ColliderState*>(object->getUserPointer());
  if (object->getUserIndex() != BODY_OBJECT) return nullptr;
  const BodyState& b = *static_cast<const BodyState*>(object->getUserPointer());
  if (b.solids.empty()) return nullptr;
  if (b.compound && childIndex >= 0 && childIndex < static_cast<int>(b.solids.size())) return b.solids[childIndex];
  return b.solids[0];
}

void PhysicsWorld::CollectContacts() {
  _tracker->BeginStep();
  const int manifolds = _dispatcher->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = _dispatcher->getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    if (points == 0) continue;
    const btManifoldPoint& first = m->getContactPoint(0);
    ColliderState* c0 = SideCollider(m->getBody0(), first.m_index0);
    ColliderState* c1 = SideCollider(m->getBody1(), first.m_index1);
    if (!c0 || !c1 || c0 == c1 || (c0->trigger && c1->trigger)) continue;
    bool touching = false;
    for (int k = 0; k < points && !touching; ++k) touching = m->getContactPoint(k).getDistance() <= 0;
    _tracker->Add(c0, c0->id, c1, c1->id, m, -1, touching);
  }
  for (std::size_t i = 0; i < _sweepHits.size(); ++i) {
    const SweepHit& h = _sweepHits[i];
    _tracker->Add(h.mover, h.mover->id, h.other, h.other->id, nullptr, static_cast<int>(i), true);
  }
  const std::vector<PairSample>& begins = _tracker->EndStep();

  _triggerEvents.clear();
  _contactEvents.clear();
  for (const PairSample& s : begins) {
    Collider& ca = *s.a->component;
    Collider& cb = *s.b->component;
    RigidBody* bodyA = s.a->body ? s.a->body->component : nullptr;
    RigidBody* bodyB = s.b->body ? s.b->body->component : nullptr;
    if (s.a->trigger || s.b->trigger) {
      PendingTrigger& ea = _triggerEvents.emplace_back();
      ea.receiver = &ca.Owner();
      DescribePair(ea.info, ca, cb, bodyB);
      ea.info.colliderIsTrigger = s.a->trigger;
      PendingTrigger& eb = _triggerEvents.emplace_back();
      eb.receiver = &cb.Owner();
      DescribePair(eb.info, cb, ca, bodyA);
      eb.info.colliderIsTrigger = s.b->trigger;
      continue;
    }
    PendingContact& ea = _contactEvents.emplace_back();
    ea.receiver = &ca.Owner();
    DescribePair(ea.info, ca, cb, bodyB);
    // Index: the other event may not be pushed before this one is complete.
    const std::size_t indexA = _contactEvents.size() - 1;
    PendingContact& eb = _contactEvents.emplace_back();
    ContactInfo& ia = _contactEvents[indexA].info;
    ContactInfo& ib = eb.info;
    eb.receiver = &cb.Owner();
    DescribePair(ib, cb, ca, bodyA);
    if (s.manifold) {
      const int points = std::min(s.manifold->getNumContacts(), ContactInfo::MAX_POINTS);
      for (int k = 0; k < points; ++k) {
        const btManifoldPoint& p = s.manifold->getContactPoint(k);
        const Vector3 onA = FromBullet(p.getPositionWorldOnA());  // on the manifold's first body
        const Vector3 onB = FromBullet(p.getPositionWorldOnB());
        const Vector3 n = FromBullet(p.m_normalWorldOnB);         // from the second body to the first
        ContactPoint& first = (s.aIsBody0 ? ia : ib).points[k];
        ContactPoint& second = (s.aIsBody0 ? ib : ia).points[k];
        first = ContactPoint{onB, n, p.getDistance()};
        second = ContactPoint{onA, -n, p.getDistance()};
      }
      ia.pointCount = ib.pointCount = points;
    } else {
      const SweepHit& h = _sweepHits[static_cast<std::size_t>(s.sweepIndex)];
      const bool aMoved = h.mover == s.a;
      ia.points[0] = ContactPoint{h.point, aMoved ? h.normal : -h.normal, 0};
      ib.points[0] = ContactPoint{h.point, aMoved ? -h.normal : h.normal, 0};
      ia.pointCount = ib.pointCount = 1;
      ia.swept = ib.swept = true;
    }
  }
}

void PhysicsWorld::DeliverEvents() {
  if (_triggerEvents.empty() && _contactEvents.empty()) return;
  // Handlers may switch, move, add or remove anything: the events were all taken beforehand.
  _delivering = true;
  for (std::size_t i = 0; i < _triggerEvents.size(); ++i) {
    SceneObject* object = _triggerEvents[i].receiver.Get();
    if (!object || object->IsDestroyed()) continue;
    const std::size_t n = object->Components().size();
    for (std::size_t k = 0; k < n && k < object->Components().size(); ++k) {
      Component* c = object->Components()[k].get();
      if (!c->IsDestroyed()) c->OnTriggerEnter(_triggerEvents[i].info);
    }
  }
  for (std::size_t i = 0; i < _contactEvents.size(); ++i) {
    SceneObject* object = _contactEvents[i].receiver.Get();
    if (!object || object->IsDestroyed()) continue;
    const std::size_t n = object->Components().size();
    for (std::size_t k = 0; k < n && k < object->Components().size(); ++k) {
      Component* c = object->Components()[k].get();
      if (!c->IsDestroyed()) c->OnContactBegin(_contactEvents[i].info);
    }
  }
  _delivering = false;
}

// --- Queries --------------------------------------------------------------------------------------

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, RaycastHit& hit,
                           std::uint32_t layerMask, bool hitTriggers) {
  Flush();
  const float length = glm::length(direction);
  if (length < 1e-8f || !(maxDistance > 0)) return false;
  const Vector3 dir = direction / length;
  const btVector3 from = ToBullet(origin);
  const btVector3 to = ToBullet(origin + dir * maxDistance);

  struct Collector final : btCollisionWorld::RayResultCallback {
    PhysicsWorld* physics = nullptr;
    std::uint32_t layers = 0;
    bool triggers = false;
    ColliderState* collider = nullptr;
    btVector3 normal{0, 1, 0};
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      if ((static_cast<std::uint32_t>(proxy->m_collisionFilterGroup) & layers) == 0) return false;
      return triggers || !IsTriggerObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
      const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
      ColliderState* c = physics->SideCollider(r.m_collisionObject, child);
      if (!c) return m_closestHitFraction;
      m_closestHitFraction = r.m_hitFraction;
      m_collisionObject = r.m_collisionObject;
      collider = c;
      normal = normalInWorldSpace ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
      return r.m_hitFraction;
    }
  } collector;
  collector.physics = this;
  collector.layers = layerMask;
  collector.triggers = hitTriggers;
  _dynamics->rayTest(from, to, collector);
  if (!collector.collider) return false;
  const float fraction = collector.m_closestHitFraction;
  hit.point = origin + dir * (maxDistance * fraction);
  hit.normal = FromBullet(collector.normal.normalized());
  hit.distance = maxDistance * fraction;
  hit.collider = collector.collider->component;
  hit.body = collector.collider->body ? collector.collider->body->component : nullptr;
  return true;
}

}  // namespace Engine::Physics
