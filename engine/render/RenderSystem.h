// Plugs a Renderer into a World's frame: in the rendering phase it draws the frame into the
// current target. The program keeps the target up to date (window resizes) and may hold frames
// back (a screenshot run draws only the frame it saves).
#pragma once

#include <functional>

#include "engine/core/System.h"
#include "engine/render/Renderer.h"

namespace Engine {
class World;
}

namespace Engine::Render {

class RenderSystem final : public System {
 public:
  RenderSystem(World& world, Renderer& renderer) : _world(world), _renderer(renderer) {}
  // Installs the system in `world` (once) and answers it.
  static RenderSystem& Install(World& world, Renderer& renderer);

  FrameTarget target;
  // Asked each frame; false skips drawing that frame. None: every frame is drawn.
  std::function<bool()> shouldRender;

  // Whether the frame that just ran was drawn.
  bool DrewLastFrame() const { return _drew; }
  Renderer& GetRenderer() { return _renderer; }

  // The placements each step leaves, for drawing between the last two (nothing is written back).
  void OnPhysicsStep(double step) override;
  void OnRender() override;

 private:
  World& _world;
  Renderer& _renderer;
  bool _drew = false;
};

}  // namespace Engine::Render
