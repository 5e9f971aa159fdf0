// The meshes of a body part shown and hidden, on the authored character.
#include "content/game/character/CharacterFixture.h"

namespace {

using Game::Scripts::Enums::HumanBodyPart;

// Works on the spawned player's own part map, where each body part lists the mesh objects to
// switch. Toggling an arm or leg also switches its lower half, Initialize brings the limbs back,
// and a part without an entry throws instead of being skipped.
class ToggleMeshes : public CharacterTest::CharacterFixture {};

TEST_F(ToggleMeshes, HidesAndShowsExactlyThePartsMeshesAndInitializeShowsTheLimbs) {
  auto& player = SpawnPlayer();
  auto& toggle = *player.toggleParts;
  // True only when every mesh of the part is active, so a single hidden mesh makes it false. An
  // empty list would also count as shown, which is why the loop below first requires each part to
  // have meshes.
  auto shown = [&](HumanBodyPart part) {
    for (const auto& mesh : toggle.parts.at(part).objs)
      if (!mesh->ActiveSelf()) return false;
    return true;
  };
  for (int part = 1; part <= 10; ++part) {
    SCOPED_TRACE(part);
    ASSERT_TRUE(toggle.parts.count(static_cast<HumanBodyPart>(part)));
    EXPECT_FALSE(toggle.parts.at(static_cast<HumanBodyPart>(part)).objs.empty());
  }

  toggle.Toggle(HumanBodyPart::LeftArm, false);
  EXPECT_FALSE(shown(HumanBodyPart::LeftArm));
  EXPECT_FALSE(shown(HumanBodyPart::LeftForeArm)) << "the arm takes its forearm with it";
  EXPECT_TRUE(shown(HumanBodyPart::RightArm));
  EXPECT_TRUE(shown(HumanBodyPart::Torso));
  toggle.Toggle(HumanBodyPart::RightLeg, false);
  EXPECT_FALSE(shown(HumanBodyPart::RightForeLeg));

  player.Initialize();
  for (HumanBodyPart part : {HumanBodyPart::LeftArm, HumanBodyPart::LeftLeg, HumanBodyPart::RightArm, HumanBodyPart::RightLeg})
    EXPECT_TRUE(shown(part)) << static_cast<int>(part);
}

TEST_F(ToggleMeshes, APartMissingFromTheMapIsAKeyError) {
  auto& toggle = *SpawnPlayer().toggleParts;
  // Removes a valid part to show that the error depends on the map's content and not on the enum
  // value alone.
  toggle.parts.erase(HumanBodyPart::Neck);
  EXPECT_THROW(toggle.Toggle(HumanBodyPart::Neck, false), std::out_of_range);
  EXPECT_THROW(toggle.Toggle(HumanBodyPart::Invalid, true), std::out_of_range);
}

}  // namespace
