// Upgrade levels and prices: fresh-install defaults, the price steps, what is stored, the events.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/economy/EconomyContent.h"
#include "engine/assets/Assets.h"
#include "game/economy/UpgradeController.h"
#include "support/GameTestWorld.h"

namespace {

using Game::Scripts::Controllers::UpgradeController;
using Game::Scripts::Controllers::UpgradeIconDictionary;
using Game::Scripts::Enums::UpgradeType;

// Runs UpgradeController against a test world with its own key-value store and checks levels,
// prices, stored keys and events together. A controller takes its levels and prices from the store
// when it is created, and each purchase raises the level, moves the price, stores both and then
// raises that upgrade's event. Stored values must therefore be set before CreateController is
// called. The stat value is different: it is read from the store at every call and has its own
// defaults, so it can disagree with the controller's level.
class UpgradeControllerTest : public ::testing::Test {
 protected:
  UpgradeController& CreateController() {
    return game.World().CreateObject("Upgrades").AddComponent<UpgradeController>();
  }
  // The fallback of -999 is neither a level nor a price used here, so a missing key fails the
  // comparison instead of passing as 0.
  int StoredInt(const char* key) { return game.Store().GetInt(key, -999); }

  Game::Testing::GameTestWorld game;
};

// Counts each event separately. The handlers capture this object's address, so it must stay in
// place, and it has to exist before the purchases it should count.
struct UpgradeCounts {
  UpgradeCounts() {
    UpgradeController::HeightUpgraded.Subscribe([this] { ++height; });
    UpgradeController::HelmetUpgraded.Subscribe([this] { ++helmet; });
    UpgradeController::EarningUpgraded.Subscribe([this] { ++earning; });
  }
  int height = 0, helmet = 0, earning = 0;
};

TEST_F(UpgradeControllerTest, AFreshInstallStartsAtLevelZeroAndPriceThirty) {
  UpgradeController& upgrades = CreateController();
  EXPECT_EQ(upgrades.HeightLevel(), 0);
  EXPECT_EQ(upgrades.HelmetLevel(), 0);
  EXPECT_EQ(upgrades.Earning(), 0);
  for (UpgradeType type : {UpgradeType::Height, UpgradeType::Helmet, UpgradeType::Earning})
    EXPECT_EQ(upgrades.GetUpgradeTypeCost(type), 30);
  // The stats start from their own defaults, not from the controller's levels.
  EXPECT_EQ(upgrades.GetUpgradedStatValue(UpgradeType::Height), 1);
  EXPECT_EQ(upgrades.GetUpgradedStatValue(UpgradeType::Helmet), 0);
  EXPECT_EQ(upgrades.GetUpgradedStatValue(UpgradeType::Earning), 5);
  // The static instance points to the controller just created.
  EXPECT_EQ(UpgradeController::Instance(), &upgrades);
}

TEST_F(UpgradeControllerTest, PricesFollowTheirStepsLevelByLevel) {
  struct Row {
    UpgradeType type;
    std::vector<int> prices;  // before buying level 1, 2, ...
    const char* levelKey;
    const char* costKey;
  };
  // Height rises by a flat 80. The others rise by a step times the level just bought: 350 for the
  // helmet (30 + 350 = 380, then + 700 = 1080) and 150 for earning (30 + 150 = 180, then + 300 =
  // 480).
  const std::vector<Row> table = {
      {UpgradeType::Height, {30, 110, 190, 270, 350, 430, 510, 590}, "upgrade_HeightLevel", "upgradecost_HeightLevel"},
      {UpgradeType::Helmet, {30, 380, 1080, 2130, 3530, 5280, 7380, 9830}, "upgrade_HelmetLevel", "upgradecost_HelmetLevel"},
      {UpgradeType::Earning, {30, 180, 480, 930, 1530, 2280, 3180, 4230}, "upgrade_Earning", "upgradecost_Earning"},
  };
  UpgradeController& upgrades = CreateController();
  for (const Row& row : table) {
    for (size_t bought = 0; bought < row.prices.size(); ++bought) {
      SCOPED_TRACE(testing::Message() << "type " << static_cast<int>(row.type) << ", levels bought " << bought);
      EXPECT_EQ(upgrades.GetUpgradeTypeCost(row.type), row.prices[bought]);
      // Eight prices cover seven purchases; the last is only compared, as there is no following
      // price to check against. That is why the levels end at 7.
      if (bought + 1 == row.prices.size()) break;
      upgrades.Upgrade(row.type);
      EXPECT_EQ(StoredInt(row.levelKey), static_cast<int>(bought + 1));
      EXPECT_EQ(StoredInt(row.costKey), row.prices[bought + 1]);
      EXPECT_EQ(upgrades.GetUpgradedStatValue(row.type), static_cast<int>(bought + 1));
    }
  }
  EXPECT_EQ(upgrades.HeightLevel(), 7);
  EXPECT_EQ(upgrades.HelmetLevel(), 7);
  EXPECT_EQ(upgrades.Earning(), 7);
}

TEST_F(UpgradeControllerTest, BuyingAHelmetTwiceStoresBothKeysAndAnnouncesEachPurchase) {
  UpgradeCounts counts;
  UpgradeController& upgrades = CreateController();
  upgrades.Upgrade(UpgradeType::Helmet);
  EXPECT_EQ(upgrades.HelmetLevel(), 1);
  EXPECT_EQ(upgrades.helmetCost, 380);
  upgrades.Upgrade(UpgradeType::Helmet);
  EXPECT_EQ(upgrades.HelmetLevel(), 2);
  EXPECT_EQ(upgrades.helmetCost, 1080);
  EXPECT_EQ(StoredInt("upgrade_HelmetLevel"), 2);
  EXPECT_EQ(StoredInt("upgradecost_HelmetLevel"), 1080);
  EXPECT_EQ(counts.helmet, 2);
  EXPECT_EQ(counts.height, 0);
  EXPECT_EQ(counts.earning, 0);
  // Nothing else was stored.
  EXPECT_FALSE(game.Store().HasKey("upgrade_HeightLevel"));
  EXPECT_FALSE(game.Store().HasKey("upgradecost_Earning"));
}

TEST_F(UpgradeControllerTest, TheEventSeesTheNewLevelAndPriceAlreadyStored) {
  UpgradeController& upgrades = CreateController();
  std::vector<int> seen;
  // Reads the controller and the store from inside the handler, so raising the event before saving
  // would leave old values or -1 in the list.
  UpgradeController::EarningUpgraded.Subscribe([&] {
    seen = {upgrades.Earning(), game.Store().GetInt("upgrade_Earning", -1), game.Store().GetInt("upgradecost_Earning", -1)};
  });
  upgrades.Upgrade(UpgradeType::Earning);
  EXPECT_EQ(seen, (std::vector<int>{1, 1, 180}));
}

TEST_F(UpgradeControllerTest, TheHeightStatReadsOneBeforeAndAfterTheFirstPurchase) {
  UpgradeController& upgrades = CreateController();
  EXPECT_EQ(upgrades.HeightLevel(), 0);
  EXPECT_EQ(upgrades.GetUpgradedStatValue(UpgradeType::Height), 1);
  upgrades.Upgrade(UpgradeType::Height);
  EXPECT_EQ(upgrades.HeightLevel(), 1);
  // Without a stored level the height stat falls back to 1, and the first purchase stores 1, so
  // the stat only starts to move with the second.
  EXPECT_EQ(upgrades.GetUpgradedStatValue(UpgradeType::Height), 1);
  // The stat is read from the store at every call.
  game.Store().SetInt("upgrade_HelmetLevel", 4);
  EXPECT_EQ(upgrades.GetUpgradedStatValue(UpgradeType::Helmet), 4);
  // The controller still holds the level it loaded at creation; changing the store behind it
  // alters the stat only.
  EXPECT_EQ(upgrades.HelmetLevel(), 0);
}

TEST_F(UpgradeControllerTest, StoredLevelsAndPricesAreUsedAsStored) {
  game.Store().SetInt("upgrade_HeightLevel", 4);
  game.Store().SetInt("upgradecost_HeightLevel", 1000);  // not what the steps give
  game.Store().SetInt("upgrade_Earning", 2);
  game.Store().SetInt("upgradecost_Earning", 7);
  UpgradeController& upgrades = CreateController();
  EXPECT_EQ(upgrades.HeightLevel(), 4);
  EXPECT_EQ(upgrades.GetUpgradeTypeCost(UpgradeType::Height), 1000);
  EXPECT_EQ(upgrades.Earning(), 2);
  EXPECT_EQ(upgrades.GetUpgradeTypeCost(UpgradeType::Earning), 7);
  EXPECT_EQ(upgrades.GetUpgradeTypeCost(UpgradeType::Helmet), 30);
  upgrades.Upgrade(UpgradeType::Height);
  upgrades.Upgrade(UpgradeType::Earning);
  // The flat step is added to the stored price, 1000 + 80, without working the price out again
  // from the level.
  EXPECT_EQ(upgrades.GetUpgradeTypeCost(UpgradeType::Height), 1080);
  // The level goes from 2 to 3, and the step uses the new level: 7 + 450 = 457.
  EXPECT_EQ(upgrades.GetUpgradeTypeCost(UpgradeType::Earning), 7 + 150 * 3);
}

TEST_F(UpgradeControllerTest, PurchasesSurviveARelaunch) {
  CreateController().Upgrade(UpgradeType::Helmet);
  // No reference to the first controller is kept, since the purchase has to come back from the
  // store through a new one.
  game.Relaunch();
  UpgradeController& upgrades = CreateController();
  EXPECT_EQ(upgrades.HelmetLevel(), 1);
  EXPECT_EQ(upgrades.GetUpgradeTypeCost(UpgradeType::Helmet), 380);
}

TEST_F(UpgradeControllerTest, AValueOutsideTheEnumerationIsIgnored) {
  UpgradeCounts counts;
  UpgradeController& upgrades = CreateController();
  for (int raw : {-1, 3, 42}) {
    const auto type = static_cast<UpgradeType>(raw);
    EXPECT_EQ(upgrades.GetUpgradeTypeCost(type), 0);
    EXPECT_EQ(upgrades.GetUpgradedStatValue(type), 0);
    // Must neither raise an event nor write a key, although the raw value converts to the enum
    // type without complaint.
    upgrades.Upgrade(type);
  }
  EXPECT_EQ(counts.height + counts.helmet + counts.earning, 0);
  // An empty store also shows that creating a controller and reading its defaults writes nothing.
  EXPECT_TRUE(game.Store().Dump().empty());
}

TEST_F(UpgradeControllerTest, PricesStopAtTheLargest32BitValue) {
  // The first helmet step is 350, and 2147483600 + 350 exceeds the 32-bit limit by 303, so the
  // price must stop at the limit instead of wrapping to a negative number.
  game.Store().SetInt("upgradecost_HelmetLevel", 2147483600);
  UpgradeController& upgrades = CreateController();
  upgrades.Upgrade(UpgradeType::Helmet);
  EXPECT_EQ(upgrades.GetUpgradeTypeCost(UpgradeType::Helmet), 2147483647);
}

TEST(UpgradeIcons, EveryUpgradeHasItsAuthoredIcon) {
  Game::Testing::GameTestWorld game;
  // Registration has to come before the load, which looks the dictionary up by its resource name.
  Content::RegisterEconomyContent();
  auto icons = Engine::Resources::Load<UpgradeIconDictionary>(Content::UPGRADE_ICONS_RESOURCE);
  ASSERT_TRUE(icons);
  EXPECT_EQ(icons->at(UpgradeType::Height), "upgrade_height");
  EXPECT_EQ(icons->at(UpgradeType::Helmet), "upgrade_helmet");
  EXPECT_EQ(icons->at(UpgradeType::Earning), "upgrade_earning");
}

}  // namespace
