// A replay character: the player's look on the replay bones' layer, without an animator, driven
// by a timeline of the flip (from the open body to the tuck), hidden until its replay starts.
#pragma once

#include <memory>

#include "engine/animation/AnimationClip.h"
#include "engine/core/SceneObject.h"
#include "game/world/DummyPlayerCharacter.h"

namespace Engine {
class World;
}

namespace Content::Levels {

// The replay's flip, built from the character's own poses; its length comes from world.json
// ("replay.length").
std::shared_ptr<const Engine::AnimationClip> ReplayFlipClip();

Game::Scripts::Behaviours::DummyPlayerCharacter& BuildReplayCharacter(Engine::World& world, Engine::Transform* parent,
                                                                      const std::string& name);

}  // namespace Content::Levels
