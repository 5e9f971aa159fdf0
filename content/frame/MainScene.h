// The main scene: the game root and the scene-wide controllers, and the level list.
#pragma once

namespace Engine {
class World;
}

namespace Content {

void BuildMainScene(Engine::World& world);
// Registers the level assets named by the level list.
void RegisterLevelAssets();

}  // namespace Content
