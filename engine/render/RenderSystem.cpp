/*
 * Passes the world's physics steps and rendering phase on to the renderer, which draws into the
 * target set here.
 */
#include "engine/render/RenderSystem.h"

#include "engine/core/World.h"

namespace Engine::Render {

RenderSystem& RenderSystem::Install(World& world, Renderer& renderer) {
  // A repeated call keeps the first system and ignores the renderer it was given.
  if (auto* existing = world.GetSystem<RenderSystem>()) return *existing;
  return world.AddSystem<RenderSystem>(world, renderer);
}

void RenderSystem::OnPhysicsStep(double) { _renderer.NotePhysicsStep(_world); }

void RenderSystem::OnRender() {
  _drew = !shouldRender || shouldRender();
  if (_drew) _renderer.RenderFrame(_world, target);
}

}  // namespace Engine::Render
