/*
 * Switches an obstacle between its intact model and loose pieces moved by physics, and back.
 * Initialize records the world poses of the obstacle and its pieces, Break detaches the pieces and
 * pushes them, and Restore writes the poses back and reattaches them. Poses and pieces are matched
 * by index, so Initialize must come before Restore and brokenPieces must keep its order in
 * between.
 */
#include "game/world/BreakableObstacleBehaviour.h"

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace Game::Scripts::Behaviours::Ketterfall {

namespace {
constexpr float UPWARDS_MODIFIER = 0.01f;

void SetShown(const Engine::Handle<Engine::SceneObject>& object, bool shown) {
  if (auto* o = object.Get()) o->SetActive(shown);
}
}  // namespace

void BreakableObstacleBehaviour::Initialize() {
  ObstacleBehaviour::Initialize();
  if (auto* b = body.Get()) b->SetKinematic(true);
  SetShown(unbrokenObstacle, true);
  SetShown(brokenObstacle, false);
  _originalPosition = GetTransform().Position();
  _originalRotation = GetTransform().Rotation();
  for (const auto& piece : brokenPieces) {
    const Engine::Transform& t = piece->GetTransform();
    _originalPositions.push_back(t.Position());
    _originalRotations.push_back(t.Rotation());
  }
}

void BreakableObstacleBehaviour::Break(const Engine::Transform& groundPoint) {
  if (auto* box = _boundingBox.Get()) box->SetEnabled(false);
  if (auto* b = body.Get()) b->SetKinematic(false);
  SetShown(unbrokenObstacle, false);
  SetShown(brokenObstacle, true);
  if (auto* burst = debris.Get(); burst && !_burst && debrisCount > 0) {
    burst->Emit(debrisCount);
    _burst = true;
  }

  const Engine::Vector3 g = groundPoint.Position();
  const Engine::Vector3 up = groundPoint.Up();
  const Engine::Vector3 forward = groundPoint.Forward();
  const Engine::Vector3 right = groundPoint.Right();
  auto& random = Engine::Random::Stream("game");
  for (const auto& handle : brokenPieces) {
    const float r1 = random.Range(-1.0f, 1.0f);
    const float r2 = random.Range(-0.5f, 0.5f);
    Engine::RigidBody& piece = *handle;
    // Detached with its world pose kept, so the piece starts where it stood in the model and no
    // longer follows the obstacle.
    piece.GetTransform().SetParent(nullptr, true);
    piece.SetKinematic(false);
    const float f = random.Range(force, 5.0f * force);
    // Each piece gets its own blast centre. With the ground point at the origin and unrotated, r1
    // = 0.5 and r2 = -0.25 put it 1 below, 0.5 forward and 0.25 to the left.
    const Engine::Vector3 point = g - up + forward * r1 + right * r2;
    piece.AddExplosionForce(f, point, radius, UPWARDS_MODIFIER);
  }
  OnBroken();
}

void BreakableObstacleBehaviour::Restore() {
  ObstacleBehaviour::Restore();
  if (auto* box = _boundingBox.Get()) box->SetEnabled(true);
  if (auto* b = body.Get()) b->SetKinematic(true);
  GetTransform().SetPositionAndRotation(_originalPosition, _originalRotation);
  Engine::Transform* container = brokenObstacle ? &brokenObstacle->GetTransform() : nullptr;
  for (std::size_t i = 0; i < brokenPieces.size(); ++i) {
    Engine::RigidBody& piece = *brokenPieces[i];
    // Made kinematic before it is moved, so that physics no longer drives the piece when its pose
    // is written.
    piece.SetKinematic(true);
    // The recorded pose is in world space, and the reparenting below keeps it whatever the
    // container's own pose. A piece without a recorded pose makes at() throw.
    piece.GetTransform().SetPositionAndRotation(_originalPositions.at(i), _originalRotations.at(i));
    piece.GetTransform().SetParent(container, true);
  }
  SetShown(unbrokenObstacle, true);
  SetShown(brokenObstacle, false);
  // Lets the next Break emit debris again.
  _burst = false;
}

// Break and Restore must not follow, as both dereference every piece handle and the pieces are
// destroyed here.
void BreakableObstacleBehaviour::Dispose() {
  SetShown(unbrokenObstacle, true);
  SetShown(brokenObstacle, false);
  for (const auto& piece : brokenPieces)
    if (auto* p = piece.Get()) Owner().GetWorld().Destroy(p->Owner());
}

}  // namespace Game::Scripts::Behaviours::Ketterfall
