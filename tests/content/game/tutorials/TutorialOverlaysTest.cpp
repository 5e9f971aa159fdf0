// The animations of the tutorial overlays: the tap pulse and its speed, the hold loop, the drag
// path and the hint markers.
#include <string>
#include <vector>

#include "content/game/ui/hud/HudTestWorld.h"
#include "engine/core/Log.h"
#include "game/tutorials/DragTutorial.h"
#include "game/tutorials/HintTutorial.h"
#include "game/tutorials/HintTutorialParams.h"
#include "game/tutorials/HoldTutorial.h"
#include "game/tutorials/TapTutorial.h"
#include "game/tutorials/TutorialController.h"

namespace {

using namespace Game::Scripts::Utilities::Tutorials;
using Game::Scripts::Enums::TutorialType;

// Runs the overlays for known spans and compares the scale or position reached with the
// animation's timeline. The controller starts and stops each overlay, while the typed Overlay
// lookup gives access to its hand, markers and path. Tolerances allow for time advancing in whole
// frames; exact comparisons are kept for values set directly or left untouched. Because each
// RunFor continues from the one before, changing a single span shifts every later check in that
// test.
class Overlays : public HudTest::HudWorld {
 protected:
  void SetUp() override {
    HudWorld::SetUp();
    controller = &World().CreateObject("Tutorials").AddComponent<TutorialController>();
  }
  // The type argument must be the class registered for the given tutorial type; for another class
  // the cast yields null.
  template <class T>
  T& Overlay(TutorialType type) {
    return *dynamic_cast<T*>(controller->tutorialDictionary.at(type).Get());
  }
  static float ScaleOf(const Engine::Handle<Engine::SceneObject>& object) {
    return object->GetTransform().LocalScale().x;
  }
  TutorialController* controller = nullptr;
};

// One way of the pulse lasts 0.6 seconds divided by the speed, so speed 2 gives 0.3.
struct PulseCase {
  float speed;
  double halfCycle;
};

class TapPulse : public Overlays, public ::testing::WithParamInterface<PulseCase> {};

TEST_P(TapPulse, ShrinksTheHandToFourFifthsAndBackOnceEachHalfCycle) {
  auto& tap = Overlay<TapTutorial>(TutorialType::Tap);
  controller->Play(TutorialParams(TutorialType::Tap, {}, "", GetParam().speed));
  EXPECT_EQ(ScaleOf(tap.HandImage), 1.0f);
  RunFor(GetParam().halfCycle / 2);
  EXPECT_NEAR(ScaleOf(tap.HandImage), 0.9f, 0.02f);
  RunFor(GetParam().halfCycle / 2);
  EXPECT_NEAR(ScaleOf(tap.HandImage), 0.8f, 0.02f);
  RunFor(GetParam().halfCycle);
  EXPECT_NEAR(ScaleOf(tap.HandImage), 1.0f, 0.02f);
  RunFor(GetParam().halfCycle * 2);
  EXPECT_NEAR(ScaleOf(tap.HandImage), 1.0f, 0.02f) << "forever";
}

INSTANTIATE_TEST_SUITE_P(Speeds, TapPulse, ::testing::Values(PulseCase{1.0f, 0.6}, PulseCase{2.0f, 0.3}));

TEST_F(Overlays, ATouchOnTheTapHintStopsThePulseAndRestoresTheHand) {
  auto& tap = Overlay<TapTutorial>(TutorialType::Tap);
  controller->Play(TutorialParams(TutorialType::Tap, {}, "", 1.0f));
  // Stops halfway down, where the hand is near 0.9, so that a return to 1 is visible.
  RunFor(0.3);
  tap.OnPointerDown(Engine::UI::PointerEventData{});
  EXPECT_TRUE(tap.IsCompleted);
  // Exact and without a frame in between: the touch handler itself puts the scale back. The same
  // value after another 0.3 seconds shows that no pulse is left running.
  EXPECT_EQ(ScaleOf(tap.HandImage), 1.0f);
  RunFor(0.3);
  EXPECT_EQ(ScaleOf(tap.HandImage), 1.0f);
}

TEST_F(Overlays, PlayingTheTapHintAgainRunsOnePulseNotTwo) {
  auto& tap = Overlay<TapTutorial>(TutorialType::Tap);
  controller->Play(TutorialParams(TutorialType::Tap, {}, "", 1.0f));
  RunFor(0.3);
  controller->StopActiveTutorial();
  RunFrames(1);
  controller->Play(TutorialParams(TutorialType::Tap, {}, "", 1.0f));
  // The first pulse was stopped partway, so starting from exactly 1 shows that replaying begins
  // with a fresh hand.
  EXPECT_EQ(ScaleOf(tap.HandImage), 1.0f);
  // One way down from the new start ends at 0.8. A pulse left over from the first play would work
  // on the same scale in another phase.
  RunFor(0.6);
  EXPECT_NEAR(ScaleOf(tap.HandImage), 0.8f, 0.02f);
}

// One loop lasts 2.9 seconds: the hand presses to 0.9 in 0.9 seconds, the point swells to 1.5 in
// the next 0.9, both hold for 0.5, and both settle back in 0.6. The last reading, at 3.35 seconds,
// is 0.45 into the second loop, halfway through the press, hence 0.95.
TEST_F(Overlays, TheHoldHintPressesSwellsAndSettlesInALoop) {
  auto& hold = Overlay<HoldTutorial>(TutorialType::Hold);
  controller->Play(TutorialParams(TutorialType::Hold, {}, "", 1.0f));
  RunFor(0.9);
  EXPECT_NEAR(ScaleOf(hold.HandImage), 0.9f, 0.01f);
  EXPECT_NEAR(ScaleOf(hold.holdPoint), 1.0f, 0.01f);
  RunFor(0.9);
  EXPECT_NEAR(ScaleOf(hold.HandImage), 0.9f, 0.01f);
  EXPECT_NEAR(ScaleOf(hold.holdPoint), 1.5f, 0.02f);
  RunFor(0.5);
  EXPECT_NEAR(ScaleOf(hold.holdPoint), 1.5f, 0.02f) << "held for half a second";
  RunFor(0.6);
  EXPECT_NEAR(ScaleOf(hold.HandImage), 1.0f, 0.02f);
  EXPECT_NEAR(ScaleOf(hold.holdPoint), 1.0f, 0.02f);
  RunFor(0.45);
  EXPECT_NEAR(ScaleOf(hold.HandImage), 0.95f, 0.02f) << "and again";
}

TEST_F(Overlays, ATouchOnTheHoldHintFinishesItWithTheHandRestored) {
  auto& hold = Overlay<HoldTutorial>(TutorialType::Hold);
  controller->Play(TutorialParams(TutorialType::Hold, {}, "", 1.0f));
  RunFor(0.5);
  hold.OnPointerDown(Engine::UI::PointerEventData{});
  EXPECT_TRUE(hold.IsCompleted);
  EXPECT_EQ(ScaleOf(hold.HandImage), 1.0f);
  // The touch completes the hint and restores the hand at once, but hiding the overlay takes the
  // next frame.
  RunFrames(1);
  EXPECT_FALSE(hold.Owner().ActiveSelf());
}

TEST_F(Overlays, TheDragHandTravelsThePathOncePerSecondAtAnEvenPace) {
  auto& drag = Overlay<DragTutorial>(TutorialType::Drag);
  ASSERT_EQ(drag._pathTransforms.size(), 3u);
  std::vector<Engine::Vector3> path;
  for (const auto& node : drag._pathTransforms) path.push_back(node->GetTransform().Position());
  // Speed 5 is passed on purpose: if it were applied, the hand would not be at the middle of the
  // path after half a second.
  controller->Play(TutorialParams(TutorialType::Drag, {}, "", 5.0f));
  const auto hand = [&] { return drag.HandImage->GetTransform().Position(); };
  EXPECT_NEAR(glm::length(hand() - path[0]), 0.0f, 0.5f);
  RunFor(0.5);
  EXPECT_NEAR(glm::length(hand() - DragTutorial::PointAlong(path, 0.5f)), 0.0f, 30.0f) << "the speed is not used";
  EXPECT_NEAR(glm::length(hand() - path[1]), 0.0f, 30.0f) << "the middle node halves this path";
  // Brings the lap to 0.95 seconds, just short of the end, because the hand jumps back to the
  // start at 1.
  RunFor(0.45);
  EXPECT_NEAR(glm::length(hand() - path[2]), 0.0f, 40.0f);
  RunFor(0.1);
  // 1.05 seconds in, the second lap has just begun. Comparing the two distances avoids a tolerance
  // right after the jump.
  EXPECT_LT(glm::length(hand() - path[0]), glm::length(hand() - path[2])) << "back at the start";
  // This overlay is finished by a drag, where the tap and hold ones are finished by a press.
  drag.OnDrag(Engine::UI::PointerEventData{});
  EXPECT_TRUE(drag.IsCompleted);
}

// The segments are 30 and 10 long, 40 in all. Half of that is 20, still on the first segment;
// 0.875 is 35, which is 5 into the second. A path of one point has no length to share out and
// gives that point back.
TEST(DragPath, PointsAlongTheSegmentsByLength) {
  const std::vector<Engine::Vector3> path{{0, 0, 0}, {30, 0, 0}, {30, 10, 0}};
  EXPECT_EQ(DragTutorial::PointAlong(path, 0.0f), Engine::Vector3(0, 0, 0));
  EXPECT_EQ(DragTutorial::PointAlong(path, 0.5f), Engine::Vector3(20, 0, 0));
  EXPECT_EQ(DragTutorial::PointAlong(path, 0.875f), Engine::Vector3(30, 5, 0));
  EXPECT_EQ(DragTutorial::PointAlong(path, 1.0f), Engine::Vector3(30, 10, 0));
  EXPECT_EQ(DragTutorial::PointAlong({{4, 4, 4}}, 0.5f), Engine::Vector3(4, 4, 4));
}

TEST_F(Overlays, TheHintNeedsItsPointsAndSaysSoExactly) {
  // Opened after SetUp, so the entries hold what this play logs and nothing from building the
  // overlays.
  Engine::ScopedLogCapture log;
  int completed = 0;
  controller->Play(TutorialParams(TutorialType::Hint, [&] { ++completed; }, "", 1.0f));
  ASSERT_FALSE(log.Sink().entries.empty());
  EXPECT_EQ(log.Sink().entries.back().message,
            "Hint Tutorial Needs Additional Parameters To Function, Use HintTutorialParams Instead!");
  EXPECT_EQ(log.Sink().entries.back().severity, Engine::LogSeverity::Error);
  RunFrames(1);
  // Refusing the plain parameters still completes the tutorial, so whoever waits for the callback
  // is not left hanging.
  EXPECT_EQ(completed, 1) << "finished at once";
}

TEST_F(Overlays, TheHintPlacesAPulsingMarkerBeneathItsTextAtEachPoint) {
  auto& hint = Overlay<HintTutorial>(TutorialType::Hint);
  const std::vector<Engine::Vector3> points{{-200, 300, 0}, {0, 0, 0}, {250, -400, 0}};
  controller->Play(HintTutorialParams(points, {}, "Look here", 2.0f));
  ASSERT_EQ(hint.hints.size(), 3u);
  const auto& children = hint.GetTransform().Children();
  for (std::size_t i = 0; i < points.size(); ++i) {
    HintElement& marker = *hint.hints[i].Get();
    // The points are used as local positions under the overlay as they are, without conversion
    // from world or screen space.
    EXPECT_EQ(marker.RectTransform().LocalPosition(), points[i]);
    // UI siblings are drawn in order, so a lower index puts the marker beneath the text.
    EXPECT_LT(marker.GetTransform().SiblingIndex(), hint.Text->GetTransform().SiblingIndex());
  }
  // Every new marker goes in front of the earlier ones, so the children run in the reverse order
  // of the hints list.
  EXPECT_EQ(&children.front()->Owner(), &hint.hints.back()->Owner()) << "the latest goes first";
  HintElement& marker = *hint.hints[0].Get();
  RunFor(0.45);  // 0.9 / speed 2: one way
  EXPECT_NEAR(ScaleOf(marker.pointImage), 1.5f, 0.03f);
  // The hand shrinks to 0.7 of its authored 0.8, which is 0.56. Scaling from 1 would end at 0.7
  // and fail.
  EXPECT_NEAR(ScaleOf(marker.handImage), 0.8f * 0.7f, 0.03f) << "from the hand's authored scale";

  controller->StopActiveTutorial();
  // Read after the stop and compared exactly later: the marker keeps the scale it had, unlike the
  // tap and hold hands, which go back to 1 when touched.
  const float pointAtStop = ScaleOf(marker.pointImage);
  RunFor(0.3);
  EXPECT_EQ(ScaleOf(marker.pointImage), pointAtStop) << "stopped where it was";
  EXPECT_EQ(hint.hints.size(), 3u) << "markers stay under the overlay";
}

}  // namespace
