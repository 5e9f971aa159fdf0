// Scenes built by name: a load waits for the end of the frame, replaces every object not marked
// to survive, then announces itself; the new scene's first frame comes on the next frame.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/engine/core/CoreTestSupport.h"

namespace Engine::Testing {
namespace {

// Fixture whose scenes, spies and load announcements all write into one journal, so a test can
// check their order against each other. The journal is declared before the world and so is
// destroyed after it: whatever the spies write while the world is torn down still has a live
// journal to go to.
class SceneLoad : public ::testing::Test {
 protected:
  SceneLoad() {
    world.RegisterScene("menu", [this](World& w) {
      SceneObject& root = w.CreateObject("menuRoot");
      // Only the child carries a spy, so the menu scene writes one set of "menu" entries although
      // it has two objects.
      w.CreateObject("menuChild", &root.GetTransform()).AddComponent<Spy>(j, "menu", true, false);
    });
    world.RegisterScene("level", [this](World& w) {
      w.CreateObject("levelRoot").AddComponent<Spy>(j, "level", true, false);
    });
    world.SceneLoaded.Subscribe([this](const std::string& name) { j.push_back("loaded:" + name); });
  }
  Journal j;
  World world;
};

// The mark is set on the child but checked on its parent, and the menu's objects serve as the
// unmarked ones.
TEST_F(SceneLoad, KeepsObjectsMarkedToSurvive) {
  world.LoadSceneNow("menu");
  SceneObject& keeper = world.CreateObject("keeper");
  SceneObject& keeperChild = world.CreateObject("keeperChild", &keeper.GetTransform());
  keeperChild.DontDestroyOnLoad();  // marks the whole tree, from its root
  // Handles instead of references, because they can still be asked whether their object exists
  // after the load has destroyed it.
  Handle<Spy> kept = &keeperChild.AddComponent<Spy>(j, "kept", true, false);
  Handle<SceneObject> menuRoot = world.FindObject("menuRoot");
  EXPECT_TRUE(keeper.SurvivesSceneLoads());
  EXPECT_FALSE(menuRoot->SurvivesSceneLoads());

  world.LoadScene("level");
  world.RunFrame();
  EXPECT_TRUE(kept.Exists());
  EXPECT_FALSE(menuRoot.Exists());
  EXPECT_EQ(world.FindObject("menuChild"), nullptr);
  EXPECT_NE(world.FindObject("levelRoot"), nullptr);
  EXPECT_EQ(world.ActiveSceneName(), "level");
  // One Create and one Enable, with no Disable or Destroy: a survivor is carried over as it is,
  // not taken down and rebuilt.
  EXPECT_EQ(Only(j, "kept."), (Journal{"kept.Create", "kept.Enable", "kept.FirstFrame"}));
}

TEST_F(SceneLoad, WaitsForTheEndOfTheFrameThenAnnouncesItself) {
  world.LoadSceneNow("menu");
  Spy& caller = world.CreateObject("caller").AddComponent<Spy>(j, "caller", true, false);
  bool menuStillThere = false;
  // Asks for the load in the middle of a frame; the after-frame callback, later in the same frame,
  // then looks whether the menu is still there.
  caller.onFrame = [&](Spy&) { world.LoadScene("level"); };
  caller.onAfterFrame = [&](Spy&) { menuStillThere = world.FindObject("menuRoot") != nullptr; };
  // Drops the entries from building the menu and the caller, leaving just those of the frame under
  // test.
  j.clear();
  world.RunFrame();
  EXPECT_TRUE(menuStillThere) << "nothing changes before the end of the frame";
  // The old objects go one after the other, each disabled and then destroyed, before the new scene
  // is built, and the announcement comes last. There is no level.FirstFrame yet.
  EXPECT_EQ(j, (Journal{"menu.FirstFrame", "caller.FirstFrame", "menu.Disable", "menu.Destroy",
                        "caller.Disable", "caller.Destroy", "level.Create", "level.Enable", "loaded:level"}));
  j.clear();
  world.RunFrame();  // the caller went with the old scene
  EXPECT_EQ(j, (Journal{"level.FirstFrame"}));
}

TEST_F(SceneLoad, RoutinesOfSurvivorsGoOnAndThoseOfTheOldSceneStop) {
  world.LoadSceneNow("menu");
  SceneObject& keeper = world.CreateObject("keeper");
  keeper.DontDestroyOnLoad();
  Spy& host = keeper.AddComponent<Spy>(j, "host", true, false);
  // Takes the menu's spy to be first in the list; it was created before the host.
  Spy& menu = *world.FindAll<Spy>().front();
  int keptTicks = 0, menuTicks = 0;
  // The counter comes in as a reference parameter, which the coroutine keeps as a reference. The
  // integers must therefore outlive each resumption, and no frame runs after this test's body
  // ends.
  auto count = [](int& ticks) -> Routine {
    for (;;) {
      co_await NextFrame();
      ++ticks;
    }
  };
  RoutineHandle keptRoutine = host.StartRoutine(count(keptTicks));
  RoutineHandle menuRoutine = menu.StartRoutine(count(menuTicks));
  world.LoadScene("level");
  RunFrames(world, 3);
  EXPECT_EQ(keptTicks, 3);
  // The load takes place at the end of the first of the three frames, so the menu's routine gets
  // that one tick and the survivor's gets all three.
  EXPECT_EQ(menuTicks, 1) << "the old scene's routines run until its objects go";
  EXPECT_TRUE(keptRoutine.IsRunning());
  EXPECT_FALSE(menuRoutine.IsRunning());
}

TEST_F(SceneLoad, OfAnUnknownNameLogsAnErrorAndChangesNothing) {
  world.LoadSceneNow("menu");
  ScopedLogCapture log;
  // Tries both ways with the unknown name; the frame after them gives the deferred request its
  // chance to act.
  world.LoadScene("nowhere");
  world.LoadSceneNow("nowhere");
  world.RunFrame();
  EXPECT_TRUE(log.Sink().Contains("nowhere", LogSeverity::Error));
  EXPECT_NE(world.FindObject("menuRoot"), nullptr);
  EXPECT_EQ(world.ActiveSceneName(), "menu");
  EXPECT_EQ(Only(j, "loaded:"), (Journal{"loaded:menu"}));
}

TEST_F(SceneLoad, ReloadingTheSameSceneBuildsItAfresh) {
  world.LoadSceneNow("level");
  // Old and new root share a name, so the handle is what tells them apart.
  Handle<SceneObject> first = world.FindObject("levelRoot");
  world.LoadScene("level");
  world.RunFrame();
  EXPECT_FALSE(first.Exists());
  ASSERT_NE(world.FindObject("levelRoot"), nullptr);
  EXPECT_EQ(world.FindAll<Spy>().size(), 1u);
  EXPECT_EQ(Only(j, "loaded:"), (Journal{"loaded:level", "loaded:level"}));
}

TEST_F(SceneLoad, NowIsRefusedInsideAFrame) {
  world.LoadSceneNow("menu");
  Spy& caller = world.CreateObject("caller").AddComponent<Spy>(j, "caller", true, false);
  caller.onFrame = [&](Spy&) { world.LoadSceneNow("level"); };
  // A death test runs its statement in a child process and matches the text against what that
  // process writes to stderr, so the frame never runs in this one.
  EXPECT_DEATH(world.RunFrame(), "use LoadScene");
}

}  // namespace
}  // namespace Engine::Testing
