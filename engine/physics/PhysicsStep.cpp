// The physics step: the pose exchange with the transforms, the sweeps of fast kinematic bodies,
// the simulation itself, and contact and trigger reporting after it.
#include <algorithm>
#include <cassert>
#include <cmath>

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include "engine/physics/ContactTracker.h"
#include "engine/physics/PhysicsWorldDetail.h"
#include "engine/physics/RigidBody.h"

namespace Engine::Physics {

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

bool SamePose(const btTransform& a, const btTransform& b) {
  if ((a.getOrigin() - b.getOrigin()).length2() > SAME_POSITION * SAME_POSITION) return false;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      if (std::fabs(a.getBasis()[r][c] - b.getBasis()[r][c]) > SAME_BASIS) return false;
  return true;
}

bool SameScale(const Vector3& a, const Vector3& b) { return glm::all(glm::lessThanEqual(glm::abs(a - b), Vector3(1e-6f))); }

}  // namespace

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
  SyncKinematicBodies();
  SyncDynamicBodies();
  SyncStaticColliders();
  CheckWatchedColliders();
  RequeueRechecked();
  Flush();
}

// Kinematic bodies follow their transforms; one that moved far this step is swept from its
// previous pose.
void PhysicsWorld::SyncKinematicBodies() {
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
    RefreshAabbs(b, to);
    const float move = (to.getOrigin() - from.getOrigin()).length();
    const float turn = from.getRotation().angleShortestPath(to.getRotation());
    if (b.minExtent > 0 && move + turn * b.boundRadius > SWEEP_SHARE * b.minExtent)
      _sweeps.push_back(Sweep{&b, from, to});
  }
}

// Dynamic bodies drive their transforms, except where game code has moved one since.
void PhysicsWorld::SyncDynamicBodies() {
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
    RefreshAabbs(b, to);
  }
}

// After a body was placed at `pose` (its interpolation pose too, for a dynamic one: Bullet
// widens a moving body's bounds by it), its bounds and its followers go with it.
void PhysicsWorld::RefreshAabbs(BodyState& b, const btTransform& pose) {
  _dynamics->updateSingleAabb(b.body.get());
  for (ColliderState* f : b.followers) {
    f->object->setWorldTransform(pose * f->localToBody);
    _dynamics->updateSingleAabb(f->object.get());
  }
}

// Colliders without a body follow their transforms; a moved one wakes for a step so that what it
// was moved into is found.
void PhysicsWorld::SyncStaticColliders() {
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
}

// Colliders on child objects of a body: moved against the body, or no longer under it.
void PhysicsWorld::CheckWatchedColliders() {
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
}

// Colliders found re-sized or under another body start over.
void PhysicsWorld::RequeueRechecked() {
  for (Collider* c : _recheck) {
    DropColliderState(*c);
    QueueCollider(*c);
  }
  _recheck.clear();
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

}  // namespace Engine::Physics
