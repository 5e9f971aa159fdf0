// The game's window: a portrait SDL window (540 x 960 unless told otherwise, resizable) with the
// renderer on its GL context, the picture letterboxed to 9:16 inside it.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/GlContext.h"
#include "engine/render/PixelImage.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"

namespace Engine {
class World;
}

namespace App {

struct WindowOptions {
  int width = 540;
  int height = 960;
  bool vsync = true;
  std::string title = "Ketterfall";
};

// What the window saw since the last pump, beyond what it passed to the game itself.
struct WindowEvents {
  bool closed = false;
  bool toggleOverlay = false;  // F1
};

// The window turns its events into what the game understands: mouse and touch drive the pointer
// (in the picture's pixels, which is the screen the game sees), focus loss is reported as focus,
// minimising as a pause, and closing the window as the end of the run. Frames are paced by vsync
// and, when the game asks for a lower rate than the display's, by waiting.
//
// The same class draws offscreen (SDL's offscreen driver, no X server) for screenshots: the same
// picture at the same size, read back instead of shown.
class Window {
 public:
  // A window on the display; nullptr (and why in `error`) when there is no display or no GL.
  static std::unique_ptr<Window> Open(const WindowOptions& options, std::string* error);
  // The same picture drawn offscreen at width x height.
  static std::unique_ptr<Window> OpenOffscreen(int width, int height, std::string* error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // The display's refresh rate (60 when it does not say, or offscreen).
  int RefreshRate() const { return _refreshRate; }
  // Size of the picture the game sees, in pixels.
  int ScreenWidth() const { return _target.viewport.width; }
  int ScreenHeight() const { return _target.viewport.height; }
  bool Offscreen() const { return _context->Offscreen(); }
  bool Minimised() const { return _minimised; }
  const std::string& RendererName() const { return _context->RendererName(); }
  Engine::Render::Renderer& GetRenderer() { return *_renderer; }

  // Puts the renderer into the world's frame and tells it the screen's size and refresh rate.
  Engine::Render::RenderSystem& Attach(Engine::World& world);
  // Handles the window's events up to now (between frames).
  WindowEvents PumpEvents();
  // Shows the frame and waits as long as the frame rate asks (targetFrameRate <= 0: the
  // display's rate).
  void Present(int targetFrameRate);
  // The picture as last drawn, before it is shown.
  Engine::Render::PixelImage Capture() const;

 private:
  Window() = default;
  bool Init(std::unique_ptr<Engine::Render::GlContext> context, std::string* error);
  void UpdateTarget();
  void PushPointer(int kind, Engine::Vector2 windowPoint);

  std::unique_ptr<Engine::Render::GlContext> _context;
  std::unique_ptr<Engine::Render::Renderer> _renderer;
  Engine::Render::RenderSystem* _system = nullptr;
  Engine::World* _world = nullptr;
  Engine::Render::FrameTarget _target;
  int _refreshRate = 60;
  bool _focused = true;
  bool _minimised = false;
  bool _mouseHeld = false;
  long long _finger = -1;  // the touch driving the pointer, -1 when none
  std::chrono::steady_clock::time_point _lastPresent{};
};

}  // namespace App
