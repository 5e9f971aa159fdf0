// The body silhouette: parts turn to the damaged colour, at once while hidden and with a short
// fade while shown; opening fades every part back to intact.
#include <vector>

#include "content/game/ui/hud/HudTestWorld.h"
#include "game/ui/hud/BipedDamageIndicatorController.h"

namespace {

using Game::Scripts::Enums::HumanBodyPart;
using UI::Controllers::BipedDamageIndicatorController;

// Drives the body silhouette in a test world and compares the images' colours with the
// controller's own intact and damaged colours. SetUp builds the screen for each test, which then
// marks parts, opens or closes the indicator and steps frames before reading colours through
// ColourOf. The order of the calls decides the outcome: a hit before opening is faded away by the
// opening, while a hit afterwards fades in and stays.
class BodyIndicator : public HudTest::HudWorld {
 protected:
  void SetUp() override {
    HudWorld::SetUp();
    indicator = &Screen<BipedDamageIndicatorController>();
  }
  // Returns a reference to the live image colour, so its value changes as frames run. Copy it when
  // a colour has to be kept for a later comparison.
  const Engine::Color& ColourOf(HumanBodyPart part, std::size_t image = 0) {
    return indicator->parts.at(part).images.at(image)->color;
  }
  BipedDamageIndicatorController* indicator = nullptr;
};

TEST_F(BodyIndicator, DrawsEveryBodyPartInTheIntactColourAndStartsHidden) {
  EXPECT_FALSE(indicator->IsOpen());
  for (auto part : {HumanBodyPart::Torso, HumanBodyPart::LeftArm, HumanBodyPart::LeftLeg, HumanBodyPart::RightArm,
                    HumanBodyPart::RightLeg, HumanBodyPart::Neck, HumanBodyPart::LeftForeArm,
                    HumanBodyPart::RightForeArm, HumanBodyPart::LeftForeLeg, HumanBodyPart::RightForeLeg}) {
    // Must hold before the lookup by part on the next line, which needs an existing entry.
    ASSERT_EQ(indicator->parts.count(part), 1u) << static_cast<int>(part);
    for (const auto& image : indicator->parts.at(part).images) EXPECT_EQ(image->color, indicator->defaultColor);
  }
  EXPECT_EQ(indicator->parts.at(HumanBodyPart::Neck).images.size(), 2u) << "head and neck";
  // If the two colours were equal, the comparisons in the other tests could not tell a damaged
  // part from an intact one.
  EXPECT_FALSE(indicator->defaultColor == indicator->damagedColor);
}

TEST_F(BodyIndicator, ADamagedPartChangesAtOnceWhileClosed) {
  indicator->SetDamaged(HumanBodyPart::Neck);
  EXPECT_EQ(ColourOf(HumanBodyPart::Neck, 0), indicator->damagedColor);
  EXPECT_EQ(ColourOf(HumanBodyPart::Neck, 1), indicator->damagedColor);
  EXPECT_EQ(ColourOf(HumanBodyPart::Torso), indicator->defaultColor);
}

TEST_F(BodyIndicator, ReopeningFadesEveryPartBackToIntactInPointOneTwoSeconds) {
  indicator->SetDamaged(HumanBodyPart::LeftLeg);
  indicator->Open();
  EXPECT_TRUE(indicator->IsOpen());
  EXPECT_EQ(ColourOf(HumanBodyPart::LeftLeg), indicator->damagedColor) << "fades, does not jump";
  // Half of the 0.12 second fade, so the colour should lie strictly between the two ends.
  RunFor(0.06);
  const Engine::Color midway = ColourOf(HumanBodyPart::LeftLeg);
  EXPECT_FALSE(midway == indicator->damagedColor);
  EXPECT_FALSE(midway == indicator->defaultColor);
  // Brings the total to 0.13 seconds, just past the end of the fade.
  RunFor(0.07);
  EXPECT_EQ(ColourOf(HumanBodyPart::LeftLeg), indicator->defaultColor);
}

TEST_F(BodyIndicator, HitsWhileShownFadeToTheDamagedColour) {
  indicator->Open();
  indicator->SetDamaged(HumanBodyPart::RightForeArm);
  // One frame is far shorter than the fade, so a part that already has the full damaged colour
  // here has jumped.
  World().RunFrame();
  EXPECT_FALSE(ColourOf(HumanBodyPart::RightForeArm) == indicator->damagedColor);
  RunFor(0.13);
  EXPECT_EQ(ColourOf(HumanBodyPart::RightForeArm), indicator->damagedColor);
}

TEST_F(BodyIndicator, AHitWhileClosedIsNotUndoneByAFadeStillRunning) {
  indicator->SetDamaged(HumanBodyPart::Torso);
  indicator->Open();  // fading back to intact
  indicator->Close();
  indicator->SetDamaged(HumanBodyPart::Torso);
  // Longer than the whole 0.12 second fade. If closing or the second hit left the opening fade
  // running, it would have painted the torso intact by now.
  RunFor(0.2);
  EXPECT_EQ(ColourOf(HumanBodyPart::Torso), indicator->damagedColor);
}

TEST_F(BodyIndicator, OpeningWhileOpenChangesNothingAndPartsWithoutAnEntryAreIgnored) {
  indicator->Open();
  indicator->SetDamaged(HumanBodyPart::Torso);
  RunFor(0.13);
  // A second opening that started the fade back to intact again would have cleared the torso by
  // the end of the next 0.13 seconds.
  indicator->Open();
  RunFor(0.13);
  EXPECT_EQ(ColourOf(HumanBodyPart::Torso), indicator->damagedColor);
  indicator->SetDamaged(HumanBodyPart::Invalid);
  EXPECT_EQ(indicator->parts.count(HumanBodyPart::Invalid), 0u);
}

}  // namespace
