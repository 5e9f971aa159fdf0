// Collision layers of the game's content and which of them touch. A character's bones do not
// touch each other or the platform they stand on.
#pragma once

namespace Engine::Physics {
class PhysicsWorld;
}

namespace Content::Layers {

inline constexpr int DEFAULT = 0;
inline constexpr int BONES = 8;          // the player character's bone colliders
inline constexpr int PLATFORM = 9;       // the launch platform and its tower
inline constexpr int OBSTACLE = 10;      // intact obstacles of the stack
inline constexpr int PIECE = 11;         // pieces of broken obstacles
inline constexpr int GROUND = 12;        // colliders tagged "Ground"
inline constexpr int REPLAY_ZONE = 13;   // the recorder zone (a trigger)
inline constexpr int REPLAY_BONES = 14;  // bones of the replay characters

// Sets which of the layers above touch (idempotent; layers not named here are left alone).
void ApplyLayerMatrix(Engine::Physics::PhysicsWorld& physics);

}  // namespace Content::Layers
