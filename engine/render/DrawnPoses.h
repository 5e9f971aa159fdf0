// Where the drawing puts what the physics moves: between the last two physics steps, by how far
// the fixed-step clock has run into the next one. Physics steps come at 50 Hz of game time and
// frames at the screen's rate (at 0.4 speed three frames share one step), so drawing the step's
// placement as it stands would repeat poses. The placements are read here and never written
// back: game code, the physics and the recorders keep seeing the step's own placement.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {
class Transform;
class World;
}  // namespace Engine

namespace Engine::Render {

struct DrawnPlacement {
  Vector3 position{0, 0, 0};
  Quaternion rotation{1, 0, 0, 0};
  Vector3 scale{1, 1, 1};
};

class DrawnPoses {
 public:
  // After each physics step: the placements it left, of every node above a drawn shape.
  void CaptureStep(World& world);
  // Drawing this frame, `blend` of the way (0..1) from the step before the last to the last;
  // `worldStep` is the world's physics step count.
  void BeginFrame(float blend, std::uint64_t worldStep);
  // The world placement to draw `node` at: each placement in its chain that is still the one
  // the last step left is blended from the step before; one that frame code has changed since
  // (an animation, a teleport, a camera) is drawn as it is now.
  DrawnPlacement Placement(const Transform& node);

 private:
  struct Local {
    Vector3 position{0, 0, 0};
    Quaternion rotation{1, 0, 0, 0};
    Vector3 scale{1, 1, 1};
    bool operator==(const Local&) const = default;
  };
  struct History {
    Local before, last;
    std::uint64_t step = 0;      // the step `last` was read at
    bool movedBetween = false;   // frame code moved it after that step: no blend across the move
  };

  static Local LocalOf(const Transform& node);
  // The placement a node's DrawnLead gives it while it has no step of its own (`before` false:
  // drawn now; true: the step before its first).
  static bool LeadOf(const Transform& node, std::uint64_t worldStep, bool before, float blend, Local& out);
  Local DrawnLocal(const Transform& node);

  std::unordered_map<const Transform*, History> _history;
  std::vector<const Transform*> _chain;
  std::uint64_t _step = 0;
  std::uint64_t _worldStep = 0;
  float _blend = 1;
};

}  // namespace Engine::Render
