// One pointer hit on a UI raycast target.
#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"

namespace Engine::UI {

class Graphic;

struct RaycastResult {
  Handle<SceneObject> object;  // the object of the graphic hit
  Handle<Graphic> graphic;
  int sortOrder = 0;           // of the canvas layer it lies in
  int depth = 0;               // its place in the draw order; higher lies on top
  Vector2 screenPosition{0, 0};

  bool IsValid() const { return object.Exists(); }
};

}  // namespace Engine::UI
