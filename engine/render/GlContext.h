// An SDL window with an OpenGL 3.3 core context: a visible one on the display, or a hidden one on
// SDL's offscreen driver (EGL underneath, no X server) for tests, benchmarks and screenshots.
#pragma once

#include <memory>
#include <string>

struct SDL_Window;

namespace Engine::Render {

// SDL's own fallback to the offscreen driver is never relied on: the caller says which it wants,
// and a window is refused when the driver SDL picked is no real display.
struct GlContextOptions {
  std::string title = "Ketterfall";
  int width = 540;
  int height = 960;
  bool resizable = true;
  bool vsync = true;
  // Multisampling for smooth edges; falls back to none when the driver refuses (or when
  // KETTERFALL_NO_MSAA says so), and the renderer then smooths its scene with a filter instead.
  int samples = 4;
};

class GlContext {
 public:
  // A hidden window on the offscreen driver. Fails (nullptr, `error` filled) when no GL context
  // can be created at all.
  static std::unique_ptr<GlContext> CreateOffscreen(int width, int height, std::string* error, int samples = 4);
  // A visible window on the display. Fails when there is no display (SDL would fall back to
  // the offscreen or dummy driver) or no GL context.
  static std::unique_ptr<GlContext> CreateWindowed(const GlContextOptions& options, std::string* error);
  ~GlContext();
  GlContext(const GlContext&) = delete;
  GlContext& operator=(const GlContext&) = delete;

  SDL_Window* Window() const { return _window; }
  // Pixels of the default framebuffer (larger than the window size on high-density screens).
  void DrawableSize(int& width, int& height) const;
  void MakeCurrent();
  void Swap();
  bool Vsync() const { return _vsync; }
  // Samples per pixel that were granted and do smooth edges; 0 when the renderer filters instead.
  int Samples() const { return _samples; }
  bool Offscreen() const { return _offscreen; }
  // GL_RENDERER and GL_VERSION of the context, e.g. "llvmpipe (LLVM 15.0.6, 256 bits)".
  const std::string& RendererName() const { return _renderer; }
  const std::string& VersionName() const { return _version; }
  const std::string& VideoDriver() const { return _driver; }

 private:
  GlContext() = default;
  static std::unique_ptr<GlContext> Create(const GlContextOptions& options, bool offscreen, std::string* error);

  SDL_Window* _window = nullptr;
  void* _context = nullptr;
  bool _vsync = false;
  bool _offscreen = false;
  int _samples = 0;
  std::string _renderer;
  std::string _version;
  std::string _driver;
};

// Starts SDL's video on its default driver and tells whether that is a real display (not the
// offscreen or dummy driver). `driver` gets the driver's name ("x11", "wayland", "offscreen"),
// or the reason SDL could not start.
bool DisplayAvailable(std::string* driver = nullptr);

}  // namespace Engine::Render
