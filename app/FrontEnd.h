// How a run is shown: in a window on the display, offscreen for a --screenshot (the same
// picture, saved as a PNG at the moment asked for, then the run ends), or not at all (headless:
// asked for, or no display to open a window on). The game loop calls it around each frame.
#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

#include "app/DebugOverlay.h"
#include "app/Options.h"

namespace Engine {
class World;
struct RuntimeOptions;
namespace Render {
class RenderSystem;
}
}  // namespace Engine

namespace Sdk::Haptics {
class SdlRumbleHaptics;
}

namespace App {

class Window;
class WindowClock;
class PhysicsTimer;

enum class FrontEndKind { Headless, Window, Screenshot };

inline constexpr int DEFAULT_WIDTH = 540;
inline constexpr int DEFAULT_HEIGHT = 960;

class FrontEnd {
 public:
  // Chooses and opens the front end before the game exists. SDL's video driver decides whether
  // there is a display; without one the run is headless and `out` says so. Fails (nullptr,
  // `error`) only when a picture was asked for and no GL context can be made.
  static std::unique_ptr<FrontEnd> Open(const Options& options, std::ostream& out, std::string* error);
  // Plays in `window` as in a window on the display. `wallSeconds` is the steady wall clock the
  // services' dates follow (seconds; a steady clock of the machine when empty): unlike the
  // frames' time it runs on while the window is minimised.
  static std::unique_ptr<FrontEnd> InWindow(std::unique_ptr<Window> window, const Options& options,
                                            std::function<double()> wallSeconds = {});
  ~FrontEnd();
  FrontEnd(const FrontEnd&) = delete;
  FrontEnd& operator=(const FrontEnd&) = delete;

  FrontEndKind Kind() const { return _kind; }
  // No window to play in: the run goes as a headless one does (simulated clock, the built-in
  // player when there is no script). A screenshot run is one of these.
  bool Headless() const { return _kind != FrontEndKind::Window; }
  bool TakesScreenshot() const { return _kind == FrontEndKind::Screenshot; }
  const std::string& RendererName() const;

  // The screen size, refresh rate and frame clock the runtime is made with.
  void Configure(Engine::RuntimeOptions& runtime);
  // Puts the renderer, the gamepad rumble and the overlay's probes into the world, and in a window
  // sets the services' clock on the wall clock. After the haptics library was configured for it.
  void Attach(Engine::World& world);
  // Between frames, before the next one: window events (pointer, focus, pause, resize, F1);
  // waits while the window is minimised. False when the window was closed.
  bool BeforeFrame();
  // After a frame: shows it (window) or saves it when it was the screenshot's. False when the
  // run is over (the screenshot is taken, or could not be).
  bool AfterFrame();
  // When the run ends: a failure of the front end's own (the screenshot was never taken, or not
  // written) as a message; empty when all went well.
  std::string Failure() const;

 private:
  FrontEnd() = default;
  void UpdateOverlay();
  void MarkFrameStart();

  FrontEndKind _kind = FrontEndKind::Headless;
  Options _options;
  std::unique_ptr<Window> _window;
  std::function<double()> _wallSeconds;
  WindowClock* _clock = nullptr;  // owned by the world
  Engine::World* _world = nullptr;
  Engine::Render::RenderSystem* _renderSystem = nullptr;
  std::unique_ptr<PhysicsTimer> _physics;
  std::shared_ptr<Sdk::Haptics::SdlRumbleHaptics> _rumble;
  DebugOverlay _overlay;
  double _frameMilliseconds = 0;
  double _updateMilliseconds = 0;
  long long _frameStartNs = 0;
  bool _screenshotTaken = false;
  std::string _failure;
};

}  // namespace App
