// An exception out of a component callback is logged and the frame goes on; the handler a layer
// above installs hears of it with the type, the catching site and where it was thrown.
#include <cxxabi.h>
#include <dlfcn.h>

#include <cstdlib>
#include <stdexcept>

#include <gtest/gtest.h>

#include "engine/core/CaughtException.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

// Outside the anonymous namespace and never inlined, so the program's exported symbols name it.
[[gnu::noinline]] void ThrowFromDeepInsideTheThrower() { throw std::out_of_range("broken every frame"); }

namespace {

struct Thrower final : Engine::Component {
  int frames = 0;
  void OnCreate() override { throw std::runtime_error("broken on create"); }
  void OnFrame() override {
    ++frames;
    ThrowFromDeepInsideTheThrower();
  }
};

struct Counter final : Engine::Component {
  int frames = 0;
  void OnFrame() override { ++frames; }
};

std::string FunctionAt(void* address) {
  Dl_info info{};
  if (!::dladdr(address, &info) || !info.dli_sname) return "?";
  int status = 0;
  char* name = abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status);
  std::string out = status == 0 && name ? name : info.dli_sname;
  std::free(name);
  return out;
}

TEST(CallbackErrors, AreLoggedWithTheCallbackObjectAndTypeAndTheFrameGoesOn) {
  Engine::ScopedLogCapture log;
  Engine::World world;
  auto& broken = world.CreateObject("Broken").AddComponent<Thrower>();
  auto& after = world.CreateObject("After").AddComponent<Counter>();
  EXPECT_TRUE(log.Sink().Contains("Exception in OnCreate of 'Broken': std::runtime_error: broken on create",
                                  Engine::LogSeverity::Error));
  EXPECT_TRUE(broken.IsActiveAndEnabled()) << "a failed creation still enables the component";
  world.RunFrame();
  world.RunFrame();
  EXPECT_EQ(broken.frames, 2);
  EXPECT_EQ(after.frames, 2) << "a later component still runs";
  EXPECT_TRUE(log.Sink().Contains("Exception in OnFrame of 'Broken': std::out_of_range: broken every frame",
                                  Engine::LogSeverity::Error));
}

TEST(CallbackErrors, ReachTheInstalledHandlerWithTheThrowSiteUntilItsOwnerRemovesIt) {
  Engine::ScopedLogCapture log;
  std::vector<Engine::CaughtException> heard;
  int owner = 0, later = 0;
  Engine::SetCaughtExceptionHandler(&owner, [&](const Engine::CaughtException& c) { heard.push_back(c); });
  Engine::World world;
  world.CreateObject("Broken").AddComponent<Thrower>();
  world.RunFrame();
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[0].type, "std::runtime_error");
  EXPECT_EQ(heard[0].where, "OnCreate of 'Broken'");
  EXPECT_EQ(heard[1].type, "std::out_of_range");
  EXPECT_EQ(heard[1].message, "broken every frame");
  EXPECT_EQ(heard[1].where, "OnFrame of 'Broken'");
  ASSERT_FALSE(heard[1].throwSite.empty()) << "the wrapped throw kept no stack";
  EXPECT_EQ(FunctionAt(heard[1].throwSite[0]), "ThrowFromDeepInsideTheThrower()");

  // Another owner's removal leaves the handler; its own ends it.
  Engine::RemoveCaughtExceptionHandler(&later);
  world.RunFrame();
  EXPECT_EQ(heard.size(), 3u);
  Engine::RemoveCaughtExceptionHandler(&owner);
  world.RunFrame();
  EXPECT_EQ(heard.size(), 3u);
}

}  // namespace
