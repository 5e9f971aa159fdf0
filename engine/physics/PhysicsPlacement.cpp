// Placing bodies and colliders in Bullet: which body a collider belongs to, a body's shape, mass
// and inertia built from its colliders, its motion type, and entering and leaving the simulation.
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include "engine/physics/JointState.h"
#include "engine/physics/PhysicsWorldDetail.h"
#include "engine/physics/RigidBody.h"

namespace Engine::Physics {

// A body's Bullet shape and its sizes, as RebuildBody builds them.
struct BodyShape {
  std::unique_ptr<btCollisionShape> shape;  // the one centred collider, or the compound; null if none
  std::vector<std::unique_ptr<btConvexShape>> children;
  bool compound = false;
  float minExtent = 0;
  float radius = 0;
};

namespace {

// Continuous collision: motion threshold and swept sphere as shares of the smallest size.
constexpr float CCD_THRESHOLD_SHARE = 0.5f;
constexpr float CCD_RADIUS_SHARE = 0.4f;

// A body's solid colliders in its frame (metres, unscaled), in compound child order.
struct SolidLayout {
  std::vector<std::unique_ptr<btConvexShape>> shapes;
  std::vector<Vector3> offsets;
  std::vector<Quaternion> turns;
  std::vector<float> volumes;
  float totalVolume = 0;
  Vector3 weighted{0, 0, 0};  // offsets times volumes
  Vector3 plain{0, 0, 0};     // offsets
};

SolidLayout LayOutSolids(BodyState& b, const Transform& t, const Vector3& position, const Quaternion& inverse) {
  const std::size_t n = b.solids.size();
  SolidLayout layout;
  layout.offsets.resize(n);
  layout.turns.resize(n);
  layout.volumes.resize(n);
  layout.shapes.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    ColliderState& s = *b.solids[i];
    const Collider& c = *s.component;
    const Transform& ct = c.GetTransform();
    s.scale = glm::abs(ct.LossyScale());
    s.childIndex = static_cast<int>(i);
    s.version = &ct == &t ? 0 : ct.Version() - t.Version();
    layout.offsets[i] = inverse * (ct.TransformPoint(c.Center()) - position);
    layout.turns[i] = glm::normalize(inverse * ct.Rotation());
    layout.shapes.push_back(c.MakeShape(s.scale));
    layout.volumes[i] = c.Volume(s.scale);
    layout.totalVolume += layout.volumes[i];
    layout.weighted += layout.offsets[i] * layout.volumes[i];
    layout.plain += layout.offsets[i];
  }
  return layout;
}

// Followers remember how far their transforms had moved against the body's, to see them move.
void NoteFollowerOffsets(BodyState& b, const Transform& t) {
  for (ColliderState* f : b.followers) {
    const Transform& ct = f->component->GetTransform();
    f->version = &ct == &t ? 0 : ct.Version() - t.Version();
  }
}

// The authored centre of mass (object axes, scaled with the object), or the colliders' centre by
// volume.
Vector3 CenterOfMass(const SolidLayout& layout, const std::optional<Vector3>& authored, const Vector3& scale) {
  const std::size_t n = layout.offsets.size();
  if (authored) return scale * *authored;
  if (n == 0) return Vector3(0, 0, 0);
  return layout.totalVolume > 0 ? layout.weighted / layout.totalVolume : layout.plain / static_cast<float>(n);
}

btTransform ChildPose(const SolidLayout& layout, std::size_t i, const Vector3& com) {
  return btTransform(ToBullet(layout.turns[i]), ToBullet(layout.offsets[i] - com));
}

// One collider centred on the centre of mass is the body's shape; anything else is a compound.
BodyShape ShapeBody(SolidLayout& layout, const Vector3& com) {
  const std::size_t n = layout.shapes.size();
  BodyShape shape;
  if (n == 1 && glm::length(layout.offsets[0] - com) < 1e-5f && std::fabs(layout.turns[0].w) > 1.0f - 1e-6f) {
    shape.shape = std::move(layout.shapes[0]);
  } else if (n > 0) {
    auto c = std::make_unique<btCompoundShape>(n > 8);
    for (std::size_t i = 0; i < n; ++i) c->addChildShape(ChildPose(layout, i, com), layout.shapes[i].get());
    shape.children = std::move(layout.shapes);
    shape.shape = std::move(c);
    shape.compound = true;
  }
  return shape;
}

// Inertia about the centre of mass from the colliders, mass shared by volume.
Vector3 BodyInertia(const SolidLayout& layout, const BodyShape& shape, const Vector3& com, float mass) {
  const std::size_t n = layout.offsets.size();
  if (n == 0) return Vector3(0.1f * mass);  // a solid sphere of 0.5 m
  Vector3 inertia(0, 0, 0);
  for (std::size_t i = 0; i < n; ++i) {
    const float m = mass * (layout.totalVolume > 0 ? layout.volumes[i] / layout.totalVolume : 1.0f / static_cast<float>(n));
    btVector3 local(0, 0, 0);
    const btCollisionShape& child = shape.compound ? *shape.children[i] : *shape.shape;
    child.calculateLocalInertia(m, local);
    const glm::mat3 r = glm::mat3_cast(layout.turns[i]);
    const Vector3 d = layout.offsets[i] - com;
    for (int a = 0; a < 3; ++a) {
      inertia[a] += r[0][a] * r[0][a] * local.x() + r[1][a] * r[1][a] * local.y() + r[2][a] * r[2][a] * local.z();
      inertia[a] += m * (glm::dot(d, d) - d[a] * d[a]);
    }
  }
  return glm::max(inertia, Vector3(1e-6f));
}

// The smallest size and the bounding radius about the centre of mass grow with each part.
void GrowExtents(const btCollisionShape& shape, const btTransform& local, float& minExtent, float& radius) {
  btVector3 lo, hi;
  shape.getAabb(local, lo, hi);
  const btVector3 size = hi - lo;
  const float smallest = std::min({size.x(), size.y(), size.z()});
  minExtent = minExtent > 0 ? std::min(minExtent, smallest) : smallest;
  radius = std::max({radius, lo.length(), hi.length()});
}

// Sizes for continuous collision and for sweeps.
void MeasureShape(const SolidLayout& layout, const Vector3& com, BodyShape& shape) {
  if (shape.shape && !shape.compound) GrowExtents(*shape.shape, btTransform::getIdentity(), shape.minExtent, shape.radius);
  if (shape.compound)
    for (std::size_t i = 0; i < shape.children.size(); ++i)
      GrowExtents(*shape.children[i], ChildPose(layout, i, com), shape.minExtent, shape.radius);
}

}  // namespace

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
  b.scale = t.LossyScale();
  b.version = t.Version();
  b.depth = DepthOf(t);

  SolidLayout layout = LayOutSolids(b, t, position, glm::inverse(rotation));
  NoteFollowerOffsets(b, t);
  b.comOffset = CenterOfMass(layout, rb._centerOfMass, b.scale);
  BodyShape shape = ShapeBody(layout, b.comOffset);
  b.inertia = BodyInertia(layout, shape, b.comOffset, rb._mass);
  MeasureShape(layout, b.comOffset, shape);

  // Out of the simulation while the shape changes, then back in at the transform's pose.
  const bool wasInWorld = b.inWorld;
  if (wasInWorld) BulletRemove(b);
  SwapShape(b, shape);
  ApplyMotionType(b);
  PlaceRebuiltBody(b, ToBullet(rotation, position + rotation * b.comOffset));
  if (wasInWorld) {
    BulletAdd(b);
    AddFollowers(b);
  }
  UpdateJointsOf(b);
}

void PhysicsWorld::SwapShape(BodyState& b, BodyShape& shape) {
  b.body->setCollisionShape(shape.shape ? shape.shape.get() : b.emptyShape.get());
  // The old shapes go only now that the body no longer points at them.
  b.shape = std::move(shape.shape);
  b.childShapes = std::move(shape.children);
  b.compound = shape.compound;
  b.minExtent = shape.minExtent;
  b.boundRadius = shape.radius;
  if (!b.solids.empty()) {
    b.body->setFriction(b.solids[0]->component->Friction());
    b.body->setRestitution(b.solids[0]->component->Bounciness());
  }
}

void PhysicsWorld::PlaceRebuiltBody(BodyState& b, const btTransform& pose) {
  b.body->setWorldTransform(pose);
  b.body->setInterpolationWorldTransform(pose);
  PlaceFollowers(b);
  // Triggers carried along count for the sweeps' sizes, not for continuous collision.
  for (ColliderState* f : b.followers) GrowExtents(*f->shape, f->localToBody, b.minExtent, b.boundRadius);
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
  AddFollowers(b);
}

void PhysicsWorld::AddFollowers(BodyState& b) {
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

}  // namespace Engine::Physics
