// The replays film the character large enough to read his pose: at every stack the game builds
// and every height, from a replay's start to its landing, his standing height at his hips'
// distance from the lens spans at least 15 % of the screen's height.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>

#include "content/character/CharacterTuning.h"
#include "engine/camera/Camera.h"
#include "content/game/frame/DrillLevelFixture.h"

namespace {

using FrameTest::DrillLevel;
namespace GB = FrameTest::GB;

struct Stack {
  const char* name;
  int earning;
  int height;
};
void PrintTo(const Stack& stack, std::ostream* out) { *out << stack.name; }

// Feet to the top of the head in the rest pose: the bone chain up to the head, and the head's
// capsule above it.
float StandingHeight() {
  const auto& tuning = Content::Character::CharacterTuning::Get();
  float top = 0;
  for (const char* name : {"Hips", "Spine", "Head"})
    if (const auto* bone = tuning.Bone(name)) top += bone->position.y;
  if (const auto* head = tuning.Bone("Head")) top += head->centre.y + 0.5f * head->height;
  return top;
}

class ReplayFraming : public DrillLevel, public ::testing::WithParamInterface<Stack> {};

TEST_P(ReplayFraming, HisStandingHeightSpansAtLeastASixthOfTheScreenFromReplayStartToLanding) {
  const Stack stack = GetParam();
  StartAt(stack.earning, stack.height);
  ASSERT_NE(level, nullptr);
  const float standing = StandingHeight();
  ASSERT_GT(standing, 1.0f);
  int frames[2] = {0, 0};
  float smallest[2] = {1, 1};
  HoldWatching(2.5, 6000, [&] { return completions.empty(); }, [&] {
    if (Engine::Time::TimeScale() <= 0) return;  // a frozen frame shows nothing new
    const Engine::Camera* lens = Engine::Camera::Main(World());
    if (!lens) return;
    for (int replay = 0; replay < 2; ++replay) {
      const GB::DummyPlayerCharacter& dummy = replay == 0 ? *level->dummyPlayer : *level->dummyPlayer2;
      if (!dummy.IsPlaying() || dummy.IsGrounded() || !dummy.Owner().ActiveInHierarchy()) continue;
      const Engine::Transform& eye = lens->GetTransform();
      const float depth = glm::dot(dummy.skeleton->Hips().Position() - eye.Position(), eye.Forward());
      const float share = depth > 0 ? standing / (2 * depth * std::tan(glm::radians(lens->fieldOfView) * 0.5f)) : 0;
      smallest[replay] = std::min(smallest[replay], share);
      ++frames[replay];
    }
  });
  ASSERT_EQ(completions.size(), 1u) << stack.name;
  std::printf("replay framing %s: smallest share %.3f over %d frames, %.3f over %d frames\n", stack.name, smallest[0],
              frames[0], smallest[1], frames[1]);
  for (int replay = 0; replay < 2; ++replay) {
    ASSERT_GT(frames[replay], 0) << stack.name << ", replay " << replay + 1;
    EXPECT_GE(smallest[replay], 0.15f) << stack.name << ", replay " << replay + 1;
  }
}

INSTANTIATE_TEST_SUITE_P(Stacks, ReplayFraming,
                         ::testing::Values(Stack{"Planks", 0, 1}, Stack{"Glass", 3, 1}, Stack{"Crates", 9, 1},
                                           Stack{"CratesAtTheCap", 40, 1}, Stack{"Height600", 0, 600},
                                           Stack{"Height1200", 0, 1200}),
                         [](const ::testing::TestParamInfo<Stack>& info) { return std::string(info.param.name); });

}  // namespace
