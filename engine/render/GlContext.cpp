#include "engine/render/GlContext.h"

#include <SDL2/SDL.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/AntiAliasingPass.h"
#include "engine/render/Gl.h"
#include "engine/render/MultisampleProbe.h"

namespace Engine::Render {

namespace {

bool IsRealDisplay(const char* driver) {
  return driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0 &&
         std::strcmp(driver, "evdev") != 0;
}

// SDL has one video driver at a time: runs it on the one asked for (nullptr: SDL's choice),
// restarting it when another one is running. Once started, video and the GL driver stay loaded
// for the life of the process: windows come and go (tests make many) without the driver being
// unloaded and loaded again each time, and leak checkers still see what the driver holds.
bool EnsureVideo(const char* driver, std::string* error) {
  if (SDL_WasInit(SDL_INIT_VIDEO)) {
    const char* current = SDL_GetCurrentVideoDriver();
    const bool wantOffscreen = driver && std::strcmp(driver, "offscreen") == 0;
    const bool isOffscreen = current && std::strcmp(current, "offscreen") == 0;
    if (wantOffscreen == isOffscreen) return true;
    while (SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  // Offscreen must win over an SDL_VIDEODRIVER in the environment; otherwise SDL chooses as usual.
  if (driver) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver, SDL_HINT_OVERRIDE);
  else SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (error) *error = std::string("SDL video could not start: ") + SDL_GetError();
    return false;
  }
  if (SDL_GL_LoadLibrary(nullptr) != 0) Log::Warning(std::string("The OpenGL library does not load: ") + SDL_GetError());
  return true;
}

void SetContextAttributes(int samples) {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);  // UI masks
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 0 ? samples : 0);
}

#if defined(__SANITIZE_ADDRESS__)
// The GL driver keeps a few blocks of its own past the end of a context (found under the address
// sanitizer on Mesa's software rasteriser); they are not ours to free, so the leak checker is told
// to look away while a context is made.
struct DriverAllocations {
  DriverAllocations() { __lsan_disable(); }
  ~DriverAllocations() { __lsan_enable(); }
};
#else
struct DriverAllocations {
  DriverAllocations() {}
};
#endif

std::string GlString(GLenum name) {
  const GLubyte* s = glGetString(name);
  return s ? reinterpret_cast<const char*>(s) : "";
}

}  // namespace

bool DisplayAvailable(std::string* driver) {
  std::string error;
  if (!EnsureVideo(nullptr, &error)) {
    if (driver) *driver = error;
    return false;
  }
  const char* name = SDL_GetCurrentVideoDriver();
  if (driver) *driver = name ? name : "";
  const bool real = IsRealDisplay(name);
  // Without a display the offscreen driver may be wanted next: make way for it.
  if (!real)
    while (SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return real;
}

std::unique_ptr<GlContext> GlContext::CreateOffscreen(int width, int height, std::string* error, int samples) {
  GlContextOptions options;
  options.width = width;
  options.height = height;
  options.resizable = false;
  options.vsync = false;
  options.samples = samples;
  return Create(options, true, error);
}

std::unique_ptr<GlContext> GlContext::CreateWindowed(const GlContextOptions& options, std::string* error) {
  return Create(options, false, error);
}

std::unique_ptr<GlContext> GlContext::Create(const GlContextOptions& options, bool offscreen, std::string* error) {
  const DriverAllocations driverAllocations;
  std::unique_ptr<GlContext> gl(new GlContext());
  if (!EnsureVideo(offscreen ? "offscreen" : nullptr, error)) return nullptr;
  gl->_offscreen = offscreen;
  const char* driver = SDL_GetCurrentVideoDriver();
  gl->_driver = driver ? driver : "";
  if (!offscreen && !IsRealDisplay(driver)) {
    if (error) *error = "no display (SDL chose the '" + gl->_driver + "' video driver)";
    return nullptr;
  }

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= offscreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  if (options.resizable && !offscreen) flags |= SDL_WINDOW_RESIZABLE;
  const int asked = std::max(options.samples, 0);
  const bool forcedOff = asked > 0 && MultisamplingForcedOff();
  // Multisampling first; some drivers offer no such configuration, or grant one that does not
  // smooth anything, so try again without: the renderer then filters its scene instead.
  std::vector<int> attempts{forcedOff ? 0 : asked};
  if (attempts[0] > 0) attempts.push_back(0);
  bool grantedHard = false;
  for (int samples : attempts) {
    SetContextAttributes(samples);
    gl->_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   options.width, options.height, flags);
    if (!gl->_window) continue;
    gl->_context = SDL_GL_CreateContext(gl->_window);
    if (gl->_context) {
      if (samples == 0) break;
      SDL_GL_MakeCurrent(gl->_window, gl->_context);
      // What the driver granted, not what was asked: a context may come back without the samples.
      GLint granted = 0;
      glGetIntegerv(GL_SAMPLES, &granted);
      if (granted > 0) {
        Platform::EnableMultisampling();
        if (MultisamplingSmoothsEdges()) {
          gl->_samples = granted;
          break;
        }
        grantedHard = true;
      }
      SDL_GL_MakeCurrent(nullptr, nullptr);
      SDL_GL_DeleteContext(gl->_context);
      gl->_context = nullptr;
    }
    SDL_DestroyWindow(gl->_window);
    gl->_window = nullptr;
  }
  if (!gl->_window || !gl->_context) {
    if (error) *error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
    return nullptr;
  }
  SDL_GL_MakeCurrent(gl->_window, gl->_context);
  gl->_vsync = options.vsync && SDL_GL_SetSwapInterval(1) == 0;
  if (!options.vsync) SDL_GL_SetSwapInterval(0);
  gl->_renderer = GlString(GL_RENDERER);
  gl->_version = GlString(GL_VERSION);
  Log::Info("Rendering with " + gl->_renderer + " (OpenGL " + gl->_version + ", " + gl->_driver + " video)");
  // Which smoothing the frames get: a renderer on a framebuffer without samples filters its scene.
  if (gl->_samples > 0)
    Log::Info("Anti-aliasing: " + std::to_string(gl->_samples) + "x multisampling");
  else if (forcedOff)
    Log::Info("Anti-aliasing: post-process (KETTERFALL_NO_MSAA turned " + std::to_string(asked) + "x multisampling off)");
  else if (grantedHard)
    Log::Info("Anti-aliasing: post-process (the driver granted " + std::to_string(asked) +
              "x multisampling that leaves edges hard)");
  else if (asked > 0)
    Log::Info("Anti-aliasing: post-process (the driver refused " + std::to_string(asked) + "x multisampling)");
  else
    Log::Info("Anti-aliasing: post-process (no multisampling asked for)");
  return gl;
}

GlContext::~GlContext() {
  if (_context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
  if (_window) SDL_DestroyWindow(_window);
}

void GlContext::DrawableSize(int& width, int& height) const { SDL_GL_GetDrawableSize(_window, &width, &height); }

void GlContext::MakeCurrent() { SDL_GL_MakeCurrent(_window, static_cast<SDL_GLContext>(_context)); }

void GlContext::Swap() { SDL_GL_SwapWindow(_window); }

}  // namespace Engine::Render
