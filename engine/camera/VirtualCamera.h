// A virtual camera: a candidate shot for the main camera. It places its own object each frame
// (before the rig picks a shot): at the follow target's position plus followOffset (world axes),
// turned to look at the look-at target; without a target it keeps its own placement on that
// side. The rig on the main camera films through the live virtual camera of highest priority;
// "live" means its object is active and the component enabled.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace Engine {

class SceneObject;
class Transform;

enum class CameraBlendStyle { Cut, EaseInOut, Linear };

struct CameraBlend {
  CameraBlendStyle style = CameraBlendStyle::EaseInOut;
  float time = 2;  // seconds
};

// What a camera sees from: a world placement and a vertical field of view.
struct CameraState {
  Vector3 position{0, 0, 0};
  Quaternion rotation{1, 0, 0, 0};
  float fieldOfView = 60;

  static CameraState Lerp(const CameraState& a, const CameraState& b, float t);
};

class VirtualCamera : public Component {
 public:
  int priority = 10;
  Handle<SceneObject> follow;
  Handle<SceneObject> lookAt;
  Vector3 followOffset{0, 0, 0};
  // Seconds for the position to close about two thirds of the gap to where it should be; 0
  // follows exactly. A camera that has just become live starts in place.
  float damping = 0;
  float fieldOfView = 60;
  // The followed and looked-at points never read below this height: a target that sinks under
  // the ground is filmed from above it, not from inside the ground.
  std::optional<float> floorHeight;
  // How the rig blends to this camera when it becomes the pick; the rig's default without one.
  std::optional<CameraBlend> blendIn;

  void SetFollow(Transform* target);
  void SetLookAt(Transform* target);
  bool IsLive() const { return IsActiveAndEnabled(); }
  // Its shot as of the last camera phase (or its placement now, before the first one).
  CameraState State() const;
  // Grows each time a virtual camera becomes live: the latest wins a tie in priority.
  std::uint64_t ActivationOrder() const { return _activationOrder; }

  // Places the camera for this frame; the camera system calls it in the camera phase.
  void UpdatePlacement(double deltaSeconds);

 protected:
  void OnCreate() override;
  void OnEnable() override;

 private:
  Vector3 AboveFloor(Vector3 point) const;

  std::uint64_t _activationOrder = 0;
  bool _snap = true;
};

}  // namespace Engine
