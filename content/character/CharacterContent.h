// The player character's template and the helmet templates, registered by address.
#pragma once

#include "engine/core/SceneObject.h"

namespace Engine {
class World;
}

namespace Content {

inline constexpr const char* PLAYER_CHARACTER_ADDRESS = "Characters/Player";

// Registers "Characters/Player" and the helmets "Characters/Helmets/1" to "/6" with the asset
// system, and the economy resources the character's inventory comes from (calling again does
// nothing).
void RegisterCharacterContent();

namespace Character {
// The player character under `parent`: the spun root body with the character's components, its
// rotation point and its look (BuildRig). The level sets groundPoint and calls Initialize.
Engine::SceneObject& BuildPlayerCharacter(Engine::World& world, Engine::Transform* parent);
// A helmet of the given level (1 to 6) under `parent`, built from its authored parts.
Engine::SceneObject& BuildHelmet(Engine::World& world, Engine::Transform* parent, int level);
}  // namespace Character

}  // namespace Content
