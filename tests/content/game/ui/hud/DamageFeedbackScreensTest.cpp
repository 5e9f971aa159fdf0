// The bone close-up popup, the praise message and the replay overlay, built from their assets.
#include <set>
#include <string>

#include "content/game/ui/hud/HudTestWorld.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRaycaster.h"
#include "game/ui/hud/BipedDamageIndicatorController.h"
#include "game/ui/hud/DamageFrameController.h"
#include "game/ui/hud/DamagedBoneDisplayController.h"
#include "game/ui/hud/EncouragementMessageController.h"
#include "game/ui/hud/SmashCamController.h"

namespace {

using UI::Controllers::DamagedBoneDisplayController;
using UI::Controllers::EncouragementMessageController;
using UI::Controllers::SmashCamController;

using BoneDisplay = HudTest::HudWorld;

// Builds the crash screens from their assets and checks how each opens, animates and closes, then
// shows them together with the body indicator and the damage frame to prove that none blocks
// touches. The animated checks step just past a known duration, so they depend on the durations
// read from the view or set in the fixture. The suite names that alias HudWorld only group the
// tests; Praise adds its own setup.
TEST_F(BoneDisplay, ShowsARenderTextureAndCountsAsOpenFromTheStartOfItsPop) {
  auto& display = Screen<DamagedBoneDisplayController>();
  ASSERT_NE(display.View(), nullptr);
  EXPECT_FALSE(display.IsOpen());
  const auto* picture = display.View()->contentRoot->GetTransform().Find("Window/Picture");
  ASSERT_NE(picture, nullptr);
  const std::string sprite = picture->Owner().GetComponent<Engine::UI::Image>()->sprite;
  // Searching backwards from position 0 can only match at the very start, so this tests for the
  // prefix. The size check after it requires a texture name behind the three characters.
  EXPECT_EQ(sprite.rfind("rt:", 0), 0u) << "a render texture: " << sprite;
  EXPECT_GT(sprite.size(), 3u);

  display.Open();
  EXPECT_TRUE(display.IsOpen()) << "open while it pops in, so the close-up does not open it twice";
  EXPECT_FALSE(display.View()->Opened());
  // The extra 0.05 seconds carries the clock past the end of the animation, so the result does not
  // hang on the exact last frame.
  RunFor(display.View()->duration + 0.05);
  EXPECT_TRUE(display.View()->Opened());
  display.Close();
  RunFor(display.View()->duration + 0.05);
  EXPECT_FALSE(display.IsOpen());
}

class Praise : public HudTest::HudWorld {
 protected:
  // Opens the message view and sets a life of 1 second and a rise of 200, so the times and heights
  // in the tests read directly as fractions of the whole.
  void SetUp() override {
    HudWorld::SetUp();
    praise = &Screen<EncouragementMessageController>();
    praise->Open();
    praise->lifetime = 1.0f;
    praise->movementDistance = 200.0f;
  }
  Engine::UI::Label& Text() { return *praise->_text.Get(); }
  float Y() { return Text().GetTransform().LocalPosition().y; }
  EncouragementMessageController* praise = nullptr;
};

TEST_F(Praise, PicksOneOfTheFiveLinesRisesFadesAndClearsAway) {
  const std::set<std::string> lines{"Amazing!", "Super!", "Rad!!!", "You Go!", "Excellent"};
  // Comparing as sets ignores the order in which the model lists its lines.
  EXPECT_EQ(std::set<std::string>(praise->Model().PositiveEncouragements.begin(),
                                  praise->Model().PositiveEncouragements.end()),
            lines);
  EXPECT_FALSE(Text().Owner().ActiveSelf());
  praise->DisplayMessage(false);
  EXPECT_TRUE(Text().Owner().ActiveSelf());
  EXPECT_EQ(lines.count(Text().text), 1u) << Text().text;
  EXPECT_EQ(Text().color, praise->baseColor);
  // Half the lifetime. An out-circular curve is at about 0.87 of its way there, so the text stands
  // near 173 of 200, where a linear rise would be at 100.
  RunFor(0.5);
  EXPECT_GT(Y(), 100.0f) << "out-circular: most of the rise comes early";
  EXPECT_LT(Y(), 200.0f);
  EXPECT_LT(Text().color.a, praise->baseColor.a);
  // 1.05 seconds in total, just past the lifetime, so the text is emptied, hidden and back at its
  // starting height.
  RunFor(0.55);
  EXPECT_FALSE(Text().Owner().ActiveSelf());
  EXPECT_EQ(Text().text, "");
  EXPECT_EQ(Y(), 0.0f);
}

TEST_F(Praise, ANewRollDuringAMessageRestartsItFromTheBottom) {
  praise->DisplayMessage(false);
  // At 0.7 of its life the text is at about 0.95 of the rise, near 191, so a restart from 0 is
  // easy to see.
  RunFor(0.7);
  ASSERT_GT(Y(), 150.0f);
  praise->DisplayMessage(false);
  EXPECT_EQ(Y(), 0.0f);
  EXPECT_EQ(Text().color, praise->baseColor);
  // The cut-short message would have been cleared away by now; the new one is still rising.
  RunFor(0.5);
  EXPECT_TRUE(Text().Owner().ActiveSelf());
  EXPECT_FALSE(Text().text.empty());
  EXPECT_LT(Y(), 200.0f);
  // The second message is now 1.05 seconds old and ends on its own clock.
  RunFor(0.55);
  EXPECT_FALSE(Text().Owner().ActiveSelf());
}

TEST_F(Praise, OverManyRollsEveryLineComesUp) {
  std::set<std::string> seen;
  // With five equally likely lines, the chance that 60 rolls miss a given one is 0.8 to the power
  // of 60, less than two in a million.
  for (int i = 0; i < 60; ++i) {
    praise->DisplayMessage(true);
    seen.insert(Text().text);
  }
  EXPECT_EQ(seen.size(), 5u);
}

using ReplayOverlay = HudTest::HudWorld;

TEST_F(ReplayOverlay, IsHiddenUntilOpened) {
  auto& overlay = Screen<SmashCamController>();
  EXPECT_FALSE(overlay.IsOpen());
  overlay.Open();
  EXPECT_TRUE(overlay.IsOpen());
  overlay.Close();
  EXPECT_FALSE(overlay.IsOpen());
}

using DamageScreens = HudTest::HudWorld;

// Everything the crash shows lies over the play area: a press anywhere must still reach the
// character, whatever is showing.
TEST_F(DamageScreens, NoneOfThemCatchesAPressAnywhereOnTheScreen) {
  auto& body = Screen<UI::Controllers::BipedDamageIndicatorController>();
  auto& frame = Screen<UI::Controllers::DamageFrameController>();
  auto& bone = Screen<DamagedBoneDisplayController>();
  auto& praise = Screen<EncouragementMessageController>();
  auto& replay = Screen<SmashCamController>();
  body.Open();
  frame.Open();
  frame.Impulse();
  bone.Open();
  praise.Open();
  praise.DisplayMessage(false);
  replay.Open();
  RunFor(0.3);
  // These two checks keep the sweep below meaningful: a popup that was still closed or a flash
  // that had already faded could not show whether it catches a press.
  ASSERT_TRUE(bone.View()->Opened());
  ASSERT_GT(frame.Alpha(), 0.5f);
  // Steps of 60 from 10 give 18 columns and 32 rows, so 576 points spread over a 1080 by 1920
  // screen.
  for (float x = 10; x < 1080; x += 60)
    for (float y = 10; y < 1920; y += 60)
      EXPECT_TRUE(Engine::UI::UiRaycaster::RaycastAll(World(), {x, y}).empty()) << x << ", " << y;
}

}  // namespace
