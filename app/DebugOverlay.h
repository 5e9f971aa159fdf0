// The F1 debug overlay: frame time, physics step time, draw calls, the camera the rig films
// through, and the last events the game sent, as text in a dark box at the top left. While it
// shows, colliders without looks are drawn too.
#pragma once

#include <string>
#include <vector>

#include "engine/render/RenderStats.h"
#include "engine/ui/UiDrawList.h"

namespace Engine {
class World;
}

namespace App {

struct OverlayReadings {
  double frameMilliseconds = 0;    // between the starts of the last two frames
  double updateMilliseconds = 0;   // the last frame's work, rendering included
  double physicsMilliseconds = 0;
  int physicsSteps = 0;
  Engine::Render::RenderStats render;
  std::string camera;              // the active virtual camera ("none")
  std::string renderer;            // GL_RENDERER
  std::vector<std::string> events; // oldest first
};

class DebugOverlay {
 public:
  static constexpr std::size_t EVENTS_SHOWN = 6;

  bool Visible() const { return _visible; }
  void SetVisible(bool visible);
  void Toggle() { SetVisible(!_visible); }

  // The camera the main camera's rig films through, with its blend, or "none".
  static std::string ActiveCamera(Engine::World& world);
  // The names of the last `count` analytics events the game sent, oldest first.
  static std::vector<std::string> LastEvents(std::size_t count = EVENTS_SHOWN);
  static std::vector<std::string> Lines(const OverlayReadings& readings);
  // The lines as UI draw commands for a screen of the given size.
  static Engine::UI::UiDrawList Build(const std::vector<std::string>& lines, int screenWidth, int screenHeight);

 private:
  bool _visible = false;
};

}  // namespace App
