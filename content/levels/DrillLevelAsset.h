// The level assets behind the entries of the level list: every level is the same drill level
// (tower, character, stack on its plinth, recorder zone, replay characters, cameras, close-up
// and confetti) in its own look and stack placement. Shared numbers come from
// content/data/world.json, each level's own from content/data/level_<id>.json.
#pragma once

#include <string>

#include "engine/core/SceneObject.h"

namespace Engine {
class World;
}

namespace Content::Levels {

// Builds the level `id` under `parent` (nullptr: the scene root); its root carries the level.
Engine::SceneObject& BuildDrillLevel(Engine::World& world, Engine::Transform* parent, const std::string& id);

// Registers the obstacle templates and the character, then `address` as the level `id`
// (an address registered already is left alone).
void RegisterDrillLevel(const std::string& id, const std::string& address);

}  // namespace Content::Levels
