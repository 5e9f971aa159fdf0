// Destroying objects and components: deferred to the end of the frame, children go with their
// parent, disable comes before destroy, and handles read empty afterwards.
#include <gtest/gtest.h>

#include "tests/engine/core/CoreTestSupport.h"

namespace Engine::Testing {
namespace {

// Checks that destroying takes two steps. Destroy marks its target at once, along with the
// children of an object, and the end of a RunFrame then runs the callbacks and empties the
// handles. Until that point references stay usable, which is why tests can call IsDestroyed
// through them; afterwards they look only at handles, the journal and the world.
TEST(Destroy, IsDeferredToTheEndOfTheFrame) {
  Journal j;
  World world;
  Spy& killer = world.CreateObject("killer").AddComponent<Spy>(j, "killer", true, false);
  Spy& victim = world.CreateObject("victim").AddComponent<Spy>(j, "victim");
  Handle<SceneObject> object = &victim.Owner();
  Handle<Spy> component = &victim;
  bool existedAfterDestroy = false;
  bool markedAfterDestroy = false;
  killer.onFrame = [&](Spy&) {
    // By frame 2 the victim has had its first frame. The killer was created earlier with the same
    // execution order, so its hook runs before the victim's frame callback, which is then skipped.
    if (Time::FrameCount() != 2) return;
    world.Destroy(victim.Owner());
    existedAfterDestroy = object.Exists() && component.Exists();
    markedAfterDestroy = victim.IsDestroyed() && victim.Owner().IsDestroyed();
  };
  world.RunFrame();
  j.clear();
  world.RunFrame();
  EXPECT_TRUE(existedAfterDestroy) << "the object lives on until the end of the frame";
  EXPECT_TRUE(markedAfterDestroy);
  // The victim's frame callbacks of frame 2 are skipped once it is marked; it hears disable, then destroy.
  EXPECT_EQ(WithoutSteps(Only(j, "victim.")), (Journal{"victim.Disable", "victim.Destroy"}));
  EXPECT_FALSE(object.Exists());
  EXPECT_FALSE(component.Exists());
  EXPECT_EQ(object.Get(), nullptr);
  EXPECT_EQ(world.FindObject("victim"), nullptr);
  // Only the killer is left.
  EXPECT_EQ(world.ObjectCount(), 1u);
}

TEST(Destroy, CalledBetweenFramesHappensAtTheEndOfTheNextFrame) {
  Journal j;
  World world;
  Spy& a = world.CreateObject("a").AddComponent<Spy>(j, "a");
  Handle<Spy> handle = &a;
  world.Destroy(a.Owner());
  world.Destroy(a.Owner());  // twice is harmless
  EXPECT_TRUE(handle.Exists());
  world.RunFrame();
  EXPECT_FALSE(handle.Exists());
  EXPECT_EQ(j, (Journal{"a.Create", "a.Enable", "a.Disable", "a.Destroy"}))
      << "destroyed before its first frame: no first-frame callback";
}

TEST(Destroy, DestroyingAParentDestroysItsWholeSubtree) {
  Journal j;
  World world;
  SceneObject& parent = world.CreateObject("parent");
  SceneObject& child = world.CreateObject("child", &parent.GetTransform());
  SceneObject& grandchild = world.CreateObject("grandchild", &child.GetTransform());
  SceneObject& bystander = world.CreateObject("bystander");
  parent.AddComponent<Spy>(j, "p");
  Handle<Spy> childSpy = &child.AddComponent<Spy>(j, "c");
  grandchild.AddComponent<Spy>(j, "g");
  Handle<SceneObject> grandchildHandle = &grandchild;
  bystander.AddComponent<Spy>(j, "b");
  world.RunFrame();
  j.clear();

  world.Destroy(parent);
  // Reads through a plain reference, which is valid only until the RunFrame below frees the
  // object.
  EXPECT_TRUE(grandchild.IsDestroyed()) << "children read as destroyed as soon as the parent is";
  world.RunFrame();
  // Physics steps are not filtered out for these three, so a step that reached a marked component
  // would fail the comparison too.
  EXPECT_EQ(Only(j, "p."), (Journal{"p.Disable", "p.Destroy"}));
  EXPECT_EQ(Only(j, "c."), (Journal{"c.Disable", "c.Destroy"}));
  EXPECT_EQ(Only(j, "g."), (Journal{"g.Disable", "g.Destroy"}));
  EXPECT_FALSE(childSpy.Exists());
  EXPECT_FALSE(grandchildHandle.Exists());
  EXPECT_EQ(world.ObjectCount(), 1u);
  EXPECT_EQ(WithoutSteps(Only(j, "b.")), (Journal{"b.Frame", "b.AfterFrame"}));
}

TEST(Destroy, AComponentAloneLeavesItsObjectAndSiblings) {
  Journal j;
  World world;
  SceneObject& o = world.CreateObject("o");
  Spy& gone = o.AddComponent<Spy>(j, "gone");
  // The ordered spy derives from Spy, so both components match the search below. gone was added
  // first, and the search must pass over it to return kept.
  Spy& kept = o.AddComponent<OrderedSpy<5>>(j, "kept");
  Handle<Spy> goneHandle = &gone;
  world.Destroy(gone);
  EXPECT_EQ(o.GetComponent<Spy>(), &kept) << "a component being destroyed is no longer found";
  world.RunFrame();
  EXPECT_FALSE(goneHandle.Exists());
  EXPECT_EQ(o.Components().size(), 1u);
  EXPECT_EQ(Only(j, "gone."), (Journal{"gone.Create", "gone.Enable", "gone.Disable", "gone.Destroy"}));
  EXPECT_EQ(Only(j, "kept.FirstFrame").size(), 1u);
}

TEST(Destroy, ANeverEnabledComponentHearsOnlyDestroy) {
  Journal j;
  World world;
  // Disabled from the start, it is created but never enabled, so there is no Disable to pair with
  // an Enable.
  Spy& a = world.CreateObject("a").AddComponent<Spy>(j, "a", false);
  world.Destroy(a);
  world.RunFrame();
  EXPECT_EQ(j, (Journal{"a.Create", "a.Destroy"}));
}

TEST(Destroy, DestroysRequestedByDestroyHandlersHappenInTheSameFrame) {
  Journal j;
  World world;
  Spy& first = world.CreateObject("first").AddComponent<Spy>(j, "first", true, false);
  Handle<SceneObject> second = &world.CreateObject("second");
  second->AddComponent<Spy>(j, "second", true, false);
  // This hook runs while the end-of-frame destroys are already under way, so its request has to be
  // picked up before that same RunFrame returns.
  first.onDestroy = [&](Spy&) { world.Destroy(*second); };
  world.Destroy(first);
  world.RunFrame();
  EXPECT_FALSE(second.Exists());
  EXPECT_EQ(j.back(), "second.Destroy");
}

TEST(Destroy, AChildMovedIntoADestroyedParentGoesWithIt) {
  Journal j;
  World world;
  SceneObject& parent = world.CreateObject("parent");
  SceneObject& stray = world.CreateObject("stray");
  Handle<Spy> straySpy = &stray.AddComponent<Spy>(j, "s", true, false);
  world.Destroy(parent);
  // The parent is already marked and stray was not below it at that time, so stray is taken along
  // only because of where it sits when the frame ends.
  stray.GetTransform().SetParent(&parent.GetTransform());
  world.RunFrame();
  EXPECT_FALSE(straySpy.Exists());
  // FirstFrame shows that stray still ran in this frame, even under a marked parent.
  EXPECT_EQ(Only(j, "s."), (Journal{"s.Create", "s.Enable", "s.FirstFrame", "s.Disable", "s.Destroy"}));
}

TEST(Destroy, AChildMovedOutOfADestroyedParentLeavesNothingDangling) {
  // The child was marked with its parent; moving it out before the end of the frame must not
  // free it while a live parent or the frame lists still point at it.
  for (bool toRoot : {false, true}) {
    SCOPED_TRACE(toRoot ? "moved to the root" : "moved under a live object");
    Journal j;
    World world;
    SceneObject& parent = world.CreateObject("parent");
    SceneObject& child = world.CreateObject("child", &parent.GetTransform());
    SceneObject& adopter = world.CreateObject("adopter");
    Handle<Spy> childSpy = &child.AddComponent<Spy>(j, "c");
    world.RunFrame();
    world.Destroy(parent);
    // Moves the child while it still carries the mark it got from its parent.
    child.GetTransform().SetParent(toRoot ? nullptr : &adopter.GetTransform());
    // The first frame frees the child; the second runs over the lists afterwards, where a pointer
    // left behind would be used.
    RunFrames(world, 2);
    EXPECT_FALSE(childSpy.Exists()) << "it read as destroyed, so it goes";
    EXPECT_EQ(adopter.GetTransform().ChildCount(), 0);
    // The prefix "c.D" picks out Disable and Destroy together and shows that each came just once.
    EXPECT_EQ(Only(j, "c.D"), (Journal{"c.Disable", "c.Destroy"}));
    // The adopter alone remains, as parent and child are both gone.
    EXPECT_EQ(world.ObjectCount(), 1u);
  }
}

TEST(Handles, ReadEmptyForDestroyedObjectsAndConvertBetweenTypes) {
  Journal j;
  World world;
  Handle<Spy> spy = &world.CreateObject("a").AddComponent<Spy>(j, "a");
  Handle<Component> base = spy;
  Handle<Spy> none;
  EXPECT_TRUE(base.Exists());
  EXPECT_TRUE(base == spy.Get());
  EXPECT_FALSE(none);
  world.Destroy(spy->Owner());
  world.RunFrame();
  // base was converted from spy before the destroy, and it reads empty as well.
  EXPECT_FALSE(base);
  EXPECT_EQ(base.Get(), nullptr);
  EXPECT_EQ(spy.operator->(), nullptr);
  // A new object may reuse the memory; the old handle still reads empty.
  world.CreateObject("b").AddComponent<Spy>(j, "b");
  // A handle must therefore not judge by the address alone, since a new Spy could lie at the old
  // one.
  EXPECT_FALSE(spy.Exists());
}

}  // namespace
}  // namespace Engine::Testing
