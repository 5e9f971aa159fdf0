/*
 * Registers the economy content, screens and level assets at once, but ties each scene name to a
 * builder that runs only when the world invokes it.
 */
#include "content/Content.h"

#include "content/economy/EconomyContent.h"
#include "content/frame/BootScene.h"
#include "content/frame/MainScene.h"
#include "content/ui/Screens.h"
#include "engine/core/World.h"

namespace Content {

void RegisterAll(Engine::World& world) {
  RegisterEconomyContent();
  RegisterScreens();
  RegisterLevelAssets();
  world.RegisterScene(BOOT_SCENE, [](Engine::World& w) { BuildBootScene(w); });
  world.RegisterScene(MAIN_SCENE, [](Engine::World& w) { BuildMainScene(w); });
}

}  // namespace Content
