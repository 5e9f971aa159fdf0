// What the window passes to the game: mouse and touch as the one pointer in the picture's pixels,
// focus loss as focus, minimising as a pause (and back), closing and F1 to the loop. Events are
// posted to SDL's queue of an offscreen window, as the window system would deliver them.
#include <SDL2/SDL.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Window.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace App {
namespace {

// Posts SDL events to an offscreen window and checks what comes out on the game's side. PumpEvents
// drains SDL's queue: pointer events land in the world's pending input, where Pointer() collects
// them, focus and pause reach the spy component as callbacks, and closing and F1 come back in the
// return value. Posting alone has no effect, so each test pumps before it looks.
class AppStateSpy : public Engine::Component {
 public:
  void OnFocusChanged(bool hasFocus) override { calls.push_back(hasFocus ? "focus" : "focus lost"); }
  void OnPause(bool paused) override { calls.push_back(paused ? "paused" : "resumed"); }
  std::vector<std::string> calls;
};

class WindowInput : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    window = Window::OpenOffscreen(540, 960, &error);
    // A skip in SetUp also keeps the test body from running, so the tests can use `window` and
    // `spy` without checking them.
    if (!window) GTEST_SKIP() << "NO OPENGL CONTEXT, window events not checked: " << error;
    window->Attach(world);
    spy = &world.CreateObject("Spy").AddComponent<AppStateSpy>();
    // Opening a window can queue events of its own; they are pumped and forgotten here so that the
    // exact lists expected below hold only what a test posted.
    window->PumpEvents();  // whatever the window system said on opening
    world.InputData().pending.clear();
    spy->calls.clear();
  }

  void Post(SDL_Event e) { SDL_PushEvent(&e); }
  void WindowEvent(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    // The id comes from the window whose GL context is current, so the fixture's window has to be
    // open by then.
    e.window.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    Post(e);
  }
  void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
      e.motion.which = which;
    } else {
      e.button.x = x;
      e.button.y = y;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.which = which;
    }
    Post(e);
  }
  void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    Post(e);
  }
  std::vector<Engine::PointerEvent> Pointer() {
    // Takes the events and empties the queue, so a second call returns only what was pumped since.
    std::vector<Engine::PointerEvent> out(world.InputData().pending.begin(), world.InputData().pending.end());
    world.InputData().pending.clear();
    return out;
  }

  Engine::World world;
  // Declared after `world`, so it is destroyed first, while the world it is attached to still
  // exists.
  std::unique_ptr<Window> window;
  AppStateSpy* spy = nullptr;
};

using Kind = Engine::PointerEvent::Kind;

TEST_F(WindowInput, MouseDrivesThePointerInScreenPixels) {
  EXPECT_EQ(world.ScreenData().width, 540);
  EXPECT_EQ(world.ScreenData().height, 960);
  Mouse(SDL_MOUSEBUTTONDOWN, 100, 200);
  Mouse(SDL_MOUSEMOTION, 120, 260);
  Mouse(SDL_MOUSEBUTTONUP, 130, 270);
  Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_TOUCH_MOUSEID);  // a touch SDL also reports as a mouse
  window->PumpEvents();
  const auto events = Pointer();
  // Four events went in; the press marked as coming from touch is the one left out, as its finger
  // event would otherwise press the pointer twice.
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].kind, Kind::Down);
  EXPECT_EQ(events[0].position, Engine::Vector2(100, 200));
  EXPECT_EQ(events[1].kind, Kind::Move);
  EXPECT_EQ(events[2].kind, Kind::Up);
  EXPECT_EQ(events[2].position, Engine::Vector2(130, 270));
}

TEST_F(WindowInput, TheFirstTouchIsThePointerAndOtherFingersAreIgnored) {
  // Finger positions are fractions of the window, not pixels. Finger 7 is down first and stays the
  // pointer until it lifts.
  Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f);
  Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f);  // a second finger
  Finger(SDL_FINGERMOTION, 8, 0.8f, 0.8f);
  Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f);
  Finger(SDL_FINGERUP, 8, 0.8f, 0.8f);
  Finger(SDL_FINGERUP, 7, 0.5f, 0.5f);
  window->PumpEvents();
  const auto events = Pointer();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].kind, Kind::Down);
  // 0.5 * 540 = 270 and 0.25 * 960 = 240.
  EXPECT_EQ(events[0].position, Engine::Vector2(270, 240));
  EXPECT_EQ(events[1].kind, Kind::Move);
  // Finger 8 lifted before finger 7 without ending the press: the only Up is at finger 7's place,
  // 0.5 * 960 = 480 down.
  EXPECT_EQ(events[2].kind, Kind::Up);
  EXPECT_EQ(events[2].position, Engine::Vector2(270, 480));
}

TEST_F(WindowInput, FocusAndMinimisingReachTheGameAsFocusAndPause) {
  WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  window->PumpEvents();
  EXPECT_EQ(spy->calls, (std::vector<std::string>{"focus lost", "focus"}));
  spy->calls.clear();
  WindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  window->PumpEvents();
  EXPECT_TRUE(window->Minimised());
  WindowEvent(SDL_WINDOWEVENT_RESTORED);
  WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  window->PumpEvents();
  EXPECT_FALSE(window->Minimised());
  // No focus-lost event was posted in this half, so minimising itself has to take the focus away,
  // and before the pause. Coming back runs in the opposite order.
  EXPECT_EQ(spy->calls, (std::vector<std::string>{"focus lost", "paused", "resumed", "focus"}));
}

TEST_F(WindowInput, ClosingAndF1GoToTheLoop) {
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_F1;
  Post(key);
  // Both flags are read from the call that pumped the event; F1 must not count as closing.
  const auto first = window->PumpEvents();
  EXPECT_TRUE(first.toggleOverlay);
  EXPECT_FALSE(first.closed);
  WindowEvent(SDL_WINDOWEVENT_CLOSE);
  EXPECT_TRUE(window->PumpEvents().closed);
}

}  // namespace
}  // namespace App
