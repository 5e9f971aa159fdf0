// The crash as a player sees it, on the whole game: both replays keep the character in view and
// clear of the plinth, and the one time-scale owner freezes and slows the first impact and the
// replays while every wait of the level keeps its length and a hold gives the same money.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "content/world/PhysicsLayers.h"
#include "engine/camera/Camera.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RagdollJoint.h"
#include "content/game/frame/DrillLevelFixture.h"
#include "game/frame/TimeScaleController.h"
#include "game/ui/hud/KiloFormatter.h"

namespace {

using FrameTest::DrillLevel;
using FrameTest::GB::DrillLevelBehaviour;
using Game::Scripts::Controllers::TimeScaleController;
namespace GB = FrameTest::GB;

// --- Both replays in view -------------------------------------------------------------------

struct Progress {
  int earning;
  int height;
};

// Plays whole levels at one pair of upgrade levels; SeesHips is sampled once a frame while a
// replay runs.
class ReplayView : public DrillLevel, public ::testing::WithParamInterface<Progress> {
 protected:
  // Whether the main camera sees the replay character's hips this frame: inside the picture,
  // and the first thing along the ray from the lens among the ground, the plinth and the
  // replay bones is one of the replay character's bones.
  bool SeesHips(const GB::DummyPlayerCharacter& dummy) {
    // Three stages, cheapest first: depth in front of the lens, position within the picture's
    // edges, then a ray for whatever stands in between.
    Engine::Camera* lens = Engine::Camera::Main(World());
    if (!lens) return false;
    const Engine::Transform& eye = lens->GetTransform();
    const Engine::Vector3 hips = dummy.skeleton->Hips().Position();
    // The inverse of the camera's rotation turns the world offset into the lens's own axes, where
    // z is the depth ahead, y is up and x is sideways.
    const Engine::Vector3 local = glm::inverse(eye.Rotation()) * (hips - eye.Position());
    // Must come before the divisions by z: a point behind the lens has a negative z, and its
    // ratios could still fall within the limits.
    if (local.z <= 0.1f) return false;
    const float halfHeight = std::tan(glm::radians(lens->fieldOfView) * 0.5f);
    // The field of view is used as the vertical one, so the width follows from the 9:16 portrait
    // shape. At 60 degrees, halfHeight is tan 30 = 0.577 and halfWidth is 0.325.
    const float halfWidth = halfHeight * (9.0f / 16.0f);
    if (std::fabs(local.y / local.z) > halfHeight || std::fabs(local.x / local.z) > halfWidth) return false;

    // Cannot be zero here, since the hips are more than 0.1 ahead of the lens, so it can divide
    // the offset into a unit direction for the ray.
    const float distance = glm::length(hips - eye.Position());
    Engine::Physics::RaycastHit hit;
    // The layer constants are bit positions. With two bits set, a collider on another layer
    // neither blocks the view nor counts as a hit.
    const std::uint32_t mask = (1u << Content::Layers::GROUND) | (1u << Content::Layers::REPLAY_BONES);
    // The ray runs half a metre past the hips, so that it can still meet a collider whose surface
    // lies a little behind that point.
    if (!Engine::Physics::PhysicsWorld::Of(World()).Raycast(eye.Position(), (hips - eye.Position()) / distance,
                                                            distance + 0.5f, hit, mask))
      return true;  // nothing in the way, the hips' own collider missed by a hair
    const Engine::Collider* collider = hit.collider.Get();
    // A bone of his own in front of the hips, such as an arm, still counts as seeing him; a
    // collider that his ragdoll does not know as a body part means that something hides him.
    return collider && dummy.ragdoll->BoneToBodyPart(&collider->Owner()) != Game::Scripts::Enums::HumanBodyPart::Invalid;
  }
};

TEST_P(ReplayView, BothReplaysShowTheCharacterClearOfThePlinthOnEveryLevelEntry) {
  const Progress progress = GetParam();
  for (int entry = 0; entry < 4; ++entry) {
    // StartAt builds a new game but leaves this list alone. With the last entry's completion still
    // in it, HoldWatching's condition would be false at once and no frame would run.
    completions.clear();
    StartAt(progress.earning, progress.height, entry);
    ASSERT_NE(level, nullptr);
    const std::string where = Scenes().CurrentLevelEntry()->id + " at E = " + std::to_string(progress.earning) +
                              ", H = " + std::to_string(progress.height);
    // Indexed by replay, 0 for the first and 1 for the second, so that a good view in one cannot
    // make up for a poor one in the other.
    int frames[2] = {0, 0}, seen[2] = {0, 0};
    HoldWatching(2.5, 4000, [&] { return completions.empty(); }, [&] {
      for (int replay = 0; replay < 2; ++replay) {
        const GB::DummyPlayerCharacter& dummy = replay == 0 ? *level->dummyPlayer : *level->dummyPlayer2;
        if (!dummy.IsPlaying() || !dummy.Owner().ActiveInHierarchy()) continue;
        ++frames[replay];
        if (SeesHips(dummy)) ++seen[replay];
      }
    });
    // Checks three things at once: the level completed, did so once, and with success. Running out
    // of the 4000 frames leaves the list empty and fails here.
    ASSERT_EQ(completions, std::vector<bool>{true}) << where;
    std::printf("replay view %s: %d/%d and %d/%d frames\n", where.c_str(), seen[0], frames[0], seen[1], frames[1]);
    for (int replay = 0; replay < 2; ++replay) {
      // Without this, a replay that never ran would pass the share below as 0 >= 0.
      ASSERT_GT(frames[replay], 0) << where << ", replay " << replay + 1;
      // At least 80 percent, in whole numbers to avoid rounding. Of 120 frames, 96 pass (9600 >=
      // 9600) and 95 do not (9500).
      EXPECT_GE(seen[replay] * 100, 80 * frames[replay])
          << where << ", replay " << replay + 1 << ": hips seen in " << seen[replay] << " of " << frames[replay] << " frames";
    }
  }
}

// Gives names such as E6_H1 to the cases of both parameterized suites here. GoogleTest needs them
// unique within a suite, so no pair of values may be listed twice.
std::string ProgressName(const ::testing::TestParamInfo<Progress>& info) {
  return "E" + std::to_string(info.param.earning) + "_H" + std::to_string(info.param.height);
}

INSTANTIATE_TEST_SUITE_P(Progress, ReplayView,
                         ::testing::Values(Progress{0, 1}, Progress{6, 1}, Progress{21, 1}, Progress{0, 60}), ProgressName);

// --- The stack ahead -----------------------------------------------------------------------

// Whether `point` lies inside the main camera's portrait picture.
bool InPicture(const Engine::Vector3& point) {
  Engine::Camera* lens = Engine::Camera::Main();
  if (!lens) return false;
  const Engine::Transform& eye = lens->GetTransform();
  const Engine::Vector3 d = point - eye.Position();
  const float depth = glm::dot(d, eye.Forward());
  // Dividing by a negative depth would mirror a point behind the lens into the picture: 0.5 up at
  // depth -2 gives 0.25 in size, within the limit of most lenses.
  if (depth <= 0.1f) return false;
  const float halfHeight = std::tan(glm::radians(lens->fieldOfView) * 0.5f);
  return std::fabs(glm::dot(d, eye.Up()) / depth) <= halfHeight &&
         std::fabs(glm::dot(d, eye.Right()) / depth) <= halfHeight * (9.0f / 16.0f);
}

TEST_F(DrillLevel, TheStackIsInThePictureWellBeforeTheImpactOnEveryLevelEntry) {
  for (int entry = 0; entry < 4; ++entry) {
    completions.clear();
    StartAt(0, 1, entry);
    ASSERT_NE(level, nullptr);
    const std::string where = Scenes().CurrentLevelEntry()->id;
    // Read once, before the press, so the point watched stays the same while the stack breaks.
    // Without an aim target, the spawner's own position stands in.
    const Engine::Vector3 top = level->player->aimTarget.value_or(level->obstacleSpawner->GetTransform().Position());
    double seenAt = -1, impactAt = -1;
    // HoldWatching runs this callback after the frame and before it asks the condition again, so
    // the frame of the first paid break is still seen and its time is recorded once.
    HoldWatching(2.5, 1200, [&] { return level->PaidBreaks() == 0; }, [&] {
      const bool seen = InPicture(top);
      if (seen && seenAt < 0) seenAt = Engine::Time::UnscaledTime();
      if (!seen) seenAt = -1;  // in view from then on, not a glimpse
      if (level->PaidBreaks() > 0) impactAt = Engine::Time::UnscaledTime();
    });
    // Still -1 when 1200 frames pass without a paid break.
    ASSERT_GT(impactAt, 0) << where;
    std::printf("stack ahead %s: in the picture %.2f s before the impact\n", where.c_str(), seenAt < 0 ? -1.0 : impactAt - seenAt);
    EXPECT_GE(impactAt - seenAt, 1.0) << where;
  }
}

// --- A loose crash ------------------------------------------------------------------------

class LooseCrash : public DrillLevel, public ::testing::WithParamInterface<Progress> {};

// From the character's first obstacle contact until the replay takes over (the body at rest):
// limbs swing and fold at their joints, the joints hold, and nothing sinks into the ground.
TEST_P(LooseCrash, LimbsSwingWideAtHoldingJointsAndNothingSinksBelowTheGround) {
  const Progress progress = GetParam();
  StartAt(progress.earning, progress.height, 0);
  // A fatal assertion inside StartAt leaves only StartAt, so the test has to check for itself that
  // there is a level to play.
  ASSERT_NE(level, nullptr);
  std::vector<Engine::RagdollJoint*> joints;
  std::vector<Engine::Transform*> bones;
  for (const auto& bone : *level->player->skeleton) {
    bones.push_back(&bone->GetTransform());
    // A bone without a joint is still kept in `bones`, where it counts towards the lowest point.
    if (auto* joint = bone->GetComponent<Engine::RagdollJoint>()) joints.push_back(joint);
  }
  ASSERT_GE(joints.size(), 4u);
  struct Range {
    // Starts inside out, so the first sample sets both ends. Angles of 10 and then 60 give low 10,
    // high 60 and a swing of 50.
    float low[3] = {1e9f, 1e9f, 1e9f}, high[3] = {-1e9f, -1e9f, -1e9f};
  };
  std::vector<Range> ranges(joints.size());
  float widestGap = 0, lowest = 1e9f;
  int frames = 0;

  HoldWatching(2.5, 3000, [&] { return !level->dummyPlayer->IsPlaying(); }, [&] {
    // The frame the replay starts puts the character away: the crash ended before it.
    if (level->PaidBreaks() == 0 || level->dummyPlayer->IsPlaying()) return;
    // Counts the sampled frames, from the first paid break up to the frame before the replay
    // starts.
    ++frames;
    for (std::size_t j = 0; j < joints.size(); ++j) {
      const Engine::JointAngles a = joints[j]->CurrentAngles();
      const float angles[3] = {a.twist, a.swing1, a.swing2};
      for (int k = 0; k < 3; ++k) {
        ranges[j].low[k] = std::min(ranges[j].low[k], angles[k]);
        ranges[j].high[k] = std::max(ranges[j].high[k], angles[k]);
      }
      widestGap = std::max(widestGap, joints[j]->PivotGap());
    }
    for (const Engine::Transform* bone : bones) lowest = std::min(lowest, bone->Position().y);
  });
  // The loop also ends when its 3000 frames run out; this tells that case from a crash that came
  // to its replay.
  ASSERT_TRUE(level->dummyPlayer->IsPlaying()) << "the level reached its replay";
  // With no frame sampled, the gap would still be 0 and the lowest bone at 1e9, and both limits at
  // the end would pass without having measured anything.
  ASSERT_GT(frames, 0) << "the flight reached the stack";
  int wideJoints = 0;
  std::string swings;  // per joint: its widest swing, degrees
  for (std::size_t j = 0; j < joints.size(); ++j) {
    float widest = 0;
    // The travel about one axis, not the angle itself and not a sum over axes: a joint held bent
    // at 90 degrees counts 0, one going from -20 to 30 counts 50.
    for (int k = 0; k < 3; ++k) widest = std::max(widest, ranges[j].high[k] - ranges[j].low[k]);
    if (widest > 45) ++wideJoints;
    swings += " " + joints[j]->Owner().Name() + " " + std::to_string(static_cast<int>(widest));
  }
  std::printf("crash E=%d H=%d: joints swinging > 45 deg: %d; widest pivot gap %.3f m; lowest bone %.3f m;%s\n",
              progress.earning, progress.height, wideJoints, widestGap, lowest, swings.c_str());
  EXPECT_GE(wideJoints, 4) << swings;
  EXPECT_LT(widestGap, 0.05f) << "no bone leaves its joint";
  // Compares the bones' origins, not the surface of the limbs, with a ground at y = 0, and allows
  // 2 cm below it.
  EXPECT_GT(lowest, -0.02f) << "nothing below the ground";
}

INSTANTIATE_TEST_SUITE_P(Progress, LooseCrash, ::testing::Values(Progress{0, 1}, Progress{6, 1}, Progress{12, 30}), ProgressName);

// --- Money seen as it is earned ----------------------------------------------------------

TEST_F(DrillLevel, EveryPaidRollAndBreakPopsUpAndTheRunningTotalShowsTheLevelsMoneyUntilTheReplay) {
  for (int earning : {0, 12}) {
    SCOPED_TRACE(testing::Message() << "E = " << earning);
    // A completion left from the first round would end the second one's HoldWatching before its
    // first frame.
    completions.clear();
    StartAt(earning, 1);
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(RunUntil([&] { return level->EarningFeedback() != nullptr; }, 10));
    auto* feedback = level->EarningFeedback();
    EXPECT_FALSE(feedback->totalGroup->ActiveSelf()) << "no total before any money";
    bool landed = false;
    int shownAtLanding = -1, popupsAtLanding = -1;
    std::string totalAtLanding;
    // The numbers are taken inside the landing event because the total is expected to be gone once
    // the replay plays. The flag keeps the first landing and ignores later ones.
    GB::PlayerCharacterBehaviour::Grounded.Subscribe([&] {
      if (landed) return;
      landed = true;
      shownAtLanding = feedback->PaymentsShown();
      popupsAtLanding = feedback->PopupsShown();
      totalAtLanding = feedback->totalLabel->text;
    });
    bool totalDuringReplay = false;
    HoldWatching(2.5, 4000, [&] { return completions.empty(); }, [&] {
      if (level->dummyPlayer->IsPlaying() && feedback->totalGroup->ActiveInHierarchy()) totalDuringReplay = true;
    });
    ASSERT_TRUE(landed);
    // The right side is read after the level has completed, so a roll or break paid after the
    // landing would also fail this.
    EXPECT_EQ(shownAtLanding, level->PaidRolls() + level->PaidBreaks()) << "every paid roll and break is shown";
    // With 10 paid rolls and 6 paid breaks, the 16 payments must show as 6 to 15 pop-ups: fewer
    // than 16, and more than 10 / 2 = 5.
    EXPECT_LT(popupsAtLanding, shownAtLanding) << "breaks landing together share one number";
    EXPECT_GT(popupsAtLanding, level->PaidRolls() / 2) << "rolls, apart in time, keep numbers of their own";
    EXPECT_GT(level->PaidBreaks(), 0);
    EXPECT_EQ(totalAtLanding, "+" + Game::Scripts::Extensions::KiloFormatter::KiloFormat(level->MoneyGainedOnLevel()));
    EXPECT_FALSE(totalDuringReplay) << "the total leaves with the flight";
  }
}

// --- The time scale through the crash -------------------------------------------------------

// What one level did, frame by frame, as far as the time scale goes.
struct ScaledRun {
  // The -1 values below mean that the moment never came, which keeps a missing event apart from a
  // real time, scale or frame count.
  int rolls = 0, breaks = 0, money = 0;
  double holdEndedAt = -1, firstBreakAt = -1;  // unscaled seconds since the press
  double scaleAtFirstBreakFrame = -1;
  // The minimum starts at 1 and can only fall, so a final 1 means that no slowed frame was seen
  // between the break and the landing.
  double minScaleAfterBreak = 1, scaleAtLanding = -1;
  int framesLandingToFirstReplay = -1;
  std::vector<double> minScaleInReplay;      // one per replay, over its playing frames
  // This list and the next get one entry per event raised, so comparing a whole list also checks
  // how often the event came.
  std::vector<double> scaleAtReplayFinished;
  std::vector<double> scaleAtCompletion;
};

class CrashTimeScale : public DrillLevel {
 protected:
  // Holds for `holdSeconds` of real time from the press; `slowdown` false plays the level with
  // the impact's freeze and slowdown switched off.
  ScaledRun Play(double holdSeconds, bool slowdown) {
    ScaledRun run;
    completions.clear();
    StartAt(0, 1);
    if (!level) return run;
    auto* time = TimeScaleController::Instance();
    if (!time) {
      // GoogleTest's ASSERT macros need a function that returns void, so a failure here is added
      // by hand and the unfilled run goes back to the caller.
      ADD_FAILURE() << "the level has no time-scale controller";
      return run;
    }
    // Done after StartAt, which builds the game, and before the press. Only the impact's two
    // durations are set to zero; the replays' slow motion is not touched.
    if (!slowdown) {
      time->hitStopSeconds = 0;
      time->impactSeconds = 0;
    }
    // Real time, because scaled time stands still during a freeze and would stretch both the hold
    // and the times recorded.
    const double pressedAt = Engine::Time::UnscaledTime();
    auto since = [&] { return Engine::Time::UnscaledTime() - pressedAt; };
    int breaksSeen = 0;
    std::uint64_t landedFrame = 0;
    bool landed = false;
    GB::PlayerCharacterBehaviour::Grounded.Subscribe([&] {
      if (landed) return;
      landed = true;
      landedFrame = Engine::Time::FrameCount();
      run.scaleAtLanding = Engine::Time::TimeScale();
    });
    // The scale is read at the moment of the event; a reading after the frame could already show a
    // later change.
    GB::DummyPlayerCharacter::ReplayFinished.Subscribe([&] { run.scaleAtReplayFinished.push_back(Engine::Time::TimeScale()); });
    GB::LevelBehaviour::Completed.Subscribe([&](bool) { run.scaleAtCompletion.push_back(Engine::Time::TimeScale()); });

    const Engine::Vector2 point(540, 960);
    Engine::Input::Push({Engine::PointerEvent::Kind::Move, point});
    Engine::Input::Push({Engine::PointerEvent::Kind::Down, point});
    bool released = false;
    int replayPlaying = -1;
    // The same press as HoldWatching makes, written out because the moment of the release has to
    // be recorded too.
    for (int frame = 0; frame < 4000 && completions.empty(); ++frame) {
      // Checked before the frame runs, so the release is in the queue for that frame. It falls on
      // the first frame boundary at or after `holdSeconds`, up to a frame late.
      if (!released && since() >= holdSeconds) {
        Engine::Input::Push({Engine::PointerEvent::Kind::Up, point});
        released = true;
        run.holdEndedAt = since();
      }
      World().RunFrame();
      // `breaksSeen` still holds the count of the frame before, so this runs once, on the first
      // frame with a paid break. The update below has to stay after it.
      if (breaksSeen == 0 && level->PaidBreaks() > 0) {
        run.firstBreakAt = since();
        run.scaleAtFirstBreakFrame = Engine::Time::TimeScale();
      }
      breaksSeen = level->PaidBreaks();
      // Stops at the landing, which the event sets during RunFrame, so the slow motion of the
      // replays never gets into the impact's minimum.
      if (breaksSeen > 0 && !landed) run.minScaleAfterBreak = std::min(run.minScaleAfterBreak, Engine::Time::TimeScale());
      // 0 is the first replay, 1 the second, -1 neither. The second is asked first, so a frame in
      // which both report playing counts for the second.
      const int playing = level->dummyPlayer2->IsPlaying() ? 1 : level->dummyPlayer->IsPlaying() ? 0 : -1;
      if (playing >= 0) {
        // A change of replay opens a new entry. As `replayPlaying` starts at -1, the first playing
        // frame opens one too, so back() below has something to return.
        if (playing != replayPlaying) {
          run.minScaleInReplay.push_back(1);
          if (playing == 0) run.framesLandingToFirstReplay = static_cast<int>(Engine::Time::FrameCount() - landedFrame);
        }
        run.minScaleInReplay.back() = std::min(run.minScaleInReplay.back(), Engine::Time::TimeScale());
      }
      // Falls back to -1 in frames without a replay, so a replay that stopped and started again
      // would add an entry and fail the expected count of two.
      replayPlaying = playing;
    }
    EXPECT_EQ(completions, std::vector<bool>{true});
    run.rolls = level->PaidRolls();
    run.breaks = level->PaidBreaks();
    run.money = level->MoneyGainedOnLevel();
    return run;
  }
};

TEST_F(CrashTimeScale, FreezesAndSlowsTheFirstImpactAndTheReplaysAndIsBackToOneForEveryWait) {
  const ScaledRun run = Play(2.5, true);
  ASSERT_GT(run.firstBreakAt, 0) << "the flight reached the stack";
  EXPECT_EQ(run.scaleAtFirstBreakFrame, 0) << "a freeze from the first impact's frame on";
  EXPECT_EQ(run.scaleAtLanding, 1) << "the slowdown is over by the landing";
  // The 2 s wait from the landing to the first replay runs at full speed: 120 frames of 1/60 s.
  EXPECT_NEAR(run.framesLandingToFirstReplay, 120, 2);
  ASSERT_EQ(run.minScaleInReplay.size(), 2u);
  for (double scale : run.minScaleInReplay) EXPECT_LT(scale, 0.75) << "each replay runs in slow motion";
  // Exact lists: the event came twice, and the scale was back at 1 by the time each replay
  // reported its end.
  EXPECT_EQ(run.scaleAtReplayFinished, (std::vector<double>{1, 1}));
  EXPECT_EQ(run.scaleAtCompletion, std::vector<double>{1});
}

TEST_F(CrashTimeScale, AHoldThatEndsBeforeTheImpactEarnsTheSameWithOrWithoutTheSlowdown) {
  // Each Play starts a new game at the same upgrade levels, so the second run inherits no money or
  // progress from the first.
  const ScaledRun slowed = Play(1.5, true);
  const ScaledRun plain = Play(1.5, false);
  // The premise of the comparison. A hold still on at the impact is counted in real seconds, so it
  // would cover less game time in the slowed run than in the plain one.
  ASSERT_GT(slowed.firstBreakAt, slowed.holdEndedAt) << "the hold ended before the impact";
  EXPECT_EQ(plain.minScaleAfterBreak, 1) << "the plain run has no slowdown";
  // Shows that the two runs really differ in time scale; otherwise the equal results below would
  // prove nothing.
  EXPECT_LT(slowed.minScaleAfterBreak, 1);
  EXPECT_EQ(slowed.rolls, plain.rolls);
  EXPECT_EQ(slowed.breaks, plain.breaks);
  EXPECT_EQ(slowed.money, plain.money);
}

}  // namespace
