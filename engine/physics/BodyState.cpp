// A body's Bullet side starts as a unit body with an empty shape, until its colliders are known.
#include "engine/physics/BodyState.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>

namespace Engine::Physics {

BodyState::BodyState(RigidBody& owner) : component(&owner) {
  emptyShape = std::make_unique<btEmptyShape>();
  btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, emptyShape.get(), btVector3(0.1f, 0.1f, 0.1f));
  body = std::make_unique<btRigidBody>(info);
  body->setUserPointer(this);
  body->setUserIndex(BODY_OBJECT);
}

BodyState::~BodyState() {
  // The body goes first: it points at the shapes.
  body.reset();
}

}  // namespace Engine::Physics
