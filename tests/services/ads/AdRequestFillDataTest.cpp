/*
 * Checks how the ad SDK's AdInfo becomes the record that ad reports are made from. Info builds an
 * AdInfo, From copies and converts it, and the record's methods derive precision, estimated value,
 * the undisclosed flag and a scaled integer revenue. The tests cover those derived values, the
 * copied fields with the latency lookup, and a record that was never filled.
 */
#include "services/ads/AdRequestFillData.h"

#include <gtest/gtest.h>

namespace Tarnwick::Ostravane::Production {
namespace {

// Takes only the fields the derived values depend on; the rest are fixed texts that the filling
// test looks for again. The waterfall stays empty unless a test sets it.
Sdk::Mediation::AdInfo Info(const std::string& network, double revenue, const std::string& precision) {
  Sdk::Mediation::AdInfo info;
  info.adUnitIdentifier = "unit";
  info.format = "INTER";
  info.networkName = network;
  info.networkPlacement = "net-place";
  info.revenue = revenue;
  info.revenuePrecision = precision;
  info.waterfallName = "wf";
  info.waterfallTestName = "wf-test";
  info.latencyMillis = 340;
  return info;
}

TEST(AdRequestFillData, DerivesPrecisionValueUndisclosedAndRevenueFromWhatTheSdkSaid) {
  // Revenue is counted in units of 1/100000, so 0.0123 gives 1230 and the unknown price -1 gives
  // -100000. The estimated value is the revenue itself for precision 1 and 3, and -1 for 2 and 0:
  // 0.5 as "estimated" reports -1 but still counts 50000. An empty precision text is treated like
  // "undefined", 3.
  const struct {
    const char* network;
    double revenue;
    const char* precision;
    int expectedPrecision;
    double expectedEstValue;
    int expectedUndisclosed;
    int expectedRevenue;
  } cases[] = {
      {"LocalNet", 0.0123, "exact", 1, 0.0123, 0, 1230},
      {"Facebook", -1, "exact", 1, -1, 1, -100000},
      {"facebook_bidding", -1, "undefined", 3, -1, 1, -100000},
      {"LocalNet", -1, "exact", 1, -1, 0, -100000},  // only that network's -1 is undisclosed
      {"LocalNet", 0.5, "estimated", 2, -1, 0, 50000},
      {"LocalNet", 0.5, "publisher_defined", 0, -1, 0, 50000},
      {"LocalNet", 0.25, "", 3, 0.25, 0, 25000},
      // Halves round to even once scaled through a 32-bit float.
      {"LocalNet", 0.000025, "exact", 1, 0.000025, 0, 2},
      {"LocalNet", 0.000035, "exact", 1, 0.000035, 0, 4},
      // Past an int the count saturates instead of taking whatever the cast makes of it.
      {"LocalNet", 21474.83, "exact", 1, 21474.83, 0, 2147483008},  // the float nearest 2147483000
      {"LocalNet", 21474.84, "exact", 1, 21474.84, 0, 2147483647},
      {"LocalNet", 1e12, "exact", 1, 1e12, 0, 2147483647},
      {"LocalNet", -21474.84, "exact", 1, -21474.84, 0, -2147483647},
      {"LocalNet", -1e300, "exact", 1, -1e300, 0, -2147483647},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.network) + " " + std::to_string(c.revenue) + " " + c.precision);
    const auto data = AdRequestFillData::From(Info(c.network, c.revenue, c.precision));
    EXPECT_EQ(data.precision(), c.expectedPrecision);
    EXPECT_EQ(data.isExact(), c.expectedPrecision == 1);
    EXPECT_DOUBLE_EQ(data.estValue(), c.expectedEstValue);
    EXPECT_EQ(data.undisclosed(), c.expectedUndisclosed);
    // 0.000025 scales to 2.5 and gives 2, while 0.000035 scales to 3.5 and gives 4. 21474.84 would
    // be 2147484000, above the int maximum 2147483647, so it stops there; the negative side stops
    // at -2147483647, one short of the int minimum.
    EXPECT_EQ(data.revenue(), c.expectedRevenue);
  }
}

TEST(AdRequestFillData, FillingTakesTheAdInfoAndTheWinningNetworksOwnLatency) {
  auto info = Info("LocalNet", 0.01, "exact");
  info.waterfall = {{"OtherNet", 80}, {"localnet", 90}, {"LocalNet", 120}, {"LocalNet", 150}};
  const auto data = AdRequestFillData::From(info);
  EXPECT_EQ(data.currency, "USD");
  EXPECT_EQ(data.format, "INTER");
  // The name is stored in lower case, but the latency lookup must use the name as the SDK gave it:
  // searching for the stored "localnet" would find 90 instead of 120.
  EXPECT_EQ(data.networkName, "localnet");
  EXPECT_EQ(data.networkPlacement, "net-place");
  EXPECT_EQ(data.waterfallName, "wf");
  EXPECT_EQ(data.waterfallTestName, "wf-test");
  EXPECT_EQ(data.valueType, "exact");
  EXPECT_FLOAT_EQ(data.responseTime, 340);
  EXPECT_FLOAT_EQ(data.networkResponseTime, 120) << "the first response whose name matches exactly, case and all";

  // An entry that differs only in case is no match, and -1 then stands for an unknown latency.
  info.waterfall = {{"localnet", 90}};
  EXPECT_FLOAT_EQ(AdRequestFillData::From(info).networkResponseTime, -1);
}

TEST(AdRequestFillData, AnEmptyRecordReportsNothingKnown) {
  const AdRequestFillData empty;
  EXPECT_EQ(empty.currency, "na");
  EXPECT_EQ(empty.networkName, "na");
  EXPECT_EQ(empty.precision(), 3);
  EXPECT_DOUBLE_EQ(empty.estValue(), -1);
  EXPECT_EQ(empty.undisclosed(), 0);
  // This is the unknown price -1 times 100000, the same count a filled record gives when the SDK
  // reports -1.
  EXPECT_EQ(empty.revenue(), -100000);
}

}  // namespace
}  // namespace Tarnwick::Ostravane::Production
