#include "content/world/PhysicsLayers.h"

#include <array>
#include <utility>

#include "engine/physics/PhysicsWorld.h"

namespace Content::Layers {

namespace {

constexpr std::array<int, 8> GAME_LAYERS = {DEFAULT, BONES, PLATFORM, OBSTACLE, PIECE, GROUND, REPLAY_ZONE, REPLAY_BONES};

// Every pair the game wants to touch; any other pair of the layers above does not.
// - Bones hit obstacles and the ground, and cross the recorder zone; they never touch each other,
//   the platform they stand on, or loose pieces (a piece would switch the ragdoll on again and
//   stop the fall on it, and a fall must end on the ground).
// - Replay bones hit the same obstacles and the ground, and nothing else: the zone records the
//   player only.
// - Pieces fly against each other, the ground, the platform tower and the intact obstacles.
// - Intact obstacles are kinematic and stacked: they need not hear of each other.
constexpr std::array<std::pair<int, int>, 14> TOUCHING = {{
    {BONES, OBSTACLE},
    {BONES, GROUND},
    {BONES, REPLAY_ZONE},
    {BONES, DEFAULT},
    {REPLAY_BONES, OBSTACLE},
    {REPLAY_BONES, GROUND},
    {PIECE, PIECE},
    {PIECE, GROUND},
    {PIECE, PLATFORM},
    {PIECE, OBSTACLE},
    {PIECE, DEFAULT},
    {DEFAULT, DEFAULT},
    {DEFAULT, GROUND},
    {DEFAULT, OBSTACLE},
}};

}  // namespace

void ApplyLayerMatrix(Engine::Physics::PhysicsWorld& physics) {
  for (int a : GAME_LAYERS)
    for (int b : GAME_LAYERS) physics.SetLayerCollision(a, b, false);
  for (const auto& [a, b] : TOUCHING) physics.SetLayerCollision(a, b, true);
}

}  // namespace Content::Layers
