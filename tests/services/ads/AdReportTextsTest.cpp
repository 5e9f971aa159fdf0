/*
 * Pins the exact texts in which ad figures are reported, first for the number formats alone and
 * then for the whole parameter lists built from them.
 */
#include "services/ads/AdReportTexts.h"

#include <gtest/gtest.h>

namespace Tarnwick::Ostravane::Production::AdReportTexts {
namespace {

TEST(AdReportTexts, NumbersTakeTheFormsTheServicesRead) {
  EXPECT_EQ(TwoDecimals(-1), "-1.00");
  EXPECT_EQ(TwoDecimals(12.345f), "12.35");
  EXPECT_EQ(TwoDecimals(0), "0.00");
  EXPECT_EQ(General(-1), "-1");
  EXPECT_EQ(General(0.0123), "0.0123");
  EXPECT_EQ(General(0.002), "0.002");
  EXPECT_EQ(SixDecimals(0.0123), "0.012300");
  // The value meant, not its binary expansion, is rounded: as the user properties write it.
  EXPECT_EQ(SixDecimals(0.0012345), "0.001235");
  // The double nearest 2.675 lies slightly below it, so rounding the stored value would give 2.67.
  EXPECT_EQ(TwoDecimals(2.675), "2.68");
  // A small negative that rounds to zero must lose its sign as well, or the text would be "-0.00".
  EXPECT_EQ(TwoDecimals(-0.001), "0.00");
}

TEST(AdReportTexts, TheShowEventCarriesItsParametersInOrder) {
  ShowTrackingValues v;
  v.adUnitId = "unit";
  v.networkPlacement = "place";
  v.responseTime = 120.5f;
  v.waterfallName = "wf";
  v.wfTestName = "test";
  v.networkResponseTime = -1;  // no matching network in the waterfall
  v.precisionType = 1;
  v.revenue = 1230;
  v.conversionValue = 12;
  v.estValue = 0.0123;
  v.undisclosed = 0;
  v.formatIssue = 0;
  v.showCount = 3;
  v.inFirstDay = true;
  v.userLTV = "0.012300";
  // The med and item values come from no field set above. The two response times are padded to two
  // decimals (120.5 gives "120.50"), EstValue keeps its short form, and the flag is written with a
  // capital, "True".
  const Pairs expected{{"med", "applovin"}, {"adUnit", "unit"},   {"item", "na"},          {"netPlace", "place"},
                       {"WfName", "wf"},    {"WfTestName", "test"}, {"respT", "120.50"},   {"netRespT", "-1.00"},
                       {"precType", "1"},   {"rev", "1230"},       {"conValue", "12"},     {"EstValue", "0.0123"},
                       {"Undisclosed", "0"}, {"FormatIssue", "0"}, {"ShowOrder", "3"},    {"InFirstDay", "True"},
                       {"UserLTV", "0.012300"}};
  EXPECT_EQ(ShowTrackingParameters(v), expected);
  EXPECT_EQ(OpportunityParameters("gap", 31.256f, "gapNotReached"),
            (Pairs{{"gap", "31.26"}, {"status", "gapNotReached"}}));
}

}  // namespace
}  // namespace Tarnwick::Ostravane::Production::AdReportTexts
