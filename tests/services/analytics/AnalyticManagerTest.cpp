// The fan-out: the enabled gate, waiting for the services, the routing of each send to the three
// services in their own forms, the dictionary repair, consent, and the platform-list rules.
#include <gtest/gtest.h>

#include "services/analytics/FirebaseAnalyticsHandler.h"
#include "services/analytics/AnalyticsFixture.h"

namespace Tarnwick::Ostravane::Production::Testing {
namespace {

using Names = std::vector<std::string>;

// The backend answers its dependency check after a few frames, so sends made meanwhile wait.
const nlohmann::json SLOW_BACKEND = {{"analyticsBackend", {{"latencySeconds", 0.2}}}};

class AnalyticManagerTest : public AnalyticsFixture {};

// Two separate gates are at work. A send made before EnableAnalytics is dropped for good, while
// one made after it but before the services are up is held and delivered later, in the order it
// was made.
TEST_F(AnalyticManagerTest, EventsBeforeEnablingAreLostAndEventsBeforeInitialisationArriveOnceItCompletes) {
  Configure(SLOW_BACKEND);
  Manager().Initialize();
  Manager().SendEvent("Lost", std::vector<AnalyticPlatform>{AnalyticPlatform::GameAnalytics});
  Manager().EnableAnalytics();
  // Guards the test itself: if the backend were already up, the two sends below would go straight
  // out and prove nothing about waiting.
  ASSERT_FALSE(Manager().IsInitialized());
  auto parameters = MakeParameters({{"Where", std::string("waiting")}});
  Manager().SendEvent("Waited", parameters);
  Manager().SendEvent("WaitedToo", 1.5f,
                      {AnalyticPlatform::GameAnalytics, AnalyticPlatform::Firebase, AnalyticPlatform::Facebook});
  EXPECT_EQ(GameAnalyticsEvents(), Names{}) << "nothing goes out before the services are up";

  ASSERT_TRUE(RunUntilInitialized());
  // The waiting sends are looked for a little after initialisation completes, not in the very
  // frame in which it does.
  Frames(2);
  EXPECT_EQ(GameAnalyticsEvents(), (Names{"Waited", "WaitedToo"}));
  EXPECT_EQ(FirebaseEvents(), (Names{"Waited", "WaitedToo"}));
  EXPECT_EQ(FacebookEvents(), (Names{"Waited", "WaitedToo"}));
  // More frames would bring a second delivery to light if a waiting send were not dropped from the
  // queue after going out.
  Frames(5);
  EXPECT_EQ(GameAnalyticsEvents().size(), 2u) << "each waiting send goes out once";
}

// A failed backend still counts as finished, so IsInitialized becomes true and the other services
// aren't held up. A maintainer must not read IsInitialized as proof that the backend works;
// InitializeStatus tells the two apart.
TEST_F(AnalyticManagerTest, AFailedBackendStillLetsTheOtherTwoServicesReceive) {
  StartAnalytics({{"analyticsBackend", {{"initializeSucceeds", false}}}});
  ASSERT_TRUE(RunUntilInitialized());
  Frames(2);  // the app-events SDK comes up on a later frame
  Manager().SendEvent("AfterFailure", MakeParameters({{"k", std::string("v")}}));
  EXPECT_EQ(GameAnalyticsEvents(), Names{"AfterFailure"});
  EXPECT_EQ(FacebookEvents(), Names{"AfterFailure"});
  EXPECT_EQ(FirebaseEvents(), Names{});
  EXPECT_EQ(FirebaseManager::InitializeStatus(), FirebaseInitializeStatus::InitializeError);
}

TEST_F(AnalyticManagerTest, AConsentDecisionBeforeTheBackendIsUpIsAppliedWhenItComesUp) {
  StartAnalytics(SLOW_BACKEND);
  Manager().SetConsentStatus(false);
  EXPECT_TRUE(Calls("firebase", "set_analytics_collection").empty()) << "kept until the backend is up";
  // This service takes the decision at once; only the backend's part has to wait. The at(0)
  // throws, and so fails the test, if no call was recorded.
  EXPECT_EQ(Calls("gameanalytics", "set_event_submission").at(0)["enabled"], false);
  ASSERT_TRUE(RunUntilInitialized());
  const auto collection = Calls("firebase", "set_analytics_collection");
  // Exactly one call shows that the kept decision is applied once, with no default value sent
  // ahead of it.
  ASSERT_EQ(collection.size(), 1u);
  EXPECT_EQ(collection[0]["enabled"], false);
  EXPECT_GT(collection[0]["t"].get<double>(), 0.0);

  Frames(2);
  Manager().SetConsentStatus(true);
  // With the backend up a new decision goes straight through. The last call is read because the
  // earlier refusal is still in the record.
  EXPECT_EQ(Calls("firebase", "set_analytics_collection").back()["enabled"], true);
  EXPECT_EQ(Calls("facebook", "set_advertiser_id_collection").back()["enabled"], true);
}

// The map is shared, not copied, when a send has to wait. The null entry is removed from the
// caller's own map at delivery, so changes a caller makes to it in the meantime could be sent too.
TEST_F(AnalyticManagerTest, ANullParameterLeavesTheCallersMapWhenTheWaitingSendGoesOut) {
  Engine::ScopedLogCapture log;
  StartAnalytics(SLOW_BACKEND);
  auto parameters = MakeParameters({{"a", std::int32_t{1}}, {"gone", std::monostate{}}, {"b", std::string("x")}});
  Manager().SendEvent("WithNull", parameters);
  EXPECT_NE(parameters->Find("gone"), nullptr) << "the repair runs when the send goes out, not before";
  ASSERT_TRUE(RunUntilInitialized());
  Frames(2);
  EXPECT_EQ(parameters->Find("gone"), nullptr) << "the caller shares the map and sees the repair";
  EXPECT_EQ(parameters->Size(), 2u);
  // The same integer arrives differently: the backend gets the text "1" because the key has no m_
  // prefix, while the app-events service gets the number 1.
  EXPECT_EQ(FirebaseParams("WithNull"), Json::parse(R"([["a", "string", "1"], ["b", "string", "x"]])"));
  EXPECT_EQ(Calls("facebook", "log_app_event").back()["params"], Json::parse(R"({"a": 1, "b": "x"})"));
  EXPECT_TRUE(log.Sink().Contains("Ostravane -> Value for key \"gone\" is NULL! Extracting from dictionary..."));
}

// The m_ prefix decides. Under it, integers become long and floating values become double, but
// text and booleans stay text. Without it everything is text, as with 7 becoming "7". A float is
// written with just enough digits to read back the same, so a third gives 0.33333334. A null is
// reported under a fixed key, with its own key as the value.
TEST_F(AnalyticManagerTest, TheBackendTakesMetricsAsNumbersAndEveryOtherValueAsInvariantText) {
  const struct {
    const char* key;
    ParameterValue value;
    const char* expected;  // [key, type, value] as recorded
  } cases[] = {
      {"m_LevelDuration", 11.25, R"(["m_LevelDuration", "double", 11.25])"},
      {"m_Count", std::int32_t{7}, R"(["m_Count", "long", 7])"},
      {"m_Big", std::int64_t{5000000000}, R"(["m_Big", "long", 5000000000])"},
      {"m_Ratio", 0.5f, R"(["m_Ratio", "double", 0.5])"},
      {"m_Name", std::string("x"), R"(["m_Name", "string", "x"])"},
      {"m_Flag", true, R"(["m_Flag", "string", "True"])"},
      {"LevelIndex", std::int32_t{7}, R"(["LevelIndex", "string", "7"])"},
      {"Share", 0.1, R"(["Share", "string", "0.1"])"},
      {"Third", 1.0f / 3.0f, R"(["Third", "string", "0.33333334"])"},
      {"IsOn", false, R"(["IsOn", "string", "False"])"},
      {"Missing", std::monostate{}, R"(["NotExpectedParameterTypeForKey", "string", "Missing"])"},
  };
  StartAnalytics();
  ASSERT_TRUE(RunUntilInitialized());
  // All cases reuse one event name. That works because FirebaseParams returns the parameters of
  // the last event with the name, which is the one just sent.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    // Straight to the handler: the manager's repair would take the null out first.
    AnalyticManager::Firebase().SendEvent("Typed", std::make_shared<ParameterMap>(ParameterMap{{c.key, c.value}}).get());
    // The recorded parameters are a list of triples, so the single expected triple is wrapped in
    // brackets before comparing.
    EXPECT_EQ(FirebaseParams("Typed"), Json::parse(std::string("[") + c.expected + "]"));
  }
}

TEST_F(AnalyticManagerTest, ValuesReachEachServiceInItsOwnForm) {
  StartAnalytics();
  ASSERT_TRUE(RunUntilInitialized());
  Frames(2);
  Manager().SendEvent("Plain", {AnalyticPlatform::GameAnalytics, AnalyticPlatform::Firebase, AnalyticPlatform::Facebook});
  Manager().SendEvent("Valued", 2.5f,
                      {AnalyticPlatform::GameAnalytics, AnalyticPlatform::Firebase, AnalyticPlatform::Facebook});
  // No platform list is given here, and the event still reaches all three services.
  Manager().SendEvent("MapAndValue", MakeParameters({{"k", std::string("v")}}), 4.0f);

  const auto design = Calls("gameanalytics", "design_event");
  ASSERT_EQ(design.size(), 3u);
  // A send without a value is recorded as null, not as 0, so the two can be told apart.
  EXPECT_EQ(design[0]["value"], nullptr);
  // The values 2.5 and 4.0 are exact in binary, so the float arguments can be compared with the
  // recorded numbers without a tolerance.
  EXPECT_EQ(design[1]["value"], 2.5);
  EXPECT_EQ(design[2]["value"], 4.0);
  EXPECT_EQ(FirebaseParams("Plain"), Json::array());
  EXPECT_EQ(FirebaseParams("Valued"), Json::parse(R"([["Value", "double", 2.5]])"));
  // The backend has no separate place for the value, so it follows the map's own entries as a
  // parameter named Value.
  EXPECT_EQ(FirebaseParams("MapAndValue"), Json::parse(R"([["k", "string", "v"], ["Value", "double", 4.0]])"));
  const auto app = Calls("facebook", "log_app_event");
  ASSERT_EQ(app.size(), 3u);
  EXPECT_EQ(app[1]["valueToSum"], 2.5);
  // Here the map stays as the caller gave it, because the value travels beside it and not as an
  // extra entry.
  EXPECT_EQ(app[2]["params"], Json::parse(R"({"k": "v"})"));
}

TEST_F(AnalyticManagerTest, PlatformListsAreVisitedInOrderAndUnknownEntriesFollowEachVariantsRule) {
  Engine::ScopedLogCapture log;
  StartAnalytics();
  ASSERT_TRUE(RunUntilInitialized());
  Frames(2);
  // The list is not reduced to distinct entries, so naming a service twice sends the event to it
  // twice.
  Manager().SendEvent("Twice", {AnalyticPlatform::Firebase, AnalyticPlatform::Firebase});
  EXPECT_EQ(FirebaseEvents(), (Names{"Twice", "Twice"}));

  // A number that belongs to no named platform, as a bad cast would produce.
  const auto unknown = static_cast<AnalyticPlatform>(7);
  // The unknown entry comes first here and last in the next send, so both positions are shown to
  // leave the valid service unaffected.
  Manager().SendEvent("Skips", {unknown, AnalyticPlatform::GameAnalytics});
  Manager().SendEvent("SkipsValued", 1.0f, {AnalyticPlatform::GameAnalytics, unknown});
  EXPECT_EQ(GameAnalyticsEvents(), (Names{"Skips", "SkipsValued"})) << "the name-only variants pass over it";
  // This has to be checked before the next send, which does log an exception into the same
  // capture.
  EXPECT_FALSE(log.Sink().Contains("Exception in"));

  // The services before the bad entry have already received the event when the failure occurs. The
  // exception is caught and logged inside the manager, so the caller sees a partial send and no
  // error.
  Manager().SendEvent("Stops", MakeParameters(), {AnalyticPlatform::Facebook, unknown, AnalyticPlatform::GameAnalytics});
  EXPECT_EQ(FacebookEvents(), Names{"Stops"});
  EXPECT_EQ(GameAnalyticsEvents().size(), 2u) << "the parameter variant stops at the bad entry";
  EXPECT_TRUE(log.Sink().Contains("Ostravane -> Exception in AnalyticManager.SendEvent -> "));

  Manager().SendEvent("None", std::vector<AnalyticPlatform>{});
  Manager().SendEvent("NoneValued", 1.0f, {});
  Manager().SendEvent("NoneWithMap", MakeParameters(), std::vector<AnalyticPlatform>{});
  EXPECT_TRUE(log.Sink().Contains("Ostravane -> Ostravane - AnalyticManager - SendEvent (string label, params "
                                  "AnalyticPlatform[] platforms) - You should have at least one AnalyticPlatform"));
  EXPECT_TRUE(log.Sink().Contains("Ostravane -> Ostravane - AnalyticManager - SendEvent (string label, float value, "
                                  "params AnalyticPlatform[] platforms) - You should have at least one AnalyticPlatform"));
  // Two design events, Skips and SkipsValued, plus the one app event, Stops, make three. None of
  // the sends with an empty list added to them.
  EXPECT_EQ(GameAnalyticsEvents().size() + FacebookEvents().size(), 3u) << "an empty list sends nothing";
}

// Neither Initialize nor EnableAnalytics has been called, so this path passes by both the enabled
// gate and the waiting queue.
TEST_F(AnalyticManagerTest, AdImpressionsGoStraightToTheBackendTwiceEvenWhileDisabled) {
  Configure();
  Manager().SendROASEvent("LocalMediation", "LocalNetwork", "INTER", "kf-unit", 0.0025, "USD", "estimated");
  // The order is that of the record, not of the arguments: the unit name comes before the format.
  // The last argument, "estimated", appears in no parameter.
  const Json expected = Json::parse(R"([["ad_platform", "string", "LocalMediation"], ["ad_source", "string", "LocalNetwork"],
    ["ad_unit_name", "string", "kf-unit"], ["ad_format", "string", "INTER"], ["value", "double", 0.0025],
    ["currency", "string", "USD"]])");
  EXPECT_EQ(FirebaseEvents(), (Names{"ad_impression", "custom_ad_impression"}));
  EXPECT_EQ(FirebaseParams("ad_impression"), expected);
  EXPECT_EQ(FirebaseParams("custom_ad_impression"), expected);
}

TEST_F(AnalyticManagerTest, BucketedUserPropertiesTakeTheLastThresholdReached) {
  StartAnalytics();
  ASSERT_TRUE(RunUntilInitialized());
  const std::vector<int> thresholds{1, 5, 10};
  // Each entry pairs a name with its threshold, so the same value of 7 gives "5" from the plain
  // list and "some" from the dimension.
  const Dimension dimension{{"few", 1}, {"some", 5}, {"many", 10}};
  const struct {
    int value;
    const char* threshold;  // nullptr: nothing set
    const char* key;
  } cases[] = {{0, nullptr, nullptr}, {1, "1", "few"}, {7, "5", "some"}, {10, "10", "many"}, {25, "10", "many"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    // The record grows from case to case, so each case looks only at the calls added after this
    // count.
    const auto before = Calls("firebase", "set_user_property").size();
    Manager().SetUserProperty("Bucket", c.value, thresholds);
    Manager().SetCustomDimension("Dimension", c.value, dimension);
    const auto set = Calls("firebase", "set_user_property");
    // Below the first threshold nothing is set, so a property set earlier keeps its value. The
    // early exit also keeps the null texts out of the comparisons below.
    if (!c.threshold) {
      EXPECT_EQ(set.size(), before);
      continue;
    }
    // Both kinds of property go out through the same backend call: the threshold first, then the
    // dimension's name, in the order of the two sends above.
    ASSERT_EQ(set.size(), before + 2);
    EXPECT_EQ(set[before]["value"], c.threshold);
    EXPECT_EQ(set[before + 1]["value"], c.key);
  }
}

}  // namespace
}  // namespace Tarnwick::Ostravane::Production::Testing
