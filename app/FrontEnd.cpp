/*
 * Chooses where a run's frames go (a visible window, an offscreen one saved as a PNG, or nowhere)
 * and does the matching work around each frame. Open or InWindow builds the object, Configure
 * fills in the runtime's screen size and clock, and Attach ties the window to the world.
 * BeforeFrame and AfterFrame then bracket each frame, and false from either asks for the run to
 * end. A null _window means headless: the frame hooks then just return true. Attach has to come
 * before the first AfterFrame of a screenshot run, which uses the render system and world it
 * stores.
 */
#include "app/FrontEnd.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <ostream>

#include <fmt/format.h>

#include "app/PhysicsTimer.h"
#include "app/Screenshot.h"
#include "app/StopSignal.h"
#include "app/Window.h"
#include "content/ui/ads/TestAdScreen.h"
#include "app/WindowClock.h"
#include "engine/core/World.h"
#include "engine/render/GlContext.h"
#include "engine/runtime/Runtime.h"
#include "sdk/haptics/Haptics.h"
#include "sdk/haptics/SdlRumbleHaptics.h"
#include "services/analytics/ServiceClock.h"

namespace App {

namespace {

long long NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

std::unique_ptr<FrontEnd> FrontEnd::Open(const Options& options, std::ostream& out, std::string* error) {
  std::unique_ptr<FrontEnd> front(new FrontEnd());
  front->_options = options;
  const int width = options.size ? options.size->first : DEFAULT_WIDTH;
  const int height = options.size ? options.size->second : DEFAULT_HEIGHT;

  // Tested before headless, so a run asked for both still gets its offscreen window.
  if (options.screenshot) {
    front->_kind = FrontEndKind::Screenshot;
    front->_window = Window::OpenOffscreen(width, height, error);
    // The only null result. A visible window that cannot open leads to a headless front end and a
    // message on `out` instead.
    if (!front->_window) return nullptr;
    return front;
  }
  if (options.headless) return front;

  std::string driver;
  if (!Engine::Render::DisplayAvailable(&driver)) {
    out << "ketterfall: no display found; running one headless autoplay level\n";
    return front;
  }
  WindowOptions windowOptions;
  windowOptions.width = width;
  windowOptions.height = height;
  std::string windowError;
  auto window = Window::Open(windowOptions, &windowError);
  if (!window) {
    out << "ketterfall: no window could be opened (" << windowError << "); running one headless autoplay level\n";
    return front;
  }
  return InWindow(std::move(window), options);
}

std::unique_ptr<FrontEnd> FrontEnd::InWindow(std::unique_ptr<Window> window, const Options& options,
                                             std::function<double()> wallSeconds) {
  std::unique_ptr<FrontEnd> front(new FrontEnd());
  front->_options = options;
  front->_window = std::move(window);
  front->_kind = FrontEndKind::Window;
  // An empty function selects the steady clock, which does not jump when the system date is
  // changed.
  if (!wallSeconds)
    wallSeconds = [] { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); };
  front->_wallSeconds = std::move(wallSeconds);
  return front;
}

// Only a front end that installed a rumble removes it, so headless and screenshot runs leave the
// current haptics alone.
FrontEnd::~FrontEnd() {
  // The rumble forwards to the world's haptics record, which goes with the world.
  if (_rumble) Sdk::Haptics::Haptics::Install(nullptr);
}

const std::string& FrontEnd::RendererName() const {
  static const std::string NONE;
  return _window ? _window->RendererName() : NONE;
}

void FrontEnd::Configure(Engine::RuntimeOptions& runtime) {
  if (!_window) return;
  runtime.screenWidth = _window->ScreenWidth();
  runtime.screenHeight = _window->ScreenHeight();
  runtime.refreshRate = _window->RefreshRate();
  if (_kind == FrontEndKind::Window) {
    // The step is one refresh: 60 Hz gives about 0.0167 s, and a reported rate of 0 counts as 1 Hz
    // rather than dividing by zero. The runtime options take ownership; _clock only borrows the
    // pointer for Resume.
    auto clock = std::make_unique<WindowClock>(1.0 / std::max(_window->RefreshRate(), 1));
    _clock = clock.get();
    runtime.clock = std::move(clock);
  }
}

void FrontEnd::Attach(Engine::World& world) {
  _world = &world;
  if (!_window) return;
  _renderSystem = &_window->Attach(world);
  if (_kind == FrontEndKind::Screenshot) {
    // Only the frame that is saved is drawn (all of them when the overlay is to show real costs).
    const double at = _options.screenshotAt;
    const bool every = _options.overlay;
    // The 1e-9 absorbs rounding in summed frame times: 1.9999999999 still counts as 2.0.
    // AfterFrame repeats this time test, so the two must change together.
    _renderSystem->shouldRender = [&world, at, every] { return every || world.TimeData().unscaledTime + 1e-9 >= at; };
  } else {
    _rumble = std::make_shared<Sdk::Haptics::SdlRumbleHaptics>(Sdk::Haptics::Haptics::Current());
    Sdk::Haptics::Haptics::Install(_rumble);
  }
  // Game time stops while minimised; the services' time does not, so a long pause starts a new
  // session. A headless run keeps the simulated clock (its runs stay a function of the seed).
  if (_kind == FrontEndKind::Window) Tarnwick::Ostravane::Production::ServiceClock::FollowWallClock(_wallSeconds);
  // Window runs need the timer even with the overlay hidden, since it can be toggled on at any
  // frame.
  if (_kind == FrontEndKind::Window || _options.overlay) _physics = std::make_unique<PhysicsTimer>(world);
  // What the ad SDK shows, drawn where a person can see it (headless runs have no screen for it).
  Content::BuildTestAdScreen(world);
  if (_options.overlay) _overlay.SetVisible(true);
}

bool FrontEnd::BeforeFrame() {
  if (!_window) return true;
  if (_kind != FrontEndKind::Window) {
    MarkFrameStart();
    return true;
  }
  WindowEvents events = _window->PumpEvents();
  // A minimised game is paused: no frames until it is back.
  bool waited = false;
  while (_window->Minimised() && !events.closed && !StopRequested()) {
    // With a null event SDL leaves what arrived in the queue for PumpEvents. The 100 ms limit lets
    // the loop notice a stop request when no event comes.
    SDL_WaitEventTimeout(nullptr, 100);
    const WindowEvents more = _window->PumpEvents();
    // Merged with or, so a close or toggle seen in one pump survives the next.
    events.closed |= more.closed;
    events.toggleOverlay |= more.toggleOverlay;
    waited = true;
  }
  if (waited && _clock) _clock->Resume();
  if (events.toggleOverlay) {
    _overlay.Toggle();
    // AfterFrame sets the overlay only while it is visible, so hiding it must clear the last one
    // here.
    if (!_overlay.Visible()) _window->GetRenderer().ClearOverlay();
  }
  // Marked after the wait, so time spent minimised stays out of the update time.
  MarkFrameStart();
  return !events.closed;
}

void FrontEnd::MarkFrameStart() {
  const long long now = NowNs();
  // The first frame has no earlier start to measure from. Later, starts 16,700,000 ns apart give
  // 16.7 ms.
  if (_frameStartNs) _frameMilliseconds = static_cast<double>(now - _frameStartNs) / 1e6;
  _frameStartNs = now;
}

bool FrontEnd::AfterFrame() {
  if (!_window) return true;
  // Taken before the overlay is built and the frame presented, so neither counts as update time.
  _updateMilliseconds = static_cast<double>(NowNs() - _frameStartNs) / 1e6;
  // Must precede UpdateOverlay, which reads this frame's physics figures.
  if (_physics) _physics->TakeFrame();
  if (_overlay.Visible()) UpdateOverlay();
  if (_kind == FrontEndKind::Screenshot) {
    // Both tests matter: with the overlay on, frames before the requested time are drawn too.
    if (!_renderSystem->DrewLastFrame() || _world->TimeData().unscaledTime + 1e-9 < _options.screenshotAt) return true;
    _screenshotTaken = true;
    std::string error;
    if (!WritePng(_window->Capture(), *_options.screenshot, &error)) _failure = "the screenshot was not saved: " + error;
    return false;
  }
  _window->Present(_world ? _world->ScreenData().targetFrameRate : -1);
  return true;
}

void FrontEnd::UpdateOverlay() {
  if (!_window || !_world) return;
  OverlayReadings readings;
  readings.frameMilliseconds = _frameMilliseconds;
  readings.updateMilliseconds = _updateMilliseconds;
  if (_physics) {
    readings.physicsMilliseconds = _physics->Milliseconds();
    readings.physicsSteps = _physics->Steps();
  }
  readings.render = _window->GetRenderer().Stats();
  readings.camera = DebugOverlay::ActiveCamera(*_world);
  readings.renderer = _window->RendererName();
  readings.events = DebugOverlay::LastEvents();
  _window->GetRenderer().SetOverlay(
      DebugOverlay::Build(DebugOverlay::Lines(readings), _window->ScreenWidth(), _window->ScreenHeight()));
}

// Empty means nothing went wrong. A failed save is reported first; otherwise a screenshot run that
// stopped at 1.50 s with 2.00 s requested reports both times.
std::string FrontEnd::Failure() const {
  if (!_failure.empty()) return _failure;
  if (_kind == FrontEndKind::Screenshot && !_screenshotTaken) {
    const double at = _world ? _world->TimeData().unscaledTime : 0.0;
    return fmt::format("the run ended at {:.2f} s, before --screenshot-at {:.2f} s; no screenshot was taken", at,
                       _options.screenshotAt);
  }
  return {};
}

}  // namespace App
