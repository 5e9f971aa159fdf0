// The authored content of the game: registers every scene, template and resource with the engine.
#pragma once

namespace Engine {
class World;
}

namespace Content {

// The scene the program starts with.
inline constexpr const char* FIRST_SCENE = "Main";
inline constexpr const char* MAIN_SCENE = "Main";

// Registers scenes with `world` and templates/resources with the asset system (idempotent).
void RegisterAll(Engine::World& world);

}  // namespace Content
