// Placing virtual cameras on their targets.
#include "engine/camera/VirtualCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/CameraSystem.h"
#include "engine/core/SceneObject.h"

namespace Engine {

CameraState CameraState::Lerp(const CameraState& a, const CameraState& b, float t) {
  CameraState s;
  s.position = glm::mix(a.position, b.position, t);
  // Normalising removes rounding error, so the blended rotation stays a unit quaternion.
  s.rotation = glm::normalize(glm::slerp(a.rotation, b.rotation, t));
  s.fieldOfView = Engine::Lerp(a.fieldOfView, b.fieldOfView, t);
  return s;
}

void VirtualCamera::SetFollow(Transform* target) { follow = target ? Handle<SceneObject>(&target->Owner()) : nullptr; }
void VirtualCamera::SetLookAt(Transform* target) { lookAt = target ? Handle<SceneObject>(&target->Owner()) : nullptr; }

CameraState VirtualCamera::State() const {
  const Transform& t = GetTransform();
  return CameraState{t.Position(), t.Rotation(), fieldOfView};
}

void VirtualCamera::OnCreate() { CameraSystem::Of(Owner().GetWorld()).Register(*this); }

void VirtualCamera::OnEnable() {
  // Each enabling takes a new number, so switching a camera off and on again makes it win ties.
  // The snap then makes it start in place instead of gliding from its old position.
  _activationOrder = CameraSystem::Of(Owner().GetWorld()).NextActivationOrder();
  _snap = true;
}

Vector3 VirtualCamera::AboveFloor(Vector3 point) const {
  if (floorHeight) point.y = std::max(point.y, *floorHeight);
  return point;
}

void VirtualCamera::UpdatePlacement(double deltaSeconds) {
  Transform& t = GetTransform();
  if (SceneObject* target = follow.Get(); target && !target->IsDestroyed()) {
    // The floor limits the target's point before the offset is added: a target at height -2 with
    // floor 0 and offset 5 puts the camera at 5, not 3.
    const Vector3 wanted = AboveFloor(target->GetTransform().Position()) + followOffset;
    Vector3 position = wanted;
    if (damping > 0 && !_snap) {
      // The exponential makes the glide independent of frame rate: with damping 1, one second
      // closes about 63% of the gap to a still target, in one step or in many.
      const float k = 1.0f - static_cast<float>(std::exp(-std::max(0.0, deltaSeconds) / damping));
      position = glm::mix(t.Position(), wanted, k);
    }
    t.SetPosition(position);
  }
  if (SceneObject* target = lookAt.Get(); target && !target->IsDestroyed()) {
    // Measured after the move above, so the camera aims from its new position.
    const Vector3 towards = AboveFloor(target->GetTransform().Position()) - t.Position();
    // Standing on the target leaves the rotation as it was.
    if (glm::length(towards) > 1e-5f) t.SetRotation(LookRotation(towards));
  }
  _snap = false;
}

}  // namespace Engine
