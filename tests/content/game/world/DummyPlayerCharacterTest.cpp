// A replay character playing a recorded path back through the real physics.
#include <vector>

#include "content/levels/ReplayCharacter.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/world/DummyPlayerCharacter.h"
#include "content/game/world/WorldTestSupport.h"

namespace {

using Game::Scripts::Behaviours::DummyPlayerCharacter;
using Engine::Quaternion;
using Engine::Vector3;

// Plays recorded positions and rotations back on a replay character and checks how the replay runs
// and ends in the physics. A test gives the character a path, initialises it and launches it; each
// physics step then applies one sample, until a bone touches the ground or the grace after the
// last sample runs out. The end makes the character limp, with its hips detached from the rig, and
// raises ReplayFinished. That event is static and shared by all characters, so the counter also
// sees the end of another character's replay.
class ReplayCharacter : public WorldTest::WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    auto& ground = World().CreateObject("Ground");
    ground.SetTag("Ground");
    ground.SetLayer(Content::Layers::GROUND);
    // The box is 1 high and centred at -0.5, so its top lies at y = 0.
    ground.GetTransform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<Engine::BoxCollider>().SetSize({40, 1, 40});
    dummy = &Content::Levels::BuildReplayCharacter(World(), nullptr, "Replay");
    // Away from the paths at x = z = 0, so a character that keeps its placement can be told from
    // one that follows a path.
    dummy->GetTransform().SetPosition({8, 0, 8});
    DummyPlayerCharacter::ReplayFinished.Subscribe([this] { ++finished; });
  }
  // Straight down from 6 m to 4 m below the ground, 0.15 m per step, turning as it falls.
  void GiveFallingPath() {
    std::vector<Vector3> positions;
    std::vector<Quaternion> rotations;
    // Sample 40 is at y = 0 and the last, 69, at 6 - 0.15 * 69 = -4.35, so the path goes well
    // through the ground and a bone is sure to meet it.
    for (int i = 0; i < 70; ++i) {
      positions.emplace_back(0, 6.0f - 0.15f * static_cast<float>(i), 0);
      rotations.push_back(Engine::Euler(10.0f * static_cast<float>(i), 0, 0));
    }
    dummy->SetReplayList(positions, rotations);
  }
  DummyPlayerCharacter* dummy = nullptr;
  int finished = 0;
};

TEST_F(ReplayCharacter, StaysHiddenUntilLaunched) {
  dummy->Initialize();
  RunFrames(10);
  EXPECT_FALSE(dummy->Owner().ActiveSelf());
  EXPECT_EQ(finished, 0);
}

TEST_F(ReplayCharacter, FollowsThePathOneSamplePerStepAndFinishesOnceAtTheGround) {
  GiveFallingPath();
  // The plank lies across the path: the root reaches y = 3 at sample 20, before the ground.
  auto& plank = MakePlank({0, 3, 0});
  plank.Initialize();
  int broken = 0;
  plank.Broken.Subscribe([&] { ++broken; });

  dummy->Initialize();
  dummy->Launch();
  EXPECT_TRUE(dummy->Owner().ActiveSelf());
  const auto startStep = physics->StepCount();
  RunFrames(3);
  const int played = dummy->NextSample();
  // Compared with the steps actually taken and not with the three frames, as frames and physics
  // steps need not match one to one.
  EXPECT_EQ(static_cast<std::uint64_t>(played), physics->StepCount() - startStep);
  // NextSample is the index still to come, so the root stands at the one before: after 3 samples
  // that is index 2, at y = 5.7.
  EXPECT_NEAR(dummy->GetTransform().Position().y, 6.0f - 0.15f * static_cast<float>(played - 1), 1e-4f);

  ASSERT_TRUE(RunUntil([&] { return finished > 0; }, 200));
  EXPECT_GE(broken, 1) << "it broke the obstacle on its way (once per bone that hit it in that step)";
  EXPECT_FALSE(plank.BoundingBox()->Enabled());
  // Kept because one fall can break the plank more than once, so the second launch is compared
  // with this count and not with 1.
  const int brokenFirstTime = broken;
  EXPECT_TRUE(dummy->IsGrounded());
  EXPECT_FALSE(dummy->IsPlaying());
  EXPECT_EQ(dummy->skeleton->Hips().Parent(), nullptr) << "limp: the hips left the rig";
  // Long enough for the rest of the 70 samples, which go on moving the root after the bones have
  // gone limp.
  RunFrames(120);
  EXPECT_EQ(finished, 1) << "several bones touch the ground, one end of the replay";
  EXPECT_EQ(dummy->NextSample(), dummy->SampleCount()) << "the path ran out and the root stays at its end";

  // A second launch plays it again and finishes again, once.
  plank.Restore();
  dummy->Launch();
  // Launch itself brings the hips back under the rig; without that the second run would start with
  // a body in two parts.
  EXPECT_NE(dummy->skeleton->Hips().Parent(), nullptr) << "the hips are back home";
  ASSERT_TRUE(RunUntil([&] { return finished > 1; }, 200));
  RunFrames(60);
  EXPECT_EQ(finished, 2);
  EXPECT_GT(broken, brokenFirstTime);
}

TEST_F(ReplayCharacter, AnEmptyPathKeepsItsPlacementWhileTheTimelinePlays) {
  dummy->clampedProgress = 0;
  dummy->Initialize();
  dummy->Launch();
  RunFrames(30);
  EXPECT_NEAR(glm::length(dummy->GetTransform().Position() - Vector3(8, 0, 8)), 0.0f, 1e-6f);
  // Thirty frames of 1/60 s make 0.5 s.
  EXPECT_NEAR(dummy->director->GetTime(), 30.0 / 60.0, 1e-6) << "advanced by hand in game time";
  EXPECT_EQ(finished, 0);
}

TEST_F(ReplayCharacter, IgnoresBonesOfOtherCharacters) {
  auto& other = Content::Levels::BuildReplayCharacter(World(), nullptr, "Other");
  // The samples lie at y = -0.3, below the ground's top, so the other character's bones meet the
  // ground soon after its launch.
  std::vector<Vector3> path(40, Vector3(0, -0.3f, 0));
  other.SetReplayList(path, std::vector<Quaternion>(40, Engine::IdentityRotation()));
  other.Initialize();
  other.Launch();
  dummy->Initialize();
  RunFrames(30);
  EXPECT_EQ(finished, 1) << "the other character finished";
  // The shared event can't tell who finished, so each character's own landed flag is checked.
  EXPECT_FALSE(dummy->IsGrounded());
  EXPECT_TRUE(other.IsGrounded());
}

TEST_F(ReplayCharacter, TurnOffHidesItAndItsDetachedHipsAndDisposeDestroysThem) {
  GiveFallingPath();
  dummy->Initialize();
  dummy->Launch();
  ASSERT_TRUE(RunUntil([&] { return finished > 0; }, 200));
  // Taken while the hips are detached: they are no longer below the character's object, so hiding
  // or destroying that object alone would leave them behind.
  Engine::Handle<Engine::SceneObject> hips(&dummy->skeleton->Hips().Owner());
  dummy->TurnOff();
  EXPECT_FALSE(dummy->Owner().ActiveSelf());
  EXPECT_FALSE(hips->ActiveSelf());
  dummy->Dispose();
  RunFrames(1);
  EXPECT_FALSE(hips.Exists());
}

// A path that ends in the air (caught on something the recording never saw): the replay still
// ends, as landed, once its grace of physics steps has run out, and says so once.
TEST_F(ReplayCharacter, APathEndingInTheAirEndsAsLandedAfterItsGraceOfSteps) {
  // The same character serves both passes, so the second also shows that it can be launched again
  // after such an end.
  for (const bool slowed : {false, true}) {
    SCOPED_TRACE(slowed ? "at a quarter of the speed" : "at full speed");
    // A new capture for each pass, so the warning of the first is not counted in the second.
    Engine::ScopedLogCapture log;
    // Both samples are about 20 m up, so no bone comes near the ground before the grace is over.
    dummy->SetReplayList({Vector3(0, 20, 0), Vector3(0, 19.9f, 0)}, {Quaternion(1, 0, 0, 0), Quaternion(1, 0, 0, 0)});
    dummy->landingGraceSteps = 25;
    dummy->levelName = "L03";
    Engine::Time::SetTimeScale(slowed ? 0.25 : 1.0);
    finished = 0;
    dummy->Initialize();
    dummy->Launch();
    // 2 samples + 25 steps take 0.54 s of game time: at a quarter of the speed that is 2.16 s of
    // frames, so a grace counted in seconds would have ended it far earlier.
    const int framesPerStepSpan = slowed ? 4 : 1;
    // 30 frames at full speed and 120 at a quarter both give 0.5 s of game time, just short of the
    // 0.54 s.
    RunFrames(30 * framesPerStepSpan);
    EXPECT_EQ(finished, 0) << "still within the grace";
    EXPECT_TRUE(RunUntil([&] { return finished > 0; }, 60 * framesPerStepSpan));
    // More frames after the end, to catch a second finish or a repeated warning.
    RunFrames(30);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(dummy->IsGrounded());
    EXPECT_FALSE(dummy->IsPlaying());
    int warnings = 0;
    for (const auto& entry : log.Sink().entries)
      if (entry.severity == Engine::LogSeverity::Warning && entry.message.find("L03") != std::string::npos &&
          entry.message.find("no bone touched the ground") != std::string::npos)
        ++warnings;
    EXPECT_EQ(warnings, 1);
    // The time scale is global, so it is set back before anything else runs.
    Engine::Time::SetTimeScale(1.0);
    dummy->TurnOff();
  }
}

}  // namespace
