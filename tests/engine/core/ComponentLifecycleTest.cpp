// Component callbacks: creation, enable, first frame, frame, disable and destroy, their order for
// one component, and the execution order between components and classes.
#include <gtest/gtest.h>

#include "tests/engine/core/CoreTestSupport.h"

namespace Engine::Testing {
namespace {

// Pins down when component callbacks arrive by letting spies write into a journal and comparing
// its entries with the expected ones. A component added by code is created and enabled inside
// AddComponent and waits for the next RunFrame to get its first frame; during a build or on an
// inactive object, creation waits too. The order tests give spies of different classes different
// execution orders. The journal is declared before the world, so it outlives the spies that point
// to it.
TEST(ComponentCallbacks, CreatedByCodeGetCreationAndEnableAtOnceAndFirstFrameNextFrame) {
  Journal j;
  World world;
  world.CreateObject("a").AddComponent<Spy>(j, "a");
  EXPECT_EQ(j, (Journal{"a.Create", "a.Enable"}));
  world.RunFrame();
  world.RunFrame();
  EXPECT_EQ(WithoutSteps(j), (Journal{"a.Create", "a.Enable", "a.FirstFrame", "a.Frame", "a.AfterFrame", "a.Frame",
                        "a.AfterFrame"}));
}

TEST(ComponentCallbacks, CreatedDisabledGetsFirstFrameOnTheFrameAfterItIsEnabled) {
  Journal j;
  World world;
  // The last argument is the spy's enabled flag, which its constructor hands to SetEnabled, so
  // creation runs but no enable follows.
  Spy& late = world.CreateObject("late").AddComponent<Spy>(j, "late", false);
  EXPECT_EQ(j, (Journal{"late.Create"}));
  RunFrames(world, 3);
  EXPECT_EQ(j, (Journal{"late.Create"})) << "a disabled component gets no frame callbacks";

  // Enabled by another component in the middle of frame 4: first frame at the start of frame 5.
  Spy& trigger = world.CreateObject("trigger").AddComponent<Spy>(j, "t", true, false);
  trigger.onFrame = [&](Spy&) {
    // Three frames have already run, so this holds only inside the RunFrame below.
    if (Time::FrameCount() == 4) late.SetEnabled(true);
  };
  world.RunFrame();
  // Leaves frame 5 alone in the journal. A first frame that came too early, in frame 4, would be
  // wiped here and then be missing from the comparison.
  j.clear();
  world.RunFrame();
  EXPECT_EQ(WithoutSteps(Only(j, "late.")), (Journal{"late.FirstFrame", "late.Frame", "late.AfterFrame"}));
}

TEST(ComponentCallbacks, DisablingStopsFrameCallbacksAndReEnablingDoesNotRepeatFirstFrame) {
  Journal j;
  World world;
  Spy& a = world.CreateObject("a").AddComponent<Spy>(j, "a");
  world.RunFrame();
  a.SetEnabled(false);
  EXPECT_FALSE(a.IsActiveAndEnabled());
  world.RunFrame();
  a.SetEnabled(true);
  world.RunFrame();
  // Nothing stands between Disable and the second Enable although a frame ran there.
  EXPECT_EQ(WithoutSteps(j), (Journal{"a.Create", "a.Enable", "a.FirstFrame", "a.Frame", "a.AfterFrame", "a.Disable",
                        "a.Enable", "a.Frame", "a.AfterFrame"}));
}

TEST(ComponentCallbacks, DisabledBeforeItsFirstFrameWaitsForTheNextEnable) {
  Journal j;
  World world;
  Spy& a = world.CreateObject("a").AddComponent<Spy>(j, "a");
  a.SetEnabled(false);
  RunFrames(world, 2);
  EXPECT_EQ(j, (Journal{"a.Create", "a.Enable", "a.Disable"}));
  a.SetEnabled(true);
  world.RunFrame();
  // The two frames spent disabled must not use up the first frame: it comes once, after the second
  // enable.
  EXPECT_EQ(Only(j, "a.FirstFrame").size(), 1u);
  EXPECT_EQ(j.back(), "a.AfterFrame");
}

TEST(ComponentCallbacks, AComponentAddedDuringAFrameStartsOnTheNextFrame) {
  Journal j;
  World world;
  Spy& host = world.CreateObject("host").AddComponent<Spy>(j, "host", true, false);
  host.onFrame = [&](Spy& self) {
    // Adds to the object whose component is running right now. Create and Enable happen inside the
    // call, so they are in the journal when frame 2 ends, with no frame entries behind them.
    if (Time::FrameCount() == 2) self.Owner().AddComponent<Spy>(j, "added");
  };
  RunFrames(world, 2);
  EXPECT_EQ(Only(j, "added."), (Journal{"added.Create", "added.Enable"}));
  world.RunFrame();
  EXPECT_EQ(WithoutSteps(Only(j, "added.")), (Journal{"added.Create", "added.Enable", "added.FirstFrame", "added.Frame",
                                        "added.AfterFrame"}));
}

// --- Execution order ----------------------------------------------------------------------------

// Adds a spy whose class carries the given execution order.
Spy& AddOrdered(SceneObject& object, Journal& j, const std::string& label, int order) {
  // The order is a template argument, so a runtime number must be mapped to one of a fixed set of
  // classes; the plain Spy stands for 0. Each branch turns recordFrames off, which keeps frame and
  // physics step entries out of the journal.
  switch (order) {
    case -1000: return object.AddComponent<OrderedSpy<-1000>>(j, label, true, false);
    case -5: return object.AddComponent<OrderedSpy<-5>>(j, label, true, false);
    case 0: return object.AddComponent<Spy>(j, label, true, false);
    case 10: return object.AddComponent<OrderedSpy<10>>(j, label, true, false);
  }
  // An order newly used in a test needs its own case above. Without one the test is marked as
  // failed but still gets a spy back, so it can run on.
  ADD_FAILURE() << "no spy class for order " << order;
  return object.AddComponent<Spy>(j, label, true, false);
}

struct OrderCase {
  std::vector<int> orders;         // in creation order; component i is labelled "c<i>"
  std::vector<std::string> expect;  // labels in execution order
};

// The lowest order runs first and ties go by creation. In the second case c1 and c3 have -5, c2
// has 0 and c0 has 10, which gives c1, c3, c2, c0.
const OrderCase ORDER_CASES[] = {
    {{0, 0, 0}, {"c0", "c1", "c2"}},
    {{10, -5, 0, -5}, {"c1", "c3", "c2", "c0"}},
    {{0, -1000, 10, -1000, 0}, {"c1", "c3", "c0", "c4", "c2"}},
    {{10, 10, -5}, {"c2", "c0", "c1"}},
};

// Cuts each entry at its first dot, so "c0.FirstFrame" becomes "c0"; a label must therefore hold
// no dot itself.
Journal Labels(const Journal& entries) {
  Journal out;
  for (const auto& e : entries) out.push_back(e.substr(0, e.find('.')));
  return out;
}

TEST(ExecutionOrder, OrdersSceneBuildFirstFrameAndFrameCallbacksByClassThenCreation) {
  for (const auto& c : ORDER_CASES) {
    Journal j;
    World world;
    world.Build([&] {
      // Two objects, so the order is not merely per object.
      SceneObject& a = world.CreateObject("a");
      SceneObject& b = world.CreateObject("b");
      // Even components go on a and odd ones on b. In the first case c1 on b must thus run between
      // c0 and c2, which are both on a.
      for (size_t i = 0; i < c.orders.size(); ++i)
        AddOrdered(i % 2 ? b : a, j, "c" + std::to_string(i), c.orders[i]);
      EXPECT_TRUE(j.empty()) << "a build delays every callback until it ends";
    });
    Journal pairs;
    // Each component is created and enabled as a pair before the next one is created.
    for (const auto& label : c.expect) {
      pairs.push_back(label + ".Create");
      pairs.push_back(label + ".Enable");
    }
    EXPECT_EQ(j, pairs) << "creation and enable in execution order, case " << c.expect.front();
    j.clear();
    world.RunFrame();
    // With recordFrames off, this frame wrote only FirstFrame entries, so the labels can be
    // compared directly.
    EXPECT_EQ(Labels(j), c.expect) << "first-frame order";

    // Frame callbacks: recorded through the hook.
    j.clear();
    // Asking for the base class also returns the ordered spies. The hook is called even with
    // recordFrames off, so it is what records the frame order here.
    for (auto* spy : world.FindAll<Spy>())
      spy->onFrame = [&](Spy& s) { j.push_back(s.Label()); };
    world.RunFrame();
    EXPECT_EQ(j, c.expect) << "frame order";
  }
}

TEST(ExecutionOrder, CodeCreatedComponentsAreCreatedAtOnceButFrameInExecutionOrder) {
  Journal j;
  World world;
  SceneObject& o = world.CreateObject("o");
  AddOrdered(o, j, "late", 10);
  AddOrdered(o, j, "early", -5);
  // Order cannot rearrange creation here, since each AddComponent runs both callbacks before it
  // returns.
  EXPECT_EQ(j, (Journal{"late.Create", "late.Enable", "early.Create", "early.Enable"}));
  j.clear();
  world.RunFrame();
  EXPECT_EQ(j, (Journal{"early.FirstFrame", "late.FirstFrame"}));
}

TEST(ExecutionOrder, ALaterComponentOfAnEarlierClassRunsFirst) {
  Journal j;
  World world;
  SceneObject& o = world.CreateObject("o");
  AddOrdered(o, j, "a", 0);
  AddOrdered(o, j, "b", 10);
  // Gets a and b past their first frames, so that z and c join components already running.
  RunFrames(world, 3);
  AddOrdered(o, j, "z", -5);
  AddOrdered(o, j, "c", 0);
  world.RunFrame();
  j.clear();
  for (auto* spy : world.FindAll<Spy>()) spy->onFrame = [&](Spy& s) { j.push_back(s.Label()); };
  world.RunFrame();
  // z has -5 and goes ahead of all; c shares 0 with a but is newer, so it lands between a and b.
  EXPECT_EQ(j, (Journal{"z", "a", "c", "b"}));
}

TEST(SceneBuild, RunsCallbacksOnlyAfterEveryObjectExists) {
  Journal j;
  World world;
  bool sawLaterObject = false;
  world.RegisterScene("s", [&](World& w) {
    Spy& first = w.CreateObject("first").AddComponent<Spy>(j, "first");
    // The hook is set after AddComponent has returned and is still in time, because creation waits
    // for the end of the build. Run any earlier, it would find no "last".
    first.onCreate = [&](Spy&) { sawLaterObject = world.FindObject("last") != nullptr; };
    w.CreateObject("last").AddComponent<Spy>(j, "last");
  });
  world.LoadSceneNow("s");
  EXPECT_TRUE(sawLaterObject);
  EXPECT_EQ(j, (Journal{"first.Create", "first.Enable", "last.Create", "last.Enable"}));
}

// --- Inactive objects: creation waits for the first activation ----------------------------------

TEST(InactiveObjects, CreationWaitsForTheFirstActivation) {
  Journal j;
  World world;
  SceneObject& o = world.CreateObject("o");
  // Must come before AddComponent, which would run creation at once on an active object.
  o.SetActive(false);
  Spy& a = o.AddComponent<Spy>(j, "a");
  RunFrames(world, 2);
  EXPECT_TRUE(j.empty());
  EXPECT_FALSE(a.IsActiveAndEnabled());
  o.SetActive(true);
  EXPECT_EQ(j, (Journal{"a.Create", "a.Enable"}));
  world.RunFrame();
  EXPECT_EQ(WithoutSteps(j), (Journal{"a.Create", "a.Enable", "a.FirstFrame", "a.Frame", "a.AfterFrame"}));
  // Off and on again adds a Disable and an Enable, but no second Create.
  o.SetActive(false);
  o.SetActive(true);
  EXPECT_EQ(Only(j, "a.Create").size(), 1u) << "creation runs once";
  EXPECT_EQ(j.back(), "a.Enable");
}

TEST(InactiveObjects, AnInactiveParentHoldsBackItsChildren) {
  Journal j;
  World world;
  SceneObject& parent = world.CreateObject("parent");
  parent.SetActive(false);
  SceneObject& child = world.CreateObject("child", &parent.GetTransform());
  child.AddComponent<Spy>(j, "child", true, false);
  EXPECT_TRUE(child.ActiveSelf());
  EXPECT_FALSE(child.ActiveInHierarchy());
  EXPECT_TRUE(j.empty());

  // Re-parenting away from the inactive parent activates it in the hierarchy.
  child.GetTransform().SetParent(nullptr);
  EXPECT_EQ(j, (Journal{"child.Create", "child.Enable"}));
  // Moves and activations reach the component at once, with no frame in between. Creation is
  // already behind it, so from here on it hears only Disable and Enable.
  child.GetTransform().SetParent(&parent.GetTransform());
  EXPECT_EQ(j.back(), "child.Disable");
  parent.SetActive(true);
  EXPECT_EQ(j.back(), "child.Enable");
}

TEST(InactiveObjects, ADisabledComponentOnActivationIsCreatedButNotEnabled) {
  Journal j;
  World world;
  SceneObject& o = world.CreateObject("o");
  o.SetActive(false);
  o.AddComponent<Spy>(j, "a", false);
  // Activation releases the waiting creation even for a disabled component, but its enable still
  // depends on its own flag.
  o.SetActive(true);
  RunFrames(world, 2);
  EXPECT_EQ(j, (Journal{"a.Create"}));
}

TEST(InactiveObjects, InactiveSceneObjectsAreCreatedWhenActivatedLater) {
  Journal j;
  World world;
  world.RegisterScene("s", [&](World& w) {
    SceneObject& hidden = w.CreateObject("hidden");
    hidden.AddComponent<Spy>(j, "hidden", true, false);
    // Hiding the object after adding the spy works here only because the build holds the callbacks
    // back.
    hidden.SetActive(false);
    w.CreateObject("shown").AddComponent<Spy>(j, "shown", true, false);
  });
  world.LoadSceneNow("s");
  EXPECT_EQ(j, (Journal{"shown.Create", "shown.Enable"}));
  // The result is used without a null check, so this also relies on FindObject finding inactive
  // objects.
  world.FindObject("hidden")->SetActive(true);
  EXPECT_EQ(j.back(), "hidden.Enable");
}

TEST(InactiveObjects, ActivatedDuringABuildAreCreatedWhenTheBuildEnds) {
  Journal j;
  World world;
  SceneObject& pooled = world.CreateObject("pooled");
  pooled.SetActive(false);
  pooled.AddComponent<Spy>(j, "pooled", true, false);
  world.Build([&] {
    world.CreateObject("fresh").AddComponent<Spy>(j, "fresh", true, false);
    pooled.SetActive(true);
  });
  // pooled comes first although it was activated after fresh was added: both have the same order,
  // and pooled was created earlier.
  EXPECT_EQ(j, (Journal{"pooled.Create", "pooled.Enable", "fresh.Create", "fresh.Enable"}));
  world.RunFrame();
  EXPECT_EQ(Only(j, "pooled.FirstFrame").size(), 1u);
}

TEST(InactiveObjects, NeverActivatedComponentsHearNothingWhenDestroyed) {
  Journal j;
  World world;
  SceneObject& o = world.CreateObject("o");
  o.SetActive(false);
  Handle<Spy> a = &o.AddComponent<Spy>(j, "a");
  world.Destroy(o);
  world.RunFrame();
  // A component that was never created gets neither Disable nor Destroy.
  EXPECT_TRUE(j.empty());
  EXPECT_FALSE(a.Exists());
}

TEST(InactiveObjects, AreFoundWithEveryOtherObjectInCreationOrder) {
  Journal j;
  World world;
  Spy& a = world.CreateObject("a").AddComponent<Spy>(j, "a");
  SceneObject& b = world.CreateObject("b");
  b.SetActive(false);
  Spy& bs = b.AddComponent<Spy>(j, "b");
  Spy& c = world.CreateObject("c").AddComponent<Spy>(j, "c");
  EXPECT_EQ(world.FindAll<Spy>(), (std::vector<Spy*>{&a, &bs, &c}));
  // No frame runs after this, so a is only marked, and the searches below must skip it.
  world.Destroy(a);
  EXPECT_EQ(world.FindAll<Spy>(), (std::vector<Spy*>{&bs, &c})) << "a component being destroyed is not found";
  EXPECT_EQ(world.FindFirst<Spy>(), &bs);
}

}  // namespace
}  // namespace Engine::Testing
