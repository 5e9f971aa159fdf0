// Camera lookups and derived values.
#include "engine/camera/Camera.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace Engine {

float Camera::Aspect() const {
  if (targetTexture) return targetTexture->Aspect();
  const ScreenState& screen = Owner().GetWorld().ScreenData();
  // A screen without height yields 1 instead of dividing by zero; 1280 by 720 yields about 1.78.
  return screen.height > 0 ? static_cast<float>(screen.width) / static_cast<float>(screen.height) : 1.0f;
}

Camera* Camera::Main(const World& world) {
  // A camera marked main but inactive or disabled is passed over, so a later one can be chosen.
  for (Camera* c : world.FindAll<Camera>())
    if (c->isMain && c->IsActiveAndEnabled()) return c;
  return nullptr;
}

Camera* Camera::Main() {
  World* world = World::CurrentOrNull();
  return world ? Main(*world) : nullptr;
}

}  // namespace Engine
