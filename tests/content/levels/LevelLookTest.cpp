// The authored looks: every obstacle tier stands out from every level's ground and plinth, so the
// stack reads from the flight in each look.
#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/assets/ContentData.h"

namespace {

using Engine::Color;
using Engine::ContentData;

// CIE L*a*b* of an sRGB colour (D65): distances there follow how different colours look.
Engine::Vector3 Lab(const Color& c) {
  auto linear = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
  const float r = linear(c.r), g = linear(c.g), b = linear(c.b);
  const float x = (0.4124f * r + 0.3576f * g + 0.1805f * b) / 0.95047f;
  const float y = 0.2126f * r + 0.7152f * g + 0.0722f * b;
  const float z = (0.0193f * r + 0.1192f * g + 0.9505f * b) / 1.08883f;
  auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116.0f; };
  return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

// The colour difference: about 2 is just noticeable, beyond 20 two surfaces clearly part.
float Difference(const Color& a, const Color& b) { return glm::distance(Lab(a), Lab(b)); }

TEST(LevelLook, EveryTierContrastsWithEveryLevelsGroundAndPlinth) {
  const ContentData& world = ContentData::File("world.json");
  const nlohmann::json* levels = ContentData::File("levels.json").Node("levels");
  ASSERT_TRUE(levels && levels->is_array() && !levels->empty());
  const Color missing(1, 0, 1, 1);
  for (const auto& entry : *levels) {
    const std::string id = entry.at("id").get<std::string>();
    const ContentData& level = ContentData::File("level_" + id + ".json");
    const Color ground = level.Colour("groundColour", world.Colour("ground.colour", missing));
    const Color plinth = level.Colour("plinthColour", world.Colour("stack.plinthColour", missing));
    for (int tier = 0; tier < 3; ++tier) {
      const Color block = world.Colour("obstacles.tier" + std::to_string(tier) + ".colour", missing);
      SCOPED_TRACE(id + ", tier " + std::to_string(tier));
      EXPECT_GE(Difference(block, ground), 20.0f);
      EXPECT_GE(Difference(block, plinth), 20.0f);
    }
  }
}

}  // namespace
