// The body parts of a character; Invalid is what a bone outside a character's ragdoll yields.
// Their names are the ones authored content and logs use ("LeftForeArm").
#pragma once

#include <array>
#include <string_view>
#include <utility>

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

// Every part but Invalid, with its name.
inline constexpr std::array<std::pair<HumanBodyPart, std::string_view>, 10> HUMAN_BODY_PART_NAMES{{
    {HumanBodyPart::Torso, "Torso"},
    {HumanBodyPart::LeftArm, "LeftArm"},
    {HumanBodyPart::LeftLeg, "LeftLeg"},
    {HumanBodyPart::RightArm, "RightArm"},
    {HumanBodyPart::RightLeg, "RightLeg"},
    {HumanBodyPart::Neck, "Neck"},
    {HumanBodyPart::LeftForeArm, "LeftForeArm"},
    {HumanBodyPart::RightForeArm, "RightForeArm"},
    {HumanBodyPart::LeftForeLeg, "LeftForeLeg"},
    {HumanBodyPart::RightForeLeg, "RightForeLeg"},
}};

constexpr std::string_view BodyPartName(HumanBodyPart part) {
  for (const auto& [p, name] : HUMAN_BODY_PART_NAMES)
    if (p == part) return name;
  return "Invalid";
}

// Invalid for a name that is no part's.
constexpr HumanBodyPart BodyPartNamed(std::string_view name) {
  for (const auto& [part, n] : HUMAN_BODY_PART_NAMES)
    if (n == name) return part;
  return HumanBodyPart::Invalid;
}

}  // namespace Game::Scripts::Enums
