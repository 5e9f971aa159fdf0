// Debug switches of the drawing, shared by the whole program and reset with each new World.
#pragma once

namespace Engine {

class GraphicsDebug {
 public:
  // Colliders on objects without a MeshRenderer are drawn in a neutral material (so content that
  // has no looks yet still shows where its physics is). Trigger zones too when asked.
  static bool DrawColliders();
  static void SetDrawColliders(bool on);
  static bool DrawTriggers();
  static void SetDrawTriggers(bool on);
};

}  // namespace Engine
