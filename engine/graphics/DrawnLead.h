// On a node that appears in the middle of a motion it plays back (a recorded path, one placement
// per physics step): where that motion had it the two steps before it appeared, in its parent's
// space. The drawing blends through them until the node's own steps take over, so its first
// frames move as every later one does instead of holding one placement. Read by the drawing only.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {

class DrawnLead : public Component {
 public:
  struct Placement {
    Vector3 position{0, 0, 0};
    Quaternion rotation{1, 0, 0, 0};
  };
  Placement twoStepsBefore, oneStepBefore;
  // The world's physics step count when the node appeared; the lead holds until the step after.
  std::uint64_t appearedAfterStep = 0;
  bool armed = false;
};

}  // namespace Engine
