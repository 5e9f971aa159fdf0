// The authored content of the game: registers every scene, template and resource with the engine.
#pragma once

namespace Engine {
class World;
}

namespace Content {

// The scene the program starts with: the service layer boots there and loads the main scene.
inline constexpr const char* FIRST_SCENE = "Boot";
inline constexpr const char* BOOT_SCENE = "Boot";
inline constexpr const char* MAIN_SCENE = "Main";

// Registers scenes with `world` and templates/resources with the asset system (idempotent).
void RegisterAll(Engine::World& world);

}  // namespace Content
