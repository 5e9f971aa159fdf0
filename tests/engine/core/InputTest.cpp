// The pointer as the frame samples it: went down / went up this frame, held, position; a press
// and a release within one frame are both seen.
#include <gtest/gtest.h>

#include "engine/core/Input.h"
#include "tests/engine/core/CoreTestSupport.h"

namespace Engine::Testing {
namespace {

using Kind = PointerEvent::Kind;

// The values are always written in the order down, up, held. The defaulted comparison lets a whole
// frame's answer be checked in one expectation.
struct Seen {
  bool down, up, held;
  bool operator==(const Seen&) const = default;
};

// Lets a failed expectation print the three flags by name.
std::ostream& operator<<(std::ostream& os, const Seen& s) {
  return os << "{down " << s.down << ", up " << s.up << ", held " << s.held << "}";
}

// Pushes the events first and then runs one frame, which samples them. The answers are read after
// the frame has returned, so the down and up flags must last until the next frame samples again.
Seen Sample(World& world, std::initializer_list<PointerEvent> events) {
  for (const auto& e : events) Input::Push(e);
  world.RunFrame();
  return {Input::GetPointerDown(), Input::GetPointerUp(), Input::GetPointer()};
}

TEST(Pointer, APressAndAReleaseInOneFrameAreBothSeen) {
  World world;
  // The last event decides what is held and where the pointer is: up at (12, 22). The press still
  // shows as down.
  EXPECT_EQ(Sample(world, {{Kind::Down, {10, 20}}, {Kind::Up, {12, 22}}}), (Seen{true, true, false}));
  EXPECT_EQ(Input::PointerPosition(), Vector2(12, 22));
  EXPECT_EQ(Sample(world, {}), (Seen{false, false, false})) << "this frame only";
}

TEST(Pointer, FollowsAPressHeldOverFrames) {
  World world;
  EXPECT_EQ(Sample(world, {{Kind::Down, {1, 1}}}), (Seen{true, false, true}));
  EXPECT_EQ(Sample(world, {{Kind::Move, {5, 6}}}), (Seen{false, false, true}));
  EXPECT_EQ(Input::PointerPosition(), Vector2(5, 6));
  EXPECT_EQ(Sample(world, {{Kind::Down, {7, 7}}}), (Seen{false, false, true})) << "a second press while held";
  // The release and the new press both count, and the pointer ends the frame held because the
  // press came last.
  EXPECT_EQ(Sample(world, {{Kind::Up, {8, 8}}, {Kind::Down, {9, 9}}}), (Seen{true, true, true}));
  EXPECT_EQ(Sample(world, {{Kind::Up, {9, 9}}}), (Seen{false, true, false}));
  EXPECT_EQ(Sample(world, {{Kind::Up, {9, 9}}}), (Seen{false, false, false})) << "a release without a press";
}

TEST(Pointer, IsSampledBeforeAnyComponentLooksAndEventsPushedLaterWaitForTheNextFrame) {
  Journal j;
  World world;
  Spy& spy = world.CreateObject("s").AddComponent<Spy>(j, "s", true, false);
  std::vector<Seen> seen;
  spy.onFrame = [&](Spy&) {
    seen.push_back({Input::GetPointerDown(), Input::GetPointerUp(), Input::GetPointer()});
    // Frame 1 has already been sampled when this runs, so the press shows up in frame 2 as {true,
    // false, true}.
    if (Time::FrameCount() == 1) Input::Push({Kind::Down, {0, 0}});
  };
  world.BeforeInput.Subscribe([&] {
    // The frame count already reads 3 here and sampling is still to come, so the release is seen
    // in frame 3 itself.
    if (Time::FrameCount() == 3) Input::Push({Kind::Up, {0, 0}});
  });
  RunFrames(world, 3);
  EXPECT_EQ(seen, (std::vector<Seen>{{false, false, false}, {true, false, true}, {false, true, false}}));
}

}  // namespace
}  // namespace Engine::Testing
