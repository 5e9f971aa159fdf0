// User properties: defaults of a fresh install, the value texts each setter sends, what persists,
// the configuration-change flag, and stored values that do not read.
#include <gtest/gtest.h>

#include "engine/prefs/Prefs.h"
#include "services/analytics/AnalyticsFixture.h"
#include "services/analytics/UserProperties.h"

namespace Tarnwick::Ostravane::Production::Testing {
namespace {

// Calls the setters with analytics running and compares what the backend recorded, in order, with
// what the getters return. Sent reads the record from where the last call stopped, so a test sees
// just the sends since then. Relaunch keeps the stored prefs but drops the record, which separates
// what persists from what was merely sent. A value planted in the prefs needs a Relaunch before
// the properties pick it up.
class UserPropertiesTest : public AnalyticsFixture {
 protected:
  void SetUp() override {
    AnalyticsFixture::SetUp();
    StartAnalytics();
    ASSERT_TRUE(RunUntilInitialized());
  }
  // The user properties the backend received since the last call, as "name=value".
  std::vector<std::string> Sent() {
    std::vector<std::string> out;
    const auto all = Calls("firebase", "set_user_property");
    for (std::size_t i = _seen; i < all.size(); ++i)
      out.push_back(all[i]["name"].get<std::string>() + "=" + all[i]["value"].get<std::string>());
    // Moves the mark to the end, so a second call without new sends gives an empty list.
    _seen = all.size();
    return out;
  }
  // A new launch on the same store with analytics up again.
  void Relaunch() {
    world.Relaunch();
    // The record folder is deleted below, so counting starts again at the first line. An old mark
    // would skip the new launch's sends.
    _seen = 0;
    // Removed before analytics starts, so the calls of the previous launch are not read as new
    // ones.
    std::filesystem::remove_all(dir);
    StartAnalytics();
    ASSERT_TRUE(RunUntilInitialized());
  }

 private:
  std::size_t _seen = 0;
};

using Sends = std::vector<std::string>;

TEST_F(UserPropertiesTest, AFreshInstallReadsZerosAnUnchangedConfigAndNoPermissionYet) {
  EXPECT_EQ(UserProperties::OV_count_INT(), "0");
  EXPECT_EQ(UserProperties::OV_undisclosed_ALL(), "0");
  EXPECT_EQ(UserProperties::OV_estLTV_ALL(), "0.000000");
  EXPECT_EQ(UserProperties::OV_estLTV_ALL_DOUBLE(), 0.0);
  EXPECT_EQ(UserProperties::OV_ConfigNotChanged(), "True");
  EXPECT_EQ(UserProperties::OV_PNPermission(), "Not-Set");
}

TEST_F(UserPropertiesTest, EstimatedValuesSendSixDecimalsAndTheTotalAndIgnoreNegativeIncreases) {
  std::vector<double> announced;
  UserProperties::UserLTVChanged.Subscribe([&](double total) { announced.push_back(total); });
  // A setter sends its own property first and the new total right after it.
  UserProperties::SetOV_estLTV_RV(0.0125);
  EXPECT_EQ(Sent(), (Sends{"OV_estLTV_RV=0.012500", "OV_estLTV_ALL=0.012500"}));
  UserProperties::Increase_OV_estLTV_INT(0.002);
  EXPECT_EQ(Sent(), (Sends{"OV_estLTV_INT=0.002000", "OV_estLTV_ALL=0.014500"}));
  // A negative increase has no effect at all: nothing is sent, the value stays at 0.002 and no
  // total is announced, hence two announcements below.
  UserProperties::Increase_OV_estLTV_INT(-0.01);
  EXPECT_EQ(Sent(), Sends{});
  EXPECT_EQ(UserProperties::OV_estLTV_INT(), "0.002000");
  ASSERT_EQ(announced.size(), 2u);
  // 0.0125 plus 0.002 need not be the same double as the literal 0.0145, so a small tolerance is
  // allowed.
  EXPECT_DOUBLE_EQ(announced[1], 0.0145);

  Relaunch();
  // An exact comparison on purpose: the six decimals are for sending, while the stored text must
  // give back the very same doubles.
  EXPECT_EQ(UserProperties::OV_estLTV_ALL_DOUBLE(), 0.0125 + 0.002) << "stored as text that reads back the same";
}

TEST_F(UserPropertiesTest, CountsPersistMayGoDownAndUndisclosedOnesAlsoSendTheirTotal) {
  UserProperties::Increase_OV_count_INT(2);
  // Unlike the estimates, a count accepts a negative step: 2 minus 1 leaves 1, and the lower value
  // is sent. This count sends no total.
  UserProperties::Increase_OV_count_INT(-1);
  EXPECT_EQ(Sent(), (Sends{"OV_count_INT=2", "OV_count_INT=1"}));
  UserProperties::Increase_OV_undisclosed_RV(1);
  UserProperties::Increase_OV_undisclosed_Banner(2);
  // The total follows the single count: 1 after the first call, 1 plus 2 after the second.
  EXPECT_EQ(Sent(), (Sends{"OV_undisclosed_RV=1", "OV_undisclosed_ALL=1", "OV_undisclosed_Banner=2",
                           "OV_undisclosed_ALL=3"}));
  Relaunch();
  EXPECT_EQ(UserProperties::OV_count_INT(), "1");
  EXPECT_EQ(UserProperties::OV_undisclosed_ALL(), "3");
}

TEST_F(UserPropertiesTest, PlainSettersSendTheirValueTexts) {
  // Sent padded to four digits, as 0042, while the getter returns the plain number.
  UserProperties::SetOV_BuildNumber(42);
  UserProperties::SetOV_CGI(3);
  UserProperties::SetOV_UID("device-1");
  UserProperties::SetOV_PNPermission(1);
  UserProperties::SetOV_PNPermission(2);
  EXPECT_EQ(Sent(), (Sends{"OV_BuildNumber=0042", "OV_CGI=3", "OV_UID=device-1", "OV_PNPermission=Denied",
                           "OV_PNPermission=Allowed"}));
  EXPECT_EQ(UserProperties::OV_BuildNumber(), 42);
  // The sign comes on top of the four digits.
  UserProperties::SetOV_BuildNumber(-1);
  EXPECT_EQ(Sent(), Sends{"OV_BuildNumber=-0001"});
}

TEST_F(UserPropertiesTest, AConfigurationChangeWithinOneLaunchClearsTheUnchangedFlagForGood) {
  const struct {
    const char* name;
    // The comparison is made within a launch: A in one and B in the next leaves the flag alone.
    // Once cleared it stays cleared, even after a launch that applies A twice.
    std::vector<std::vector<std::string>> launches;  // the configurations applied in each launch
    bool unchanged;
  } cases[] = {
      {"A twice", {{"A", "A"}}, true},
      {"A then B", {{"A", "B"}}, false},
      {"A, then B next launch", {{"A"}, {"B"}}, true},
      {"A then B, then A twice next launch", {{"A", "B"}, {"A", "A"}}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Wiped before the first launch of a case, because a flag cleared by the previous case would
    // otherwise carry over.
    world.Store().DeleteAll();
    for (const auto& launch : c.launches) {
      Relaunch();
      for (const auto& config : launch) UserProperties::SetOV_ConfigApplied(config);
    }
    EXPECT_EQ(UserProperties::OV_ConfigNotChanged(), c.unchanged ? "True" : "False");
    // Another launch shows that the getter's answer comes from the store and not from memory.
    Relaunch();
    EXPECT_EQ(UserProperties::OV_ConfigNotChanged(), c.unchanged ? "True" : "False") << "as stored";
  }
  world.Store().DeleteAll();
  Relaunch();
  UserProperties::SetOV_ConfigApplied("A");
  UserProperties::SetOV_ConfigApplied("B");
  // The first configuration sends itself alone. The flag is sent when it changes, after the
  // configuration that changed it.
  EXPECT_EQ(Sent(), (Sends{"OV_ConfigApplied=A", "OV_ConfigApplied=B", "OV_ConfigNotChanged=False"}));
}

TEST_F(UserPropertiesTest, AStoredValueThatIsNotANumberIsKeptAsideAndReadAsZero) {
  Engine::ScopedLogCapture log;
  // One bad and one good value, so that the test shows the bad one does not spoil the other.
  Engine::Prefs::SetString(UserProperties::ESTLTV_INT, "1,5");
  Engine::Prefs::SetString(UserProperties::ESTLTV_RV, "0.25");
  Relaunch();
  // The total still forms, as 0 plus 0.25.
  EXPECT_EQ(UserProperties::OV_estLTV_ALL(), "0.250000");
  EXPECT_EQ(Engine::Prefs::GetString("OV_estLTV_INT.unreadable"), "1,5");
  // The bad text is replaced by a readable zero once its copy is saved under the .unreadable key.
  EXPECT_EQ(Engine::Prefs::GetString(UserProperties::ESTLTV_INT), "0");
  EXPECT_TRUE(log.Sink().Contains("\"OV_estLTV_INT\"", Engine::LogSeverity::Error));
  EXPECT_FALSE(Engine::Prefs::HasKey("OV_estLTV_RV.unreadable"));
}

}  // namespace
}  // namespace Tarnwick::Ostravane::Production::Testing
