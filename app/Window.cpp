/*
 * Opens an SDL window or an offscreen surface, draws through one renderer, and turns SDL events
 * into pointer, focus and pause calls on an attached world. Both ways of opening pass through
 * Init, which needs the GL context before it can create the renderer. Until Attach is called,
 * events change only the window's own flags and target. The target computed from the drawable size
 * is shared by drawing, the world's screen size, pointer mapping and capture, so every size change
 * has to go through UpdateTarget.
 */
#include "app/Window.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <thread>

#include "app/Letterbox.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace App {

namespace {

constexpr int POINTER_DOWN = 0;
constexpr int POINTER_UP = 1;
constexpr int POINTER_MOVE = 2;

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string* error) {
  // Touches reach the game as touches; mice do not pretend to be fingers.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  Engine::Render::GlContextOptions gl;
  gl.title = options.title;
  gl.width = options.width;
  gl.height = options.height;
  gl.vsync = options.vsync;
  auto context = Engine::Render::GlContext::CreateWindowed(gl, error);
  if (!context) return nullptr;
  std::unique_ptr<Window> window(new Window());
  if (!window->Init(std::move(context), error)) return nullptr;
  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(window->_context->Window());
  // Read once, at opening. A display that cannot be queried or reports 0 Hz leaves the default, so
  // Present still has a rate to pace by.
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
    window->_refreshRate = mode.refresh_rate;
  // 90 x 160 has the picture's own 9:16 shape.
  SDL_SetWindowMinimumSize(window->_context->Window(), 90, 160);
  return window;
}

std::unique_ptr<Window> Window::OpenOffscreen(int width, int height, std::string* error) {
  auto context = Engine::Render::GlContext::CreateOffscreen(width, height, error);
  if (!context) return nullptr;
  std::unique_ptr<Window> window(new Window());
  if (!window->Init(std::move(context), error)) return nullptr;
  return window;
}

bool Window::Init(std::unique_ptr<Engine::Render::GlContext> context, std::string* error) {
  _context = std::move(context);
  int w = 0, h = 0;
  _context->DrawableSize(w, h);
  Engine::Render::RendererOptions options;
  // Sized from the drawable's longer side at creation; a later resize goes through UpdateTarget
  // and does not come back here.
  options.shadowMapSize = Engine::Render::RendererOptions::ShadowMapSizeFor(std::max(w, h), options.shadowMapSize);
  _renderer = Engine::Render::Renderer::Create(options, error);
  if (!_renderer) return false;
  UpdateTarget();
  return true;
}

Window::~Window() {
  // The renderer's GL objects go while their context is still current.
  _renderer.reset();
  _context.reset();
}

// Safe to repeat at any time between frames: it recomputes everything from the current drawable
// size and passes it on to whichever of the system and the world is set. A zero side is raised to
// 1, so the letterbox is never worked out for an empty frame.
void Window::UpdateTarget() {
  int w = 0, h = 0;
  _context->DrawableSize(w, h);
  _target.framebufferWidth = std::max(w, 1);
  _target.framebufferHeight = std::max(h, 1);
  _target.viewport = LetterboxViewport(_target.framebufferWidth, _target.framebufferHeight);
  if (_system) _system->target = _target;
  if (_world) {
    _world->ScreenData().width = _target.viewport.width;
    _world->ScreenData().height = _target.viewport.height;
  }
}

// The world is kept as a plain pointer, so it must stay alive while events are pumped or the size
// changes. UpdateTarget comes last because it fills only a system and a world that are already
// set.
Engine::Render::RenderSystem& Window::Attach(Engine::World& world) {
  _world = &world;
  _system = &Engine::Render::RenderSystem::Install(world, *_renderer);
  world.ScreenData().refreshRate = _refreshRate;
  UpdateTarget();
  return *_system;
}

void Window::PushPointer(int kind, Engine::Vector2 windowPoint) {
  if (!_world) return;
  int windowW = 0, windowH = 0;
  SDL_GetWindowSize(_context->Window(), &windowW, &windowH);
  // SDL reports the mouse in window points while the target is in framebuffer pixels. A window 540
  // points wide over a framebuffer of 1080 gives 2 pixels per point; a width of 0 falls back to 1.
  const float pixelsPerPoint = windowW > 0 ? static_cast<float>(_target.framebufferWidth) / static_cast<float>(windowW) : 1.0f;
  Engine::PointerEvent e;
  e.kind = kind == POINTER_DOWN ? Engine::PointerEvent::Kind::Down
                                : kind == POINTER_UP ? Engine::PointerEvent::Kind::Up : Engine::PointerEvent::Kind::Move;
  e.position = WindowToScreen(windowPoint, pixelsPerPoint, _target.framebufferHeight, _target.viewport);
  _world->InputData().Push(e);
}

WindowEvents Window::PumpEvents() {
  WindowEvents out;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: out.closed = true; break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_CLOSE: out.closed = true; break;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
          // One resize can bring both events; the second only repeats the same computation.
          case SDL_WINDOWEVENT_RESIZED: UpdateTarget(); break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            if (_focused && _world) _world->BroadcastFocus(false);
            _focused = false;
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            if (!_focused && _world) _world->BroadcastFocus(true);
            _focused = true;
            break;
          case SDL_WINDOWEVENT_MINIMIZED:
          case SDL_WINDOWEVENT_HIDDEN:
            // Focus loss goes out before the pause, and _focused is cleared so that a FOCUS_LOST
            // arriving afterwards is not broadcast again. HIDDEN after MINIMIZED finds _minimised
            // set and sends nothing.
            if (!_minimised && _world) {
              if (_focused) _world->BroadcastFocus(false);
              _focused = false;
              _world->BroadcastPause(true);
            }
            _minimised = true;
            break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_SHOWN:
          case SDL_WINDOWEVENT_EXPOSED:
            // EXPOSED also comes with ordinary repaints, so only the first of these events after a
            // minimise ends the pause. Focus is not given back here; that waits for FOCUS_GAINED.
            if (_minimised && _world) _world->BroadcastPause(false);
            _minimised = false;
            break;
          default: break;
        }
        break;
      case SDL_KEYDOWN:
        // Key repeats are skipped, so holding F1 toggles once.
        if (e.key.keysym.sym == SDLK_F1 && !e.key.repeat) out.toggleOverlay = true;
        break;
      case SDL_MOUSEBUTTONDOWN:
        // Mouse events that SDL derives from touches are dropped, and so is a press while a finger
        // drives the pointer: one device holds it at a time.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || _finger >= 0) break;
        _mouseHeld = true;
        PushPointer(POINTER_DOWN, {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
        break;
      case SDL_MOUSEBUTTONUP:
        // Tests _mouseHeld rather than _finger, so an Up is sent only for a Down that was
        // accepted.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !_mouseHeld) break;
        _mouseHeld = false;
        PushPointer(POINTER_UP, {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
        break;
      case SDL_MOUSEMOTION:
        // Moves pass with no button held too, so the game also sees the mouse hovering.
        if (e.motion.which == SDL_TOUCH_MOUSEID || _finger >= 0) break;
        PushPointer(POINTER_MOVE, {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERUP:
      case SDL_FINGERMOTION: {
        int windowW = 0, windowH = 0;
        SDL_GetWindowSize(_context->Window(), &windowW, &windowH);
        // Finger positions are fractions of the window, scaled here to the points the mouse uses:
        // 0.5 across a window of 540 becomes 270.
        const Engine::Vector2 point(e.tfinger.x * static_cast<float>(windowW), e.tfinger.y * static_cast<float>(windowH));
        const long long finger = static_cast<long long>(e.tfinger.fingerId);
        if (e.type == SDL_FINGERDOWN) {
          if (_finger >= 0 || _mouseHeld) break;  // the first touch is the pointer
          _finger = finger;
          PushPointer(POINTER_DOWN, point);
        } else if (finger == _finger) {
          // Other fingers are ignored. When the driving one lifts, a finger still resting does not
          // take over; the next FINGERDOWN does.
          PushPointer(e.type == SDL_FINGERUP ? POINTER_UP : POINTER_MOVE, point);
          if (e.type == SDL_FINGERUP) _finger = -1;
        }
        break;
      }
      default: break;
    }
  }
  return out;
}

void Window::Present(int targetFrameRate) {
  if (!Offscreen()) _context->Swap();
  // Vsync paces to the display; a lower rate the game asks for, or no vsync, needs a wait.
  const int rate = targetFrameRate > 0 ? targetFrameRate : _refreshRate;
  // On a 60 Hz display with vsync, a request for 120 is left to the swap, while a request for 30
  // waits until 33.3 ms after the last present.
  const bool vsyncEnough = _context->Vsync() && rate >= _refreshRate;
  const auto now = std::chrono::steady_clock::now();
  if (!Offscreen() && !vsyncEnough && rate > 0) {
    const auto frame = std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(1.0 / rate));
    const auto due = _lastPresent + frame;
    if (due > now) {
      std::this_thread::sleep_until(due);
      // Counting from the due time keeps a late wake-up from adding up: at 50 frames a second,
      // waking at 21 ms for a frame due at 20 still makes the next one due at 40.
      _lastPresent = due;
    } else {
      _lastPresent = now;  // running late: count from here rather than rush to catch up
    }
  } else {
    _lastPresent = now;
  }
}

// Reads the viewport only, so the letterbox bars are not in the image.
Engine::Render::PixelImage Window::Capture() const { return _renderer->ReadPixels(_target.viewport); }

}  // namespace App
