// An exception out of a component callback is logged and the frame goes on.
#include <stdexcept>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace {

// Checks that a component whose callbacks throw is still enabled and still gets its frames, and
// that a component created after it runs as well. Thrower counts the frame before it throws, so
// its counter shows how often the callback was entered.
struct Thrower final : Engine::Component {
  int frames = 0;
  void OnCreate() override { throw std::runtime_error("broken on create"); }
  void OnFrame() override {
    ++frames;
    throw std::out_of_range("broken every frame");
  }
};

struct Counter final : Engine::Component {
  int frames = 0;
  void OnFrame() override { ++frames; }
};

TEST(CallbackErrors, AreLoggedWithTheCallbackAndObjectAndTheFrameGoesOn) {
  Engine::ScopedLogCapture log;
  Engine::World world;
  auto& broken = world.CreateObject("Broken").AddComponent<Thrower>();
  auto& after = world.CreateObject("After").AddComponent<Counter>();
  EXPECT_TRUE(log.Sink().Contains("Exception in OnCreate of 'Broken': broken on create", Engine::LogSeverity::Error));
  EXPECT_TRUE(broken.IsActiveAndEnabled()) << "a failed creation still enables the component";
  // Two frames, because only the second shows that a throw does not drop the component from later
  // frames.
  world.RunFrame();
  world.RunFrame();
  EXPECT_EQ(broken.frames, 2);
  EXPECT_EQ(after.frames, 2) << "a later component still runs";
  EXPECT_TRUE(log.Sink().Contains("Exception in OnFrame of 'Broken': broken every frame", Engine::LogSeverity::Error));
}

}  // namespace
