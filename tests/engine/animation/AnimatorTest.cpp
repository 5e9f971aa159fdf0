// The animator run by the frame: transitions on triggers, bools, floats and exit times,
// crossfades, events, normalised time, speed, the enable flag, update modes and the IK pass.
#include <gtest/gtest.h>

#include <vector>

#include "engine/animation/AnimationSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "tests/engine/animation/AnimationTestSupport.h"

namespace Engine::Testing {
namespace {

// Idle (arm at 0°, looping 1 s) and Jump (arm at 90°, 0.5 s), with the parameters every test
// here uses.
std::shared_ptr<AnimatorController> IdleAndJump() {
  auto c = std::make_shared<AnimatorController>();
  c->AddParameter("Go", AnimatorParameterType::Trigger);
  c->AddParameter("Flag", AnimatorParameterType::Bool);
  c->AddParameter("Amount", AnimatorParameterType::Float, 0.5f);
  // Idle is added first, and the tests rely on the animator starting there without a default state
  // being named.
  c->AddState("Idle", ArmPose("idle", 1.0f, 0));
  c->AddState("Jump", ArmPose("jump", 0.5f, 90, false));
  return c;
}

TEST(AnimatorTrigger, TakesItsTransitionInTheFrameItIsSetAndIsConsumed) {
  World world;
  Rig rig(world);
  auto c = IdleAndJump();
  // Without a duration the transition is a cut: state and pose both change within one frame.
  c->AddTransition("Idle", "Jump").If("Go");
  Animator& animator = rig.AddAnimator(c);

  RunFrames(world, 3);
  EXPECT_TRUE(animator.IsInState("Idle"));
  EXPECT_LT(rig.ArmOffFrom(0), 0.01f);

  animator.SetTrigger("Go");
  EXPECT_TRUE(animator.IsTriggerSet("Go"));
  world.RunFrame();
  EXPECT_TRUE(animator.IsInState("Jump"));
  EXPECT_FALSE(animator.IsTriggerSet("Go"));
  EXPECT_LT(rig.ArmOffFrom(90), 0.01f);
  // The entered state shows its pose in the frame of the switch but starts at time zero; that
  // frame's time is not added to it.
  EXPECT_FLOAT_EQ(animator.GetCurrentStateNormalizedTime(), 0.0f);
}

TEST(AnimatorTrigger, StaysSetUntilATransitionUsesItOrItIsReset) {
  World world;
  Rig rig(world);
  auto c = IdleAndJump();
  // Jump is only reachable from Idle once Flag is also set.
  c->AddTransition("Idle", "Jump").If("Go").If("Flag");
  Animator& animator = rig.AddAnimator(c);

  animator.SetTrigger("Go");
  // All conditions of a transition must hold together. Go alone does not take it, and a transition
  // that is not taken leaves its trigger set, here for ten frames.
  RunFrames(world, 10);
  EXPECT_TRUE(animator.IsInState("Idle"));
  EXPECT_TRUE(animator.IsTriggerSet("Go"));

  animator.SetBool("Flag", true);
  world.RunFrame();
  EXPECT_TRUE(animator.IsInState("Jump"));
  EXPECT_FALSE(animator.IsTriggerSet("Go"));

  // Flag is still true here, so the reset of Go is all that keeps the next frame from leaving Idle
  // again.
  animator.Play("Idle");
  animator.SetTrigger("Go");
  animator.ResetTrigger("Go");
  world.RunFrame();
  EXPECT_TRUE(animator.IsInState("Idle"));
}

TEST(AnimatorTrigger, ByIdMatchesByName) {
  World world;
  Rig rig(world);
  auto c = IdleAndJump();
  c->AddTransition("Idle", "Jump").If("Go");
  Animator& animator = rig.AddAnimator(c);
  // The id depends on the name alone, so it can be worked out once and kept, without asking an
  // animator.
  static const int GO = Animator::StringToHash("Go");
  animator.SetTrigger(GO);
  world.RunFrame();
  EXPECT_TRUE(animator.IsInState("Jump"));
}

// One row of the table: the condition placed on the only transition, the values given to Flag and
// Amount, and whether Jump must be reached. The bool rows leave the threshold at 0.
struct ConditionCase {
  const char* name;
  AnimatorConditionMode mode;
  const char* parameter;
  float threshold;
  bool flag;
  float amount;
  bool taken;
};

class AnimatorConditions : public ::testing::TestWithParam<ConditionCase> {};

TEST_P(AnimatorConditions, DecideWhetherTheTransitionIsTaken) {
  const ConditionCase& k = GetParam();
  World world;
  Rig rig(world);
  auto c = IdleAndJump();
  // The condition goes straight into the list so that its mode can come from the table instead of
  // being fixed by a call such as If or Greater.
  c->AddTransition("Idle", "Jump").conditions.push_back({k.mode, k.parameter, k.threshold});
  Animator& animator = rig.AddAnimator(c);
  animator.SetBool("Flag", k.flag);
  animator.SetFloat("Amount", k.amount);
  EXPECT_EQ(animator.GetBool("Flag"), k.flag);
  EXPECT_FLOAT_EQ(animator.GetFloat("Amount"), k.amount);
  RunFrames(world, 2);
  EXPECT_EQ(animator.IsInState("Jump"), k.taken);
}

// The comparison is strict: in GreaterEqual the amount equals the threshold of 1 and the animator
// stays in Idle. The lambda at the end turns each row's name into the test's name, so names must
// be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnimatorConditions,
    ::testing::Values(ConditionCase{"BoolTrue", AnimatorConditionMode::If, "Flag", 0, true, 0, true},
                      ConditionCase{"BoolFalse", AnimatorConditionMode::If, "Flag", 0, false, 0, false},
                      ConditionCase{"IfNotFalse", AnimatorConditionMode::IfNot, "Flag", 0, false, 0, true},
                      ConditionCase{"IfNotTrue", AnimatorConditionMode::IfNot, "Flag", 0, true, 0, false},
                      ConditionCase{"GreaterAbove", AnimatorConditionMode::Greater, "Amount", 1, false, 1.5f, true},
                      ConditionCase{"GreaterEqual", AnimatorConditionMode::Greater, "Amount", 1, false, 1.0f, false},
                      ConditionCase{"LessBelow", AnimatorConditionMode::Less, "Amount", 1, false, 0.5f, true},
                      ConditionCase{"LessAbove", AnimatorConditionMode::Less, "Amount", 1, false, 2.0f, false}),
    [](const ::testing::TestParamInfo<ConditionCase>& info) { return std::string(info.param.name); });

TEST(AnimatorBool, SwitchesBackAndForthWhileItChanges) {
  World world;
  Rig rig(world);
  auto c = IdleAndJump();
  c->AddTransition("Idle", "Jump").If("Flag");
  // The way back tests the opposite value, so for a given Flag only one of the two transitions can
  // be taken and the animator does not flip between the states.
  c->AddTransition("Jump", "Idle").IfNot("Flag");
  Animator& animator = rig.AddAnimator(c);

  animator.SetBool("Flag", true);
  world.RunFrame();
  EXPECT_TRUE(animator.IsInState("Jump"));
  RunFrames(world, 5);
  EXPECT_TRUE(animator.IsInState("Jump")) << "a bool stays true: no transition consumes it";
  animator.SetBool("Flag", false);
  world.RunFrame();
  EXPECT_TRUE(animator.IsInState("Idle"));
}

TEST(AnimatorExitTime, LeavesANonLoopingStateWhenItsClipEnds) {
  World world;
  Rig rig(world);
  auto c = std::make_shared<AnimatorController>();
  c->AddState("Jump", ArmPose("jump", 0.5f, 90, false));
  c->AddState("Fall", ArmPose("fall", 1.0f, 30));
  // Exit time is measured in lengths of the source clip, not in seconds. With a 0.5 s clip, 27
  // frames give 0.45 / 0.5 = 0.9, still too early, and frame 30 reaches 1.0. No condition is
  // needed beside it.
  c->AddTransition("Jump", "Fall").ExitTime(1.0f);
  Animator& animator = rig.AddAnimator(c);

  RunFrames(world, 27);  // 0.45 s
  EXPECT_TRUE(animator.IsInState("Jump"));
  EXPECT_NEAR(animator.GetCurrentStateNormalizedTime(), 0.9f, 1e-4f);
  RunFrames(world, 3);  // 0.5 s: the clip's end
  EXPECT_TRUE(animator.IsInState("Fall"));
  EXPECT_LT(rig.ArmOffFrom(30), 0.01f);
}

TEST(AnimatorExitTime, BelowOneWaitsForTheNextLoopWhenTheConditionComesLate) {
  World world;
  Rig rig(world);
  auto c = IdleAndJump();
  // An exit time below one comes round again in each loop, here at frames 30 and 90 of the 1 s
  // clip. Flag is set after frame 42, so the transition has to wait for frame 90, which lies
  // between the checks at 89 and 91.
  c->AddTransition("Idle", "Jump").ExitTime(0.5f).If("Flag");
  Animator& animator = rig.AddAnimator(c);

  RunFrames(world, 42);  // 0.7 loops: past this loop's exit point
  animator.SetBool("Flag", true);
  RunFrames(world, 47);  // 1.483 loops
  EXPECT_TRUE(animator.IsInState("Idle"));
  RunFrames(world, 2);  // 1.517 loops
  EXPECT_TRUE(animator.IsInState("Jump"));
}

TEST(AnimatorAnyState, IsCheckedFirstAndNeverReentersTheSameStateUnlessAllowed) {
  World world;
  Rig rig(world);
  auto c = IdleAndJump();
  c->AddState("Other", ArmPose("other", 1.0f, 45));
  c->AddTransition("Idle", "Other").If("Go");
  // Both transitions accept Go in the same frame. This one wins although it was added later,
  // because any-state transitions are looked at before those of the current state.
  c->AddAnyStateTransition("Jump").If("Go");
  Animator& animator = rig.AddAnimator(c);

  animator.SetTrigger("Go");
  world.RunFrame();
  EXPECT_TRUE(animator.IsInState("Jump"));
  RunFrames(world, 6);
  const float before = animator.GetCurrentStateNormalizedTime();
  // Jump has no transition of its own, and the any-state one would lead back into Jump. Nothing is
  // taken, so time runs on and the trigger is not used up.
  animator.SetTrigger("Go");
  world.RunFrame();
  EXPECT_TRUE(animator.IsInState("Jump"));
  EXPECT_GT(animator.GetCurrentStateNormalizedTime(), before) << "no restart into the state it is in";
  EXPECT_TRUE(animator.IsTriggerSet("Go"));
}

TEST(AnimatorCrossfade, BlendsBothPosesAndSwitchesStateWhenItEnds) {
  World world;
  Rig rig(world);
  auto c = IdleAndJump();
  // 0.5 s is 30 frames. The frame that accepts the trigger starts the fade at weight zero, 15 more
  // bring it to one half, which is 45 degrees between 0 and 90, and another 15 finish it.
  c->AddTransition("Idle", "Jump").If("Go").Duration(0.5f);
  Animator& animator = rig.AddAnimator(c);

  animator.SetTrigger("Go");
  world.RunFrame();
  EXPECT_TRUE(animator.IsInTransition());
  EXPECT_TRUE(animator.IsInState("Idle")) << "the source stays current during the crossfade";
  RunFrames(world, 15);  // 0.25 s into the crossfade
  EXPECT_LT(rig.ArmOffFrom(45), 0.5f);
  RunFrames(world, 15);
  EXPECT_FALSE(animator.IsInTransition());
  EXPECT_TRUE(animator.IsInState("Jump"));
  EXPECT_LT(rig.ArmOffFrom(90), 0.01f);
  // The destination played on during the crossfade.
  EXPECT_NEAR(animator.GetCurrentStateNormalizedTime(), 1.0f, 1e-3f);
}

TEST(AnimatorCrossfade, FadesABoneOnlyTheSourceAnimatesBackToItsRestPose) {
  World world;
  Rig rig(world);
  SceneObject& head = world.CreateObject("Head", &rig.root.GetTransform());
  // The rest height is 1 and Nod holds the head at 3. Jump has no curve for Head, so the fade runs
  // from 3 back to 1 and passes 2 halfway.
  head.GetTransform().SetLocalPosition(Vector3(0, 1, 0));
  auto nod = std::make_shared<AnimationClip>();
  nod->loop = true;
  nod->AddPositionKey("Head", 0, Vector3(0, 3, 0)).AddPositionKey("Head", 1, Vector3(0, 3, 0));
  auto c = IdleAndJump();
  c->AddState("Nod", nod);
  // Nod is added after Idle, so it must be named as the default or the animator would begin in
  // Idle.
  c->layers[0].defaultState = "Nod";
  c->AddTransition("Nod", "Jump").If("Go").Duration(0.5f);
  Animator& animator = rig.AddAnimator(c);

  world.RunFrame();
  EXPECT_FLOAT_EQ(head.GetTransform().LocalPosition().y, 3.0f);
  animator.SetTrigger("Go");
  // One frame starts the fade and the other 15 move it 0.25 s along its 0.5 s.
  RunFrames(world, 16);  // halfway
  EXPECT_NEAR(head.GetTransform().LocalPosition().y, 2.0f, 0.05f);
  // This runs a few frames beyond the end of the fade, so the head must also stay at rest once
  // Jump plays alone.
  RunFrames(world, 20);
  EXPECT_NEAR(head.GetTransform().LocalPosition().y, 1.0f, 1e-5f);
}

TEST(AnimatorEvent, FiresOncePerPassAtItsTime) {
  World world;
  Rig rig(world);
  auto loop = ArmClip("loop", 1.0f, 0, 90, true);
  loop->AddEvent(0.5f, "Step");
  loop->AddEvent(0.0f, "Start");
  auto c = std::make_shared<AnimatorController>();
  c->AddState("Walk", loop);
  Animator& animator = rig.AddAnimator(c);
  std::vector<double> steps, starts;
  // Each listener notes the state's time as it is called, which lets the checks below tell when an
  // event fired as well as how often.
  animator.AddEventListener("Step", [&] { steps.push_back(animator.GetCurrentStateNormalizedTime()); });
  animator.AddEventListener("Start", [&] { starts.push_back(animator.GetCurrentStateNormalizedTime()); });

  // 29 frames are 0.483 s, just short of the event at 0.5 s.
  RunFrames(world, 29);
  EXPECT_TRUE(steps.empty());
  RunFrames(world, 111);  // 2.33 s in all
  ASSERT_EQ(steps.size(), 2u);
  // An event fires in the frame whose step passes its time, so it can be heard up to one frame
  // late but, rounding aside, not early.
  EXPECT_NEAR(steps[0], 0.5, 1.0 / 60 + 1e-6);
  EXPECT_GE(steps[0], 0.5 - 1e-6);
  EXPECT_NEAR(steps[1], 1.5, 1.0 / 60 + 1e-6);
  EXPECT_GE(steps[1], 1.5 - 1e-6);
  // Time 0 is passed on the first frame and again at the start of each loop.
  ASSERT_EQ(starts.size(), 3u);
  EXPECT_LT(starts[0], 1.0 / 60 + 1e-6);
  EXPECT_NEAR(starts[1], 1.0, 1.0 / 60 + 1e-6);
  EXPECT_NEAR(starts[2], 2.0, 1.0 / 60 + 1e-6);
}

TEST(AnimatorEvent, FiresForBothStatesDuringACrossfade) {
  World world;
  Rig rig(world);
  auto idle = ArmPose("idle", 1.0f, 0);
  idle->AddEvent(0.4f, "Leaving");
  auto jump = ArmPose("jump", 0.5f, 90, false);
  jump->AddEvent(0.1f, "Arriving");
  auto c = std::make_shared<AnimatorController>();
  c->AddParameter("Go", AnimatorParameterType::Trigger);
  c->AddState("Idle", idle);
  c->AddState("Jump", jump);
  c->AddTransition("Idle", "Jump").If("Go").Duration(0.5f);
  Animator& animator = rig.AddAnimator(c);
  std::vector<std::string> heard;
  animator.AddEventListener("Leaving", [&] { heard.push_back("Leaving"); });
  animator.AddEventListener("Arriving", [&] { heard.push_back("Arriving"); });

  RunFrames(world, 6);  // Idle at 0.1 s
  animator.SetTrigger("Go");
  RunFrames(world, 30);  // Idle reaches 0.4 s and Jump 0.1 s during the crossfade
  // Jump is entered in frame 7 and needs six more frames to reach 0.1 s, while Idle reaches 0.4 s
  // in frame 24. Arriving is therefore heard first, and both fall within the 30 frames of the
  // fade.
  EXPECT_EQ(heard, (std::vector<std::string>{"Arriving", "Leaving"}));
}

TEST(AnimatorEvent, OfAClipThatDoesNotLoopFiresOnlyOnce) {
  World world;
  Rig rig(world);
  auto jump = ArmClip("jump", 0.5f, 0, 90, false);
  jump->AddEvent(0.3f, "TakeOff");
  // This event lies exactly at the clip's length. It must still fire, and must not fire again
  // while the finished clip stays at its end.
  jump->AddEvent(0.5f, "End");
  auto c = std::make_shared<AnimatorController>();
  c->AddState("Jump", jump);
  Animator& animator = rig.AddAnimator(c);
  int takeOffs = 0, ends = 0;
  AnimationEvent seen;
  // Naming EventCallback picks the overload whose listener receives the event; the other listeners
  // here take no argument.
  animator.AddEventListener("TakeOff", Animator::EventCallback([&](const AnimationEvent& e) {
    ++takeOffs;
    seen = e;
  }));
  animator.AddEventListener("End", [&] { ++ends; });
  // 240 frames are 4 s, eight times the length of the clip, so an event that repeated would be
  // counted several times.
  RunFrames(world, 240);
  EXPECT_EQ(takeOffs, 1);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(seen.name, "TakeOff");
  EXPECT_FLOAT_EQ(seen.time, 0.3f);
}

TEST(AnimatorEvent, AListenerWithAGoneOwnerIsSkippedAndAnUnheardEventIsLoggedOnce) {
  ScopedLogCapture log;
  World world;
  Rig rig(world);
  auto loop = ArmClip("loop", 0.25f, 0, 90, true);
  loop->AddEvent(0.1f, "Tick");
  loop->AddEvent(0.2f, "Nobody");
  auto c = std::make_shared<AnimatorController>();
  c->AddState("Walk", loop);
  Animator& animator = rig.AddAnimator(c);
  SceneObject& listener = world.CreateObject("Listener");
  int heard = 0;
  // The last argument ties the listener to an object: once that object is destroyed, the callback
  // is skipped although nobody removed it.
  animator.AddEventListener("Tick", [&] { ++heard; }, &listener);

  RunFrames(world, 10);
  EXPECT_EQ(heard, 1);
  world.Destroy(listener);
  // One more second passes Tick four times, at 0.35, 0.6, 0.85 and 1.1 s, and none of these may
  // reach the callback.
  RunFrames(world, 60);
  EXPECT_EQ(heard, 1);
  // In 70 frames the event is passed at 0.2, 0.45, 0.7 and 0.95 s, yet one log entry is expected,
  // so a looping clip does not fill the log.
  int unheard = 0;
  for (const auto& e : log.Sink().entries)
    if (e.message.find("'Nobody' has no listener") != std::string::npos) ++unheard;
  EXPECT_EQ(unheard, 1);
}

TEST(AnimatorEvent, AListenerRemovedWhileFiringIsNotCalledAgain) {
  World world;
  Rig rig(world);
  auto loop = ArmClip("loop", 0.25f, 0, 90, true);
  loop->AddEvent(0.1f, "Tick");
  auto c = std::make_shared<AnimatorController>();
  c->AddState("Walk", loop);
  Animator& animator = rig.AddAnimator(c);
  int heard = 0;
  // Declared before the lambda, which captures it by reference: the id is known only once
  // AddEventListener has returned, and the callback reads it later, when the event fires.
  SubscriptionId id = 0;
  id = animator.AddEventListener("Tick", [&] {
    ++heard;
    // The listener removes itself while events are being handed out, which must be allowed. The
    // run covers four loops, so a listener still registered would be heard four times.
    animator.RemoveEventListener(id);
  });
  RunFrames(world, 60);
  EXPECT_EQ(heard, 1);
}

TEST(AnimatorSpeed, ScalesTimeAndZeroFreezesPoseTimeAndEvents) {
  World world;
  Rig rig(world);
  auto walk = ArmClip("walk", 2.0f, 0, 90, true);
  walk->AddEvent(1.75f, "Late");
  auto c = std::make_shared<AnimatorController>();
  c->AddState("Walk", walk);
  Animator& animator = rig.AddAnimator(c);
  int late = 0;
  animator.AddEventListener("Late", [&] { ++late; });

  // Of the 2 s clip, 60 frames at full speed play one half. The next 60 at half speed add a
  // quarter, giving 0.75 and an arm angle of 90 * 0.75 = 67.5 degrees.
  RunFrames(world, 60);
  EXPECT_NEAR(animator.GetCurrentStateNormalizedTime(), 0.5f, 1e-4f);
  EXPECT_LT(rig.ArmOffFrom(45), 0.01f);
  animator.speed = 0.5f;
  RunFrames(world, 60);
  EXPECT_NEAR(animator.GetCurrentStateNormalizedTime(), 0.75f, 1e-4f);
  animator.speed = 0;
  RunFrames(world, 120);
  EXPECT_NEAR(animator.GetCurrentStateNormalizedTime(), 0.75f, 1e-4f);
  EXPECT_LT(rig.ArmOffFrom(67.5f), 0.01f);
  EXPECT_EQ(late, 0);
  // The clip stands at 1.5 s, short of the event at 1.75 s. A second at full speed takes it to 2.5
  // s, past the event once.
  animator.speed = 1;
  RunFrames(world, 60);
  EXPECT_EQ(late, 1);
}

TEST(AnimatorNormalizedTime, CountsLoopsWithoutWrapping) {
  World world;
  Rig rig(world);
  auto c = std::make_shared<AnimatorController>();
  c->AddState("Walk", ArmClip("walk", 2.0f, 0, 90, true));
  Animator& animator = rig.AddAnimator(c);
  RunFrames(world, 300);  // 5 s
  // 5 s of a 2 s clip are 2.5 loops. The time keeps the whole loops, while the pose uses only the
  // fraction: 0.5 * 90 = 45 degrees.
  EXPECT_NEAR(animator.GetCurrentStateNormalizedTime(), 2.5f, 1e-4f);
  EXPECT_LT(rig.ArmOffFrom(45), 0.01f);
  EXPECT_FLOAT_EQ(animator.GetCurrentStateNormalizedTime(3), 0.0f) << "a layer that does not exist";
}

TEST(AnimatorEnabled, ADisabledAnimatorHoldsAndRestartsFromItsDefaultStateWhenEnabled) {
  World world;
  Rig rig(world);
  auto c = IdleAndJump();
  c->AddTransition("Idle", "Jump").If("Go");
  Animator& animator = rig.AddAnimator(c);
  animator.SetTrigger("Go");
  RunFrames(world, 6);
  ASSERT_TRUE(animator.IsInState("Jump"));
  const float n = animator.GetCurrentStateNormalizedTime();

  animator.SetEnabled(false);
  // Neither state holds the arm at 10 degrees, so a pose written by the disabled animator would
  // show.
  rig.arm.GetTransform().SetLocalRotation(Euler(10, 0, 0));
  RunFrames(world, 30);
  EXPECT_FLOAT_EQ(animator.GetCurrentStateNormalizedTime(), n);
  EXPECT_LT(rig.ArmOffFrom(10), 0.01f) << "a disabled animator writes no pose";

  // Enabling returns to Idle at once, before a frame runs, and the pose follows in the next frame.
  // Go was used up by the first switch, so nothing leads back to Jump.
  animator.SetEnabled(true);
  EXPECT_TRUE(animator.IsInState("Idle"));
  world.RunFrame();
  EXPECT_LT(rig.ArmOffFrom(0), 0.01f);
}

TEST(AnimatorUpdateMode, UnscaledTimeRunsWhileTheGameIsPaused) {
  World world;
  Rig scaledRig(world);
  Rig unscaledRig(world);
  // Both rigs share this controller and still end at different times, so playing time belongs to
  // the animator and not to the controller.
  auto c = std::make_shared<AnimatorController>();
  c->AddState("Walk", ArmClip("walk", 1.0f, 0, 90, true));
  Animator& scaled = scaledRig.AddAnimator(c);
  Animator& unscaled = unscaledRig.AddAnimator(c);
  unscaled.updateMode = AnimatorUpdateMode::UnscaledTime;
  Time::SetTimeScale(0);
  RunFrames(world, 30);
  EXPECT_FLOAT_EQ(scaled.GetCurrentStateNormalizedTime(), 0.0f);
  EXPECT_NEAR(unscaled.GetCurrentStateNormalizedTime(), 0.5f, 1e-4f);
}

TEST(AnimatorLayers, ALaterLayerBlendsOverTheBonesItAnimatesByItsWeight) {
  World world;
  Rig rig(world);
  SceneObject& leg = world.CreateObject("Leg", &rig.root.GetTransform());
  auto legPose = std::make_shared<AnimationClip>();
  legPose->loop = true;
  legPose->AddRotationKey("Leg", 0, Euler(20, 0, 0));
  auto c = std::make_shared<AnimatorController>();
  c->AddState("Base", ArmPose("base", 1.0f, 0));
  c->AddLayer("Upper", 0.5f);
  // The last argument is the layer's index; without it a state goes into layer 0.
  c->AddState("Wave", ArmPose("wave", 1.0f, 80), 1);
  c->AddLayer("Legs", 1.0f);
  c->AddState("Kick", legPose, 2);
  rig.AddAnimator(c);
  world.RunFrame();
  // Upper lays 80 degrees over the base's 0 at weight 0.5, which gives 40. Legs has full weight
  // but no curve for Arm, so it leaves this result alone.
  EXPECT_LT(rig.ArmOffFrom(40), 0.01f);
  EXPECT_LT(AngleBetween(leg.GetTransform().LocalRotation(), Euler(20, 0, 0)), 0.01f);
}

// Records the IK pass and sets goals from it, as a rig's IK component does.
class IKRecorder : public Component {
 public:
  std::vector<int> layers;
  void OnAnimatorIK(int layer) override {
    layers.push_back(layer);
    auto* animator = Owner().GetComponent<Animator>();
    // The current layer is set only for the length of the pass; the test below expects -1 outside
    // it.
    EXPECT_EQ(animator->CurrentIKLayer(), layer);
    animator->SetIKPosition(AvatarIKGoal::RightHand, Vector3(1, 2, 3));
    // A weight above one is clamped: 1.0 is read back below.
    animator->SetIKPositionWeight(AvatarIKGoal::RightHand, 1.5f);
    animator->SetLookAtPosition(Vector3(0, 5, 0));
    animator->SetLookAtWeight(1);
  }
};

TEST(AnimatorIK, CallsTheComponentsOfItsObjectOncePerLayerWithAnIKPass) {
  World world;
  Rig rig(world);
  // One recorder is added before the animator and one after it. Both must be called, so the order
  // in which components are added does not decide who takes part.
  IKRecorder& early = rig.root.AddComponent<IKRecorder>();
  auto c = std::make_shared<AnimatorController>();
  c->AddState("Base", ArmPose("base", 1.0f, 0));
  // AddLayer returns the new layer, so its pass can be switched off here. The other two layers
  // leave the setting alone and do get a pass.
  c->AddLayer("NoIK").ikPass = false;
  c->AddState("Other", ArmPose("other", 1.0f, 0), 1);
  c->AddLayer("WithIK");
  c->AddState("Third", ArmPose("third", 1.0f, 0), 2);
  Animator& animator = rig.AddAnimator(c);
  IKRecorder& late = rig.root.AddComponent<IKRecorder>();
  IKRecorder& disabled = rig.root.AddComponent<IKRecorder>();
  disabled.SetEnabled(false);
  // This one sits on a child object; the pass stays on the animator's own object and does not go
  // down to the arm.
  IKRecorder& elsewhere = rig.arm.AddComponent<IKRecorder>();

  RunFrames(world, 2);
  // Two frames, each visiting layer 0 and then layer 2.
  EXPECT_EQ(early.layers, (std::vector<int>{0, 2, 0, 2}));
  EXPECT_EQ(late.layers, (std::vector<int>{0, 2, 0, 2}));
  EXPECT_TRUE(disabled.layers.empty());
  EXPECT_TRUE(elsewhere.layers.empty());
  EXPECT_EQ(animator.CurrentIKLayer(), -1);
  EXPECT_EQ(animator.GetIKPosition(AvatarIKGoal::RightHand), Vector3(1, 2, 3));
  EXPECT_FLOAT_EQ(animator.GetIKPositionWeight(AvatarIKGoal::RightHand), 1.0f);
  EXPECT_FLOAT_EQ(animator.GetIKPositionWeight(AvatarIKGoal::LeftHand), 0.0f);
  EXPECT_EQ(animator.GetLookAtPosition(), Vector3(0, 5, 0));
  EXPECT_FLOAT_EQ(animator.GetLookAtWeight(), 1.0f);

  animator.SetEnabled(false);
  world.RunFrame();
  EXPECT_EQ(early.layers.size(), 4u) << "no IK pass while the animator is disabled";
}

// A script order of 100 on the animator created first: if script order decided, it would be
// advanced last.
class LateAnimator : public Animator {
 public:
  static constexpr ScriptOrder SCRIPT_ORDER{100};
};
// The counterpart, with the lowest order on the animator created last.
class EarlyAnimator : public Animator {
 public:
  static constexpr ScriptOrder SCRIPT_ORDER{-100};
};

TEST(AnimatorSystem, AdvancesAnimatorsInCreationOrder) {
  World world;
  std::vector<std::string> order;
  auto c = std::make_shared<AnimatorController>();
  auto clip = ArmPose("p", 0.5f, 0);
  // An event at time 0 fires in the first frame, so each animator adds its owner's name to the
  // list at the moment it is advanced.
  clip->AddEvent(0, "Tick");
  c->AddState("S", clip);
  // A scene build creates them in execution order (third first); creation order still decides.
  world.Build([&] {
    world.CreateObject("first").AddComponent<LateAnimator>().SetController(c);
    world.CreateObject("second").AddComponent<Animator>().SetController(c);
    world.CreateObject("third").AddComponent<EarlyAnimator>().SetController(c);
  });
  // FindAll also returns the derived animators. The listeners must be in place before the first
  // frame, as that is the one that passes time 0; the order in which they are added here has no
  // effect on the result.
  for (auto* a : world.FindAll<Animator>())
    a->AddEventListener("Tick", [&order, a] { order.push_back(a->Owner().Name()); });
  world.RunFrame();
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "third"}));
  EXPECT_EQ(Animation::AnimationSystem::Of(world).AnimatorCount(), 3u);
}

TEST(AnimatorBadData, IsLoggedAndLeavesAUsableAnimator) {
  ScopedLogCapture log;
  World world;
  Rig rig(world);
  auto c = IdleAndJump();
  c->AddTransition("Idle", "Nowhere").If("Go");
  c->AddTransition("Idle", "Jump").If("Missing");
  c->AddTransition("Idle", "Jump").Greater("Flag", 1);  // a bool tested as a number
  c->AddTransition("Idle", "Jump");                     // neither conditions nor exit time
  c->layers[0].defaultState = "Nope";
  auto stray = ArmPose("stray", 1.0f, 10);
  stray->AddRotationKey("NoSuchBone", 0, Euler(1, 0, 0));
  c->AddState("Stray", stray);
  // The controller is checked as it is attached, so the five warnings below are expected before
  // any frame has run.
  Animator& animator = rig.AddAnimator(c);
  EXPECT_TRUE(log.Sink().Contains("leads to no state", LogSeverity::Warning));
  EXPECT_TRUE(log.Sink().Contains("unknown parameter 'Missing'", LogSeverity::Warning));
  EXPECT_TRUE(log.Sink().Contains("type does not allow", LogSeverity::Warning));
  EXPECT_TRUE(log.Sink().Contains("neither conditions nor an exit time", LogSeverity::Warning));
  EXPECT_TRUE(log.Sink().Contains("default state 'Nope'", LogSeverity::Warning));

  // Go and Flag are now set, yet none of the four transitions can be used, and the unknown default
  // state falls back to Idle, the first one added.
  animator.SetTrigger("Go");
  animator.SetBool("Flag", true);
  animator.SetTrigger("Undeclared");
  // Setting a bool as a number is logged and changes nothing: Flag is still true below.
  animator.SetFloat("Flag", 3);
  EXPECT_FALSE(animator.GetBool("Undeclared"));
  EXPECT_TRUE(animator.GetBool("Flag"));
  EXPECT_TRUE(log.Sink().Contains("SetTrigger of parameter 'Undeclared', which does not exist", LogSeverity::Warning));
  EXPECT_TRUE(log.Sink().Contains("which is of another type", LogSeverity::Warning));
  RunFrames(world, 3);
  EXPECT_TRUE(animator.IsInState("Idle"));

  // One bad curve does not spoil the clip: the missing bone is logged and Arm still gets its 10
  // degrees.
  animator.Play("Stray");
  world.RunFrame();
  EXPECT_LT(rig.ArmOffFrom(10), 0.01f);
  EXPECT_TRUE(log.Sink().Contains("no bone at path 'NoSuchBone'", LogSeverity::Warning));
  // An unknown name leaves the current state playing.
  animator.Play("Missing");
  EXPECT_TRUE(animator.IsInState("Stray"));
}

}  // namespace
}  // namespace Engine::Testing
