// In the window a minimised game runs no frames and its game time stands still, but the services
// keep the wall clock: back after a minute or more the player is in a new session, and the hub
// fetches remote configuration again. SDL's offscreen driver carries the window and its events
// through the front end; a wall clock of the test's own stands in for the time away.
#include <SDL2/SDL.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "app/FrontEnd.h"
#include "app/Window.h"
#include "content/frame/BootScene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "sdk/adapters/Adapters.h"
#include "services/analytics/SessionCounter.h"
#include "services/hub/BootTrace.h"
#include "services/hub/OstravaneInitializer.h"
#include "support/GameTestWorld.h"

namespace App {
namespace {

using Tarnwick::Ostravane::Production::BootTrace;
using Tarnwick::Ostravane::Production::OstravaneInitializer;
using Tarnwick::Ostravane::Production::SessionCounter;

class WindowSession : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    auto window = Window::OpenOffscreen(270, 480, &error);
    if (!window) GTEST_SKIP() << "NO OPENGL CONTEXT, the window's sessions not checked: " << error;
    windowId = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    front = FrontEnd::InWindow(std::move(window), Options{}, [this] { return wall.load(); });
    auto loaded = Sdk::Settings::LoadServicesSettings(std::nullopt);
    ASSERT_TRUE(loaded.Ok()) << loaded.error;
    Sdk::Adapters::Configure(W(), std::nullopt, std::make_shared<Sdk::Settings::ServicesSettings>(loaded.settings));
    front->Attach(W());
    BootTrace::StepTaken.Subscribe([this](const std::string& step) { steps.push_back(step); });
    W().RegisterScene("Boot", [](Engine::World& w) { Content::BuildBootScene(w); });
    W().RegisterScene("Main", [](Engine::World& w) { w.CreateObject("GameRoot"); });
    W().LoadSceneNow("Boot");
  }

  void Frame() {
    ASSERT_TRUE(front->BeforeFrame());
    W().RunFrame();
    front->AfterFrame();
    wall = wall.load() + 1.0 / 60.0;
  }
  void WindowEvent(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    e.window.windowID = windowId;
    SDL_PushEvent(&e);
  }
  int InGameFetches() const { return static_cast<int>(std::count(steps.begin(), steps.end(), "RCManager.InGameFetch")); }
  Engine::World& W() { return game.World(); }

  // The front end outlives the world it draws, as in the program.
  std::unique_ptr<FrontEnd> front;
  Game::Testing::GameTestWorld game;
  Uint32 windowId = 0;
  std::atomic<double> wall{1000.0};
  std::vector<std::string> steps;
};

TEST_F(WindowSession, AMinuteMinimisedStartsANewSessionWhileGameTimeStaysStill) {
  for (int i = 0; i < 600 && !(OstravaneInitializer::IsMainSceneLoaded() && SessionCounter::SessionCount() == 1); ++i)
    Frame();
  ASSERT_EQ(SessionCounter::SessionCount(), 1) << "the start-up session";
  const struct {
    double awaySeconds;
    int sessions, fetches;
  } cases[] = {
      {59.0, 1, 0},  // a shorter pause continues the session
      {61.0, 2, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.awaySeconds);
    const std::uint64_t frames = W().TimeData().frameCount;
    const double gameTime = W().TimeData().unscaledTime;
    const int fetchesBefore = InGameFetches();
    WindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    // The window comes back from outside while the front end waits in its minimised state.
    std::thread restore([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(150));
      wall = wall.load() + c.awaySeconds;
      WindowEvent(SDL_WINDOWEVENT_RESTORED);
    });
    const bool open = front->BeforeFrame();
    restore.join();
    ASSERT_TRUE(open);
    EXPECT_EQ(W().TimeData().frameCount, frames) << "no frame ran while minimised";
    EXPECT_EQ(SessionCounter::SessionCount(), c.sessions);
    EXPECT_EQ(InGameFetches() - fetchesBefore, c.fetches) << "a new session refreshes remote configuration";
    W().RunFrame();
    front->AfterFrame();
    EXPECT_LT(W().TimeData().unscaledTime - gameTime, 0.1) << "game time did not run on while minimised";
  }
}

}  // namespace
}  // namespace App
