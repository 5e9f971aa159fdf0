// What the player sees of a purchase and of a level's end, on the whole game: the platform's
// colliders and the character move at once while only the drawn tower eases up, a helmet grows
// on, Earning says what it now pays, every card shows its level, the body map starts the next
// level intact, and the money counter lies above the panel's dimming while the coins land.
#include <string>

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/character/HelmetAssigningController.h"
#include "content/game/frame/DrillLevelFixture.h"
#include "game/ui/hud/BipedDamageIndicatorController.h"
#include "game/ui/hud/HeightDisplayController.h"
#include "game/ui/hud/MoneyIndicatorController.h"
#include "game/ui/hud/UiController.h"
#include "game/ui/panels/UpgradeButtonElement.h"
#include "game/ui/panels/UpgradeUiController.h"

namespace {

using FrameTest::DrillLevel;
using Game::Scripts::Controllers::UiController;
using Game::Scripts::Enums::UpgradeType;
using Game::Scripts::UI::Views::Elements::UpgradeButtonElement;

// Plays the whole game from a set start and checks what a purchase and a finished level put on
// screen. SetUp starts the level and keeps the HUD's upgrade panel; Buy funds a card and calls its
// click handler without running a frame. A value read straight after Buy was therefore set inside
// the click itself, while one read after RunFrames or RunSeconds includes the animation. The last
// test leaves the cards alone, ends a level through the game-over panel and follows the same HUD
// objects into the next level.
class UpgradeFeedback : public DrillLevel {
 protected:
  void SetUp() override {
    StartAt(0, 1);
    RunFrames(2);
    upgrades = UiController::Instance()->UpgradeDisplay();
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use the
    // pointer without checking it again.
    ASSERT_NE(upgrades, nullptr);
  }
  // Searches the panel's live elements, so the returned reference shows later text changes. A
  // missing card throws, which GoogleTest reports as a failure of the test.
  UpgradeButtonElement& Button(UpgradeType type) {
    for (auto& b : upgrades->buttonElements)
      if (b->upgradeType == type) return *b;
    throw std::logic_error("no button");
  }
  // A purchase as the button's click makes it, with the money for it.
  void Buy(UpgradeType type) {
    UpgradeButtonElement& b = Button(type);
    // The million is added again on each call, so a test that buys several times does not depend
    // on what the purchase before it left over.
    b.playerInventory->Inventory().Add(b.money, 1000000);
    b.OnUpgraded();
  }
  // Runs whole frames until the unscaled clock has moved on by the given time, so the wait can
  // overshoot by part of a frame. Zero or less runs no frame. It ends only because RunFrame
  // advances that clock.
  void RunSeconds(double seconds) {
    const double start = Engine::Time::UnscaledTime();
    while (Engine::Time::UnscaledTime() - start < seconds) World().RunFrame();
  }
  ::UI::Controllers::UpgradeUiController* upgrades = nullptr;
};

TEST_F(UpgradeFeedback, HeightMovesColliderAndCharacterAtOnceWhileOnlyTheDrawnTowerEasesUp) {
  // The spawn point is a child of the platform, so its parent is the transform that a Height
  // purchase lifts. "Drawn" and "Deck" are looked up under the same parent, which lets the test
  // compare the picture and the collider within one hierarchy.
  Engine::Transform& platform = *level->platformSpawn->GetTransform().Parent();
  const Engine::Transform* drawn = platform.Find("Drawn");
  const auto* deck = platform.Find("Deck")->Owner().GetComponent<Engine::BoxCollider>();
  ASSERT_TRUE(drawn && deck);
  const float before = platform.Position().y;
  auto* readout = UiController::Instance()->HeightDisplay();
  ASSERT_NE(readout, nullptr);
  // Copied as a string before the purchase, because the label's own text is replaced by the new
  // reading.
  const std::string heightShown = readout->height->text;
  Buy(UpgradeType::Height);
  const float after = platform.Position().y;
  // The rise has to be well above the tolerances used below. With no real rise, the checks for
  // "already there" and "still where it was" would both pass and prove nothing.
  ASSERT_GT(after, before + 0.1f);
  EXPECT_NEAR(deck->Bounds().Max().y, after, 1e-3f) << "the deck's collider stands at the new height at once";
  EXPECT_NEAR(level->player->GetTransform().Position().y, level->platformSpawn->GetTransform().Position().y, 1e-4f);
  // The drawing hangs under the platform, which has already jumped, so staying at the old height
  // means its own offset has taken up the whole rise. The easing then brings that offset back to
  // nothing.
  EXPECT_NEAR(drawn->Position().y, before, 1e-3f) << "the drawing starts where it stood";
  RunFrames(1);
  EXPECT_LT(drawn->Position().y, after - 1e-3f) << "and is still on its way a frame later";
  // The readout measures to the ground point under the stack, so it grows by less than the rise.
  EXPECT_GT(std::stof(readout->height->text) - std::stof(heightShown), 0.5f * (after - before))
      << heightShown << " -> " << readout->height->text << ": the readout already shows the new height";
  // Together with the single frame above, this is the longest the easing may take: by now the
  // drawing must have reached the new height, with the deck still where the purchase put it.
  RunSeconds(0.45);
  EXPECT_NEAR(drawn->Position().y, after, 1e-4f);
  EXPECT_NEAR(deck->Bounds().Max().y, after, 1e-3f);
}

TEST_F(UpgradeFeedback, HelmetGrowsOnAndEarningTellsItsNewRewardForAMoment) {
  auto* helmets = level->player->helmetAssigner.Get();
  ASSERT_NE(helmets, nullptr);
  Buy(UpgradeType::Helmet);
  ASSERT_NE(helmets->InstantiatedHelmet(), nullptr);
  // No frame has run since the purchase, so this is the scale the helmet was created with. Created
  // at full size, it would flash up for a frame before growing.
  EXPECT_LT(helmets->InstantiatedHelmet()->GetTransform().LocalScale().x, 0.2f) << "it starts small";
  // Waits by the controller's own duration plus a tenth of a second, so the test still holds when
  // popSeconds is changed.
  RunSeconds(helmets->popSeconds + 0.1);
  EXPECT_NEAR(helmets->InstantiatedHelmet()->GetTransform().LocalScale().x, 1.0f, 1e-4f);

  UpgradeButtonElement& earning = Button(UpgradeType::Earning);
  ASSERT_NE(earning.rewardText.Get(), nullptr);
  EXPECT_FALSE(earning.rewardText->Owner().ActiveInHierarchy());
  Buy(UpgradeType::Earning);
  // The argument counts from zero: one purchase takes Earning to 1, which its card shows as "Lv
  // 2". The expected text is built from the game's own formula, so a new reward table needs no
  // change here.
  const std::string reward = std::to_string(Game::Scripts::Behaviours::DrillLevelBehaviour::RewardFor(1));
  EXPECT_TRUE(earning.rewardText->Owner().ActiveInHierarchy());
  EXPECT_NE(earning.rewardText->text.find("+" + reward + " a roll"), std::string::npos) << earning.rewardText->text;
  EXPECT_NE(earning.rewardText->text.find("+" + reward + " a break"), std::string::npos) << earning.rewardText->text;
  RunSeconds(earning.rewardSeconds + 0.1);
  EXPECT_FALSE(earning.rewardText->Owner().ActiveInHierarchy()) << "only for a moment";
}

TEST_F(UpgradeFeedback, EveryCardShowsItsLevelBesideItsNameAndPrice) {
  for (UpgradeType type : {UpgradeType::Height, UpgradeType::Helmet, UpgradeType::Earning}) {
    UpgradeButtonElement& b = Button(type);
    ASSERT_NE(b.levelText.Get(), nullptr);
    const std::string name = UpgradeButtonElement::NameOf(type);
    EXPECT_EQ(b.nameText->text, name) << "the name stays as it is";
    // Price and level are copied before the purchase and afterwards only have to differ, which
    // keeps the loop free of the price table. The exact levels are checked once, after the loop.
    const std::string price = b.costText->text;
    const std::string levelBefore = b.levelText->text;
    Buy(type);
    EXPECT_NE(b.levelText->text, levelBefore) << name;
    EXPECT_NE(b.costText->text, price) << name;
    EXPECT_EQ(b.costText->text.back(), '$') << name;
  }
  // Height ends one level ahead of the other two because the fixture's start already has one
  // Height purchase in it. The shown number is one more than the purchases made: two give "Lv 3",
  // one gives "Lv 2".
  EXPECT_EQ(Button(UpgradeType::Height).levelText->text, "Lv 3") << "bought at level 1, then once more";
  EXPECT_EQ(Button(UpgradeType::Helmet).levelText->text, "Lv 2");
  EXPECT_EQ(Button(UpgradeType::Earning).levelText->text, "Lv 2");
}

// --- A level's end and the next one's start ---------------------------------------------------

TEST_F(UpgradeFeedback, MoneyLandsAboveTheDimmingAndTheNextLevelStartsWithAnIntactBodyMap) {
  UiController& hud = *UiController::Instance();
  auto* body = hud.BipedDamageIndicator();
  auto* money = hud.MoneyIndicator();
  ASSERT_TRUE(body && money);
  // A reference into the indicator's own part table. The checks after the level change read the
  // same images, so they cover the HUD that lives on from one level to the next.
  const auto& leg = body->parts.at(Game::Scripts::Enums::HumanBodyPart::LeftLeg).images;
  ASSERT_FALSE(leg.empty());
  hud.ToggleBipedDamageIndicator(true);
  body->SetDamaged(Game::Scripts::Enums::HumanBodyPart::LeftLeg);
  // Gives the colour time to reach damagedColor while the map is open.
  RunFrames(30);
  hud.ToggleBipedDamageIndicator(false);
  // The map is already closed here and the leg is still red, so closing alone resets nothing. The
  // default colour found later must come from the change of level.
  ASSERT_EQ(leg.front()->color, body->damagedColor);

  level->PassScore(40);
  level->CompleteLevel(true);
  ASSERT_TRUE(RunUntil([&] { return OpenPanel() != nullptr; }, 400));
  auto* panel = OpenPanel();
  const int panelOrder = panel->Owner().GetComponent<Engine::UI::Canvas>()->sortOrder;
  const int restingOrder = money->Owner().GetComponent<Engine::UI::Canvas>()->sortOrder;
  // The counter has to rest below the panel first, otherwise finding it above the panel during the
  // flight would show no lift.
  ASSERT_LT(restingOrder, panelOrder);
  panel->View()->OnSuccessButtonClicked();
  EXPECT_GT(money->Owner().GetComponent<Engine::UI::Canvas>()->sortOrder, panelOrder) << "lifted for the flight";
  // The level pointer still names the finished level and serves here only for comparison.
  // Readiness alone could be met by the old level, so the wait also asks for a different current
  // one.
  ASSERT_TRUE(RunUntil([&] { return LevelReady() && Scenes().CurrentLevel() != level; }, 900));
  EXPECT_EQ(money->Owner().GetComponent<Engine::UI::Canvas>()->sortOrder, restingOrder) << "and put back after";

  EXPECT_FALSE(body->IsOpen());
  EXPECT_EQ(leg.front()->color, body->defaultColor) << "reset while hidden, before the next launch";
  hud.ToggleBipedDamageIndicator(true);
  // One frame is enough to expose a fade that begins on opening, since its first step would
  // already differ from the default colour.
  RunFrames(1);
  EXPECT_EQ(leg.front()->color, body->defaultColor) << "so opening it shows no red fading out";
}

}  // namespace
