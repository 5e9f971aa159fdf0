// One frame of the crash as the renderer would draw it now: the live shapes, particles, main
// camera, light and sky of a world.
#pragma once

#include <functional>

#include "engine/graphics/MeshShape.h"
#include "game/replay/CrashRecording.h"

namespace Engine {
class MeshRenderer;
class World;
}  // namespace Engine

namespace Game::Replay {

// What a renderer draws for a MeshRenderer that fits its collider; only the program, which links
// the renderer, knows. None: the authored shape.
using ShapeResolver = std::function<Engine::ShapeDescription(const Engine::MeshRenderer&)>;

CrashFrame SnapshotOf(const Engine::World& world, const ShapeResolver& resolve);

}  // namespace Game::Replay
