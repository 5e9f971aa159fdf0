/*
 * Checks how a user's revenue becomes a conversion value. A country code selects a tier, the tier
 * selects a ladder of rising thresholds, and the value is the index of the highest threshold the
 * revenue reaches. The tests go from the built-in tables to a manager that fetches a ladder, looks
 * revenues up in it and keeps the highest value so far, and end with the text form of a ladder.
 */
#include "services/ads/ConversionValuesManager.h"

#include <set>
#include <stdexcept>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "support/GameTestWorld.h"

namespace Tarnwick::Ostravane::Production {
namespace {

TEST(ConversionTiers, EveryLadderRisesByItsStepsToSixtyOfItsBase) {
  const float bases[] = {1.85f, 2.2f, 1.4f, 1.0f, 0.6f, 0.4f, 0.25f, 0.1f};
  for (int tier = 1; tier <= 8; ++tier) {
    SCOPED_TRACE(tier);
    const auto* ladder = EmbeddedTierLadder(tier);
    ASSERT_NE(ladder, nullptr);
    const double b = bases[tier - 1];
    EXPECT_EQ((*ladder)[0], 0.0f);
    for (std::size_t i = 1; i < ladder->size(); ++i) {
      // The steps add up to 60 bases: 11 of one base, 30 of 0.6, 11 of one and 10 of two, so 11 +
      // 18 + 11 + 20 = 60 at index 62.
      const double step = i <= 11 ? b : i <= 41 ? 0.6 * b : i <= 52 ? b : 2 * b;
      EXPECT_NEAR((*ladder)[i] - (*ladder)[i - 1], step, 1e-4) << "index " << i;
    }
    EXPECT_EQ((*ladder)[62], static_cast<float>(60 * b));
  }
  EXPECT_EQ(EmbeddedTierLadder(0), nullptr);
  EXPECT_EQ(EmbeddedTierLadder(9), nullptr);
  // The thresholds are the nearest floats to their decimal values, not sums of float steps.
  EXPECT_EQ((*EmbeddedTierLadder(4))[12], 11.6f);
  // Eleven steps of 1 and thirty of 0.6 make 11 + 18 = 29.
  EXPECT_EQ((*EmbeddedTierLadder(4))[41], 29.0f);
  EXPECT_EQ((*EmbeddedTierLadder(1))[12], 21.46f);
}

TEST(ConversionTiers, TheCountryCodesAreTwoLettersEachOnceWithTheirTier) {
  const auto& names = CountryTierNames();
  std::set<std::string_view> seen;
  for (const auto& [code, tier] : names) {
    EXPECT_EQ(code.size(), 2u) << code;
    EXPECT_TRUE(seen.insert(code).second) << code << " twice";
  }
  EXPECT_EQ(names.size(), 209u);
  const struct {
    const char* code;
    std::optional<int> tier;
  } cases[] = {{"US", 1}, {"JP", 2}, {"CA", 3}, {"GB", 4}, {"ZA", 5}, {"NP", 6}, {"BO", 7}, {"SZ", 8}, {"GG", 8},
               {"us", std::nullopt}, {"XX", std::nullopt}, {"", std::nullopt}};
  // Codes match in upper case only, and an unknown or empty code gives no tier rather than a
  // default one.
  for (const auto& c : cases) EXPECT_EQ(ConversionValuesManager::TierOf(c.code), c.tier) << c.code;
}

// The world is declared before the manager, so it exists when the manager is built and is
// destroyed after it.
class ConversionValues : public ::testing::Test {
 protected:
  Game::Testing::GameTestWorld world;
  ConversionValuesManager manager;
};

TEST_F(ConversionValues, OnTierFourRevenueFindsItsStepAndTheValueNeverFalls) {
  {
    Engine::ScopedLogCapture log;
    manager.FetchConversionMapping("GB");
    EXPECT_TRUE(log.Sink().entries.empty()) << "the store's answer is still awaited: " << log.Sink().entries.front().message;
  }
  const struct {
    double revenue;
    int value;
  } lookups[] = {{0.105, 10}, {0.11, 11}, {0.1159, 11}, {0.116, 12}, {0, 0}, {-1, 0}, {0.60, 62}, {5.0, 62}};
  // The revenue is compared at 100 times its size, and a threshold counts once it is reached:
  // 0.1159 becomes 11.59, below the 11.6 at index 12, and gives 11, while 0.116 gives 12. Negative
  // revenue gives 0, and anything above the top threshold of 60 stays at 62.
  for (const auto& l : lookups) EXPECT_EQ(manager.FindConversionValueByRange(l.revenue), l.value) << l.revenue;

  int changes = 0;
  const auto id = ConversionValuesManager::ConversionValueChanged.Subscribe([&] { ++changes; });
  manager.OnUserLTVChanged(0.116);
  EXPECT_EQ(manager.CurrentConversionValue(), 12);
  // The default of -1 tells a value that was never stored from a stored one.
  EXPECT_EQ(Engine::Prefs::GetInt(ConversionValuesManager::CURRENT_CONVERSION_VALUE_KEY, -1), 12);
  manager.OnUserLTVChanged(0.105);
  EXPECT_EQ(manager.CurrentConversionValue(), 12) << "a lower revenue leaves it";
  manager.OnUserLTVChanged(0.116);
  EXPECT_EQ(changes, 1) << "an equal value is no change";
  // The event is static and outlives this test, while the handler refers to the local counter, so
  // it must be removed before the counter goes out of scope.
  ConversionValuesManager::ConversionValueChanged.Unsubscribe(id);
}

TEST_F(ConversionValues, WithoutALadderEveryRevenueIsValueZero) {
  // This lookup runs before any fetch; the next one follows a fetch for a code without a tier,
  // which leaves the manager without a ladder too.
  EXPECT_EQ(manager.FindConversionValueByRange(10.0), 0);
  manager.FetchConversionMapping("XX");
  EXPECT_FALSE(manager.HasMapping());
  manager.OnUserLTVChanged(10.0);
  EXPECT_EQ(manager.CurrentConversionValue(), 0);
}

TEST_F(ConversionValues, AStoredLadderOfTheTierIsUsedInsteadOfTheBuiltInOne) {
  // US is tier 1, so this text replaces that tier's ladder. It has only three thresholds: 0.49
  // scales to 49, below 50, and gives 0, while 3.0 scales to 300 and stays at the last index, 2.
  Engine::Prefs::SetString("__OVERWRITTEN_TIER1_CONVERSIONS__", "0|50|100");
  manager.FetchConversionMapping("US");
  EXPECT_EQ(manager.FindConversionValueByRange(0.49), 0);
  EXPECT_EQ(manager.FindConversionValueByRange(0.5), 1);
  EXPECT_EQ(manager.FindConversionValueByRange(3.0), 2);
  manager.FetchConversionMapping("GB");  // tier 4 has no stored ladder
  // A second fetch replaces the ladder in use; with the stored one, 11.6 would lie below 50 and
  // give 0.
  EXPECT_EQ(manager.FindConversionValueByRange(0.116), 12);
}

TEST(ConversionLadderText, ReadsBackWhatItWroteAndRefusesWhatIsNotANumber) {
  const auto* ladder = EmbeddedTierLadder(1);
  const std::vector<float> values(ladder->begin(), ladder->end());
  const std::string text = ConversionValuesManager::Serialize(values);
  EXPECT_EQ(text.substr(0, 15), "0|1.85|3.7|5.55");
  // The floats are compared exactly, so the text must carry enough digits to restore each one.
  EXPECT_EQ(ConversionValuesManager::DeSerialize(text), values);
  EXPECT_THROW(ConversionValuesManager::DeSerialize("1|x|3"), std::invalid_argument);
  // A comma neither separates entries nor marks decimals, and the leading 1 must not be accepted
  // with the rest ignored.
  EXPECT_THROW(ConversionValuesManager::DeSerialize("1,5"), std::invalid_argument);
}

}  // namespace
}  // namespace Tarnwick::Ostravane::Production
