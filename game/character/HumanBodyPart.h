// The body parts of a character; Invalid is what a bone outside a character's ragdoll yields.
#pragma once

namespace Game::Scripts::Enums {

enum class HumanBodyPart {
  Invalid = 0,
  Torso = 1,
  LeftArm = 2,
  LeftLeg = 3,
  RightArm = 4,
  RightLeg = 5,
  Neck = 6,
  LeftForeArm = 7,
  RightForeArm = 8,
  LeftForeLeg = 9,
  RightForeLeg = 10,
};

}  // namespace Game::Scripts::Enums
