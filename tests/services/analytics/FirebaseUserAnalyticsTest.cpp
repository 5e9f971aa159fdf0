// The estimated-value ladder: the rungs passed since the last one sent, the snapping of an
// estimate onto the ladder, the stored last rung, and a stored value that does not read.
#include <gtest/gtest.h>

#include "engine/prefs/Prefs.h"
#include "services/analytics/AnalyticsFixture.h"
#include "services/analytics/FirebaseUserAnalytics.h"

namespace Tarnwick::Ostravane::Production::Testing {
namespace {

using Names = std::vector<std::string>;

// Follows the estimated-value ladder from an estimate to the events the backend receives. An
// estimate is snapped to a rung, each rung above the stored one is sent as its own event, and the
// last is stored as text with three decimals. Start-up already works on the stored value, so a
// test that needs a particular one writes it before calling StartUp.
class FirebaseUserAnalyticsTest : public AnalyticsFixture {
 protected:
  void StartUp() {
    StartAnalytics();
    ASSERT_TRUE(RunUntilInitialized());
  }
};

TEST_F(FirebaseUserAnalyticsTest, AnEstimateSendsEveryRungPassedAndStoresTheLast) {
  Engine::Prefs::SetString(FirebaseUserAnalytics::LASTSENTESTLTV, "0.049");
  StartUp();
  // 0.0537 becomes rung 0.054, and rungs here are two thousandths apart from 0.050. Starting from
  // 0.049, that passes 0.050, 0.052 and 0.054.
  FirebaseUserAnalytics::SendEstLTVUpdatedEvents(0.0537);
  EXPECT_EQ(FirebaseEvents(), (Names{"OV_conv_est_0f050", "OV_conv_est_0f052", "OV_conv_est_0f054"}));
  EXPECT_EQ(Engine::Prefs::GetString(FirebaseUserAnalytics::LASTSENTESTLTV), "0.054");
  FirebaseUserAnalytics::SendEstLTVUpdatedEvents(0.0549);
  EXPECT_EQ(FirebaseEvents().size(), 3u) << "0.0549 snaps down to the rung already sent";
  EXPECT_TRUE(GameAnalyticsEvents().empty()) << "the ladder goes to the backend only";
}

TEST_F(FirebaseUserAnalyticsTest, AFirstRunRecordsRungZeroAtStartUpAndThenClimbsByThousandths) {
  StartUp();
  EXPECT_TRUE(FirebaseEvents().empty()) << "rung 0.000 comes before analytics is enabled and is lost";
  // Rung zero is stored although its event was lost, so the climb below begins at 0.001 and zero
  // is not sent again.
  EXPECT_EQ(Engine::Prefs::GetString(FirebaseUserAnalytics::LASTSENTESTLTV), "0.000");
  FirebaseUserAnalytics::SendEstLTVUpdatedEvents(0.0123);
  Names expected;
  for (int i = 1; i <= 12; ++i) expected.push_back("OV_conv_est_0f0" + std::string(i < 10 ? "0" : "") + std::to_string(i));
  EXPECT_EQ(FirebaseEvents(), expected);
}

TEST(FirebaseUserAnalyticsLadder, EstimatesSnapDownOntoTheRungsOfTheirBand) {
  // The results fit rounding to the nearest thousandth first and then going down to a rung. So
  // 0.0537 becomes 54 thousandths and stays there, 0.055 drops to 54, and 0.128 drops to 125
  // because rungs are wider apart above 0.1.
  const struct {
    double value, expected;
  } cases[] = {
      {0.0123, 0.012}, {0.05, 0.05},   {0.0537, 0.054}, {0.055, 0.054}, {0.0999, 0.1},
      {0.1234, 0.12},  {0.128, 0.125}, {0.6, 0.6},      {0.757, 0.75},  {1.2345, 1.23},
      {1.001, 1.0},  // its thousandths are 1 even though 1.001 * 1000 is just under 1001
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_DOUBLE_EQ(FirebaseUserAnalytics::ProcessDouble(c.value), c.expected);
  }
}

TEST_F(FirebaseUserAnalyticsTest, AStoredRungThatIsNotANumberIsKeptAsideAndTheLadderStartsAgain) {
  Engine::ScopedLogCapture log;
  // The decimal comma makes this text unreadable as a number. The original text must survive under
  // a second key, because the ladder then writes its own value over this one.
  Engine::Prefs::SetString(FirebaseUserAnalytics::LASTSENTESTLTV, "0,05");
  StartUp();
  EXPECT_EQ(Engine::Prefs::GetString("LastSentEstLTV.unreadable"), "0,05");
  EXPECT_EQ(Engine::Prefs::GetString(FirebaseUserAnalytics::LASTSENTESTLTV), "0.000") << "read as -0.001, then rung 0";
  EXPECT_TRUE(log.Sink().Contains("\"LastSentEstLTV\"", Engine::LogSeverity::Error));
}

}  // namespace
}  // namespace Tarnwick::Ostravane::Production::Testing
