// Finding components by type: every loaded component of the type (derived classes included),
// inactive ones too, in creation order, and never one whose destroy is pending, however the set
// changed earlier in the same frame.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace Engine {
namespace {

class Marker : public Component {};
class BigMarker final : public Marker {};
class OtherMarker final : public Marker {};
class Unrelated final : public Component {};

// Runs a hook inside its frame callback, so a test can act in the middle of a frame.
class Hook final : public Component {
 public:
  std::function<void()> onFrame;

 protected:
  void OnFrame() override {
    if (onFrame) onFrame();
    onFrame = nullptr;
  }
};

template <class T>
std::vector<Component*> Found(const World& world) {
  std::vector<Component*> out;
  for (T* t : world.FindAll<T>()) out.push_back(t);
  return out;
}

TEST(FindAll, SeesComponentsAddedDestroyedAndReactivatedWithinTheSameFrame) {
  World world;
  SceneObject& a = world.CreateObject("a");
  Marker& first = a.AddComponent<Marker>();
  a.AddComponent<Unrelated>();
  SceneObject& b = world.CreateObject("b");
  BigMarker& second = b.AddComponent<BigMarker>();
  // Asked once before the frame, so the lists below are kept up to date rather than built fresh.
  ASSERT_EQ(Found<Marker>(world), (std::vector<Component*>{&first, &second}));
  ASSERT_EQ(world.FindFirst<BigMarker>(), &second);

  Hook& hook = world.CreateObject("hook").AddComponent<Hook>();
  world.RunFrame();  // the hook's first frame
  std::vector<std::vector<Component*>> seen;
  Marker* added = nullptr;
  hook.onFrame = [&] {
    added = &world.CreateObject("c").AddComponent<OtherMarker>();
    seen.push_back(Found<Marker>(world));
    world.Destroy(first);
    seen.push_back(Found<Marker>(world));
    b.SetActive(false);  // inactive objects and disabled components are still found, in their place
    second.SetEnabled(false);
    seen.push_back(Found<Marker>(world));
    b.SetActive(true);
    second.SetEnabled(true);
    seen.push_back(Found<Marker>(world));
  };
  world.RunFrame();

  ASSERT_NE(added, nullptr);
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0], (std::vector<Component*>{&first, &second, added}));
  EXPECT_EQ(seen[1], (std::vector<Component*>{&second, added})) << "a pending destroy is no longer found";
  EXPECT_EQ(seen[2], (std::vector<Component*>{&second, added}));
  EXPECT_EQ(seen[3], (std::vector<Component*>{&second, added}));
  // After the frame freed the destroyed one, and for each type on its own.
  EXPECT_EQ(Found<Marker>(world), (std::vector<Component*>{&second, added}));
  EXPECT_EQ(Found<OtherMarker>(world), (std::vector<Component*>{added}));
  EXPECT_EQ(world.FindFirst<Marker>(), &second);
  EXPECT_EQ(world.FindFirst<Unrelated>(), a.GetComponent<Unrelated>());
}

TEST(FindAll, ATypeFirstAskedForLateFindsWhatWasThereAndWhatComesAfter) {
  World world;
  std::vector<Component*> expected;
  for (int i = 0; i < 3; ++i) expected.push_back(&world.CreateObject("m").AddComponent<OtherMarker>());
  world.Destroy(*expected[1]);
  world.RunFrame();
  expected.erase(expected.begin() + 1);
  EXPECT_EQ(Found<OtherMarker>(world), expected);
  expected.push_back(&world.CreateObject("late").AddComponent<OtherMarker>());
  EXPECT_EQ(Found<OtherMarker>(world), expected);
  EXPECT_EQ(world.FindFirst<BigMarker>(), nullptr);
}

TEST(GetComponent, TellsSiblingClassesApartAndFindsThemThroughTheirBase) {
  World world;
  SceneObject& o = world.CreateObject("o");
  OtherMarker& other = o.AddComponent<OtherMarker>();
  BigMarker& big = o.AddComponent<BigMarker>();
  EXPECT_EQ(o.GetComponent<BigMarker>(), &big);
  EXPECT_EQ(o.GetComponent<OtherMarker>(), &other);
  EXPECT_EQ(o.GetComponent<Marker>(), &other);
  EXPECT_EQ(o.GetComponent<Unrelated>(), nullptr);
  EXPECT_EQ(o.GetComponents<Marker>(), (std::vector<Marker*>{&other, &big}));
  world.Destroy(other);
  EXPECT_EQ(o.GetComponent<OtherMarker>(), nullptr);
  EXPECT_EQ(o.GetComponent<Marker>(), &big);
}

// An interface a component may implement as a second base, so that the interface lies at a
// different place inside each class.
class Speaker {
 public:
  virtual ~Speaker() = default;
  virtual std::string Say() const = 0;
};
class Quiet final : public Component {};
class Parrot final : public Component, public Speaker {
 public:
  std::string Say() const override { return "parrot"; }
};
class Crow final : public Component, public Speaker {
 public:
  double feathers[3] = {1, 2, 3};
  std::string Say() const override { return "crow"; }
};

TEST(GetComponent, FindsAnInterfaceAtItsPlaceInEachClassEveryTimeItIsAsked) {
  World world;
  SceneObject& o = world.CreateObject("o");
  o.AddComponent<Quiet>();
  o.AddComponent<Crow>();
  o.AddComponent<Parrot>();
  SceneObject& other = world.CreateObject("other");
  other.AddComponent<Parrot>();
  for (int round = 0; round < 2; ++round) {  // the second round answers from what the first learnt
    SCOPED_TRACE(round);
    std::vector<std::string> said;
    for (const Speaker* s : o.GetComponents<Speaker>()) said.push_back(s->Say());
    EXPECT_EQ(said, (std::vector<std::string>{"crow", "parrot"}));
    ASSERT_NE(other.GetComponent<Speaker>(), nullptr);
    EXPECT_EQ(other.GetComponent<Speaker>()->Say(), "parrot");
    EXPECT_EQ(dynamic_cast<Parrot*>(other.GetComponent<Speaker>()), other.GetComponent<Parrot>());
    EXPECT_EQ(world.FindAll<Speaker>().size(), 3u);
  }
}

}  // namespace
}  // namespace Engine
