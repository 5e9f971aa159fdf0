// A camera: the lens and the image it renders, from its object's placement. The main camera
// (isMain) renders the game to the screen and carries the blending rig; others may render into
// a texture.
#pragma once

#include <memory>

#include "engine/camera/RenderTexture.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace Engine {

class SceneObject;
class World;

class Camera : public Component {
 public:
  float fieldOfView = 60;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000;
  Color clearColor{0.19f, 0.30f, 0.47f, 1};
  // Cameras render in increasing depth; the later one draws over the earlier.
  float depth = 0;
  bool isMain = false;
  // None: the screen.
  std::shared_ptr<RenderTexture> targetTexture;
  // What this camera films through whatever stands in front of it: in its view (only), shapes
  // that reach the line from the lens to `sightPoint` (world) are not drawn, except this
  // object's own and those below it. Floors stay. None: everything is drawn.
  Handle<SceneObject> keepInSight;
  Vector3 sightPoint{0, 0, 0};

  bool IsMain() const { return isMain; }
  // Width over height of what it renders into: the texture, or else the screen.
  float Aspect() const;

  // The first active and enabled camera marked main, in creation order; nullptr when none.
  static Camera* Main(const World& world);
  static Camera* Main();
};

}  // namespace Engine
