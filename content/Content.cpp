#include "content/Content.h"

#include "engine/core/World.h"

namespace Content {

void RegisterAll(Engine::World& world) {
  world.RegisterScene(MAIN_SCENE, [](Engine::World&) {});
}

}  // namespace Content
