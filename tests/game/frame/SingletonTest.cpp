// The lookup rule of scene-wide controllers: none before the object exists, found on demand
// (inactive objects included), and replaced once the one found is destroyed.
#include "game/frame/Singleton.h"

#include <gtest/gtest.h>

#include "tests/engine/core/CoreTestSupport.h"

namespace Game::Scripts {
namespace {

// Checks Singleton's lookup through a minimal component, building and tearing down worlds inside
// the tests. The answer is compared by address with the component just added, so a stale or wrong
// controller fails at once. What varies is the order of adding, looking up and destroying, because
// the first lookup decides which of two controllers is remembered.
class Controller : public Singleton<Controller> {};

TEST(SingletonInstance, IsNoneBeforeTheObjectExists) {
  EXPECT_EQ(Controller::Instance(), nullptr) << "no world at all";
  Engine::World world;
  EXPECT_EQ(Controller::Instance(), nullptr);
  Controller& c = world.CreateObject("controller").AddComponent<Controller>();
  EXPECT_EQ(Controller::Instance(), &c) << "found on demand, nothing registered before";
}

TEST(SingletonInstance, FindsAControllerOnAnInactiveObject) {
  Engine::World world;
  Engine::SceneObject& o = world.CreateObject("controller");
  o.SetActive(false);
  Controller& c = o.AddComponent<Controller>();
  EXPECT_EQ(Controller::Instance(), &c);
}

TEST(SingletonInstance, IsReplacedWhenTheOneFoundIsDestroyed) {
  Engine::World world;
  Controller& first = world.CreateObject("first").AddComponent<Controller>();
  ASSERT_EQ(Controller::Instance(), &first);
  Controller& second = world.CreateObject("second").AddComponent<Controller>();
  EXPECT_EQ(Controller::Instance(), &first) << "the one found stays while it lives";
  // Destroys the owning object, not the component. The lookup has to pass over it before any frame
  // has run and give the same answer after one.
  world.Destroy(first.Owner());
  EXPECT_EQ(Controller::Instance(), &second) << "one being destroyed is not the answer";
  world.RunFrame();
  EXPECT_EQ(Controller::Instance(), &second);
  world.Destroy(second);
  world.RunFrame();
  EXPECT_EQ(Controller::Instance(), nullptr);
}

TEST(SingletonInstance, AnswersTheSameWhetherOrNotItWasLookedUpBefore) {
  // The first pass makes Instance() search for the first time after the Destroy; the second starts
  // from a controller it has already found. No frame runs in between.
  for (bool lookedUpBefore : {false, true}) {
    Engine::World world;
    Controller& doomed = world.CreateObject("doomed").AddComponent<Controller>();
    if (lookedUpBefore) {
      ASSERT_EQ(Controller::Instance(), &doomed);
    }
    world.Destroy(doomed);
    EXPECT_EQ(Controller::Instance(), nullptr) << (lookedUpBefore ? "cached" : "not cached");
  }
}

TEST(SingletonInstance, DoesNotCarryOverToTheNextWorld) {
  {
    Engine::World world;
    world.CreateObject("controller").AddComponent<Controller>();
    ASSERT_NE(Controller::Instance(), nullptr);
  }
  // The first world ended with the scope above, so this call runs with no world alive.
  EXPECT_EQ(Controller::Instance(), nullptr);
  Engine::World world;
  EXPECT_EQ(Controller::Instance(), nullptr);
}

}  // namespace
}  // namespace Game::Scripts
