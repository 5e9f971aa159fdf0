// The global save-now event: every listener hears it until it stops listening, and a new World
// starts with none.
#include "game/frame/SaveEvent.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"

namespace Game::Scripts::Events {
namespace {

TEST(SaveEvent, CallsEveryListenerUntilItStopsListening) {
  Engine::World world;
  int first = 0, second = 0;
  const auto a = SaveEvent::StartListening([&] { ++first; });
  SaveEvent::StartListening([&] { ++second; });
  SaveEvent::Raise();
  SaveEvent::StopListening(a);
  SaveEvent::Raise();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 2);
}

TEST(SaveEvent, StartsWithoutListenersInANewWorld) {
  int calls = 0;
  {
    Engine::World world;
    SaveEvent::StartListening([&] { ++calls; });
  }
  Engine::World world;
  SaveEvent::Raise();
  EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace Game::Scripts::Events
