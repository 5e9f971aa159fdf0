// Remote configuration through the real boot: the start-up apply, the fetch raced against the
// grace delay, the retries, the configuration reported ("ConfigTag" and the app-tracking event),
// the response time, values kept for the next run, in-game fetches and the first-session flag.
#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "services/analytics/SessionCounter.h"
#include "services/remoteconfig/FirebaseRCManager.h"
#include "services/remoteconfig/RCDefaultValues.h"
#include "content/services/remoteconfig/RemoteConfigFixture.h"
#include "support/ScriptedHttpServer.h"

namespace Tarnwick::Ostravane::Production {
namespace {

using Testing::RemoteConfigBoot;
using RCManagerTest = RemoteConfigBoot;

// Counts the log entries whose message contains the text. A message that holds it twice still
// counts once.
int Count(const Engine::ScopedLogCapture& log, const std::string& text) {
  const auto& e = log.Sink().entries;
  return static_cast<int>(std::count_if(e.begin(), e.end(), [&](auto& x) { return x.message.find(text) != std::string::npos; }));
}

// The fetch takes 1.9 s and the grace delay ends at 2.0 s, so the answer arrives just in time.
// Start-up then ends as a success, and the fetched values are in force in this same run.
TEST_F(RCManagerTest, AFetchAnsweringWithinTheGraceDelayIsAppliedReportedAndTimed) {
  Values({{"ConfigID", "cfg-7"}, {"InterstitialShowGap", 45}});
  Start({{"remoteConfig", {{"fetchLatencySeconds", 1.9}}}});
  ASSERT_TRUE(RunUntilMainSceneLoaded());
  EXPECT_EQ(startUp, std::vector<bool>{true});
  EXPECT_EQ(RCManager::InCacheConfigId(), "FirstTime");
  EXPECT_EQ(RCManager::UsingConfigId(), "cfg-7");
  EXPECT_EQ(RCDefaultValues::InterstitialShowGap(), 45);
  EXPECT_EQ(Sent("ConfigTag", "InCacheConfig"), std::vector<std::string>{"FirstTime"});
  EXPECT_EQ(Sent("ConfigTag", "AppliedConfig"), std::vector<std::string>{"cfg-7"});
  EXPECT_EQ(Sent("ConfigTag", "CountryCode"), std::vector<std::string>{"-"}) << "no lookup configured";
  // 1.9 s holds seven whole quarter seconds, and 49 + 7 = 56 is the code of "8". The next step
  // starts at 2.0 s, which leaves room for the frame or so by which the answer is noticed late.
  EXPECT_EQ(Sent("RC_ResponseTime", "segment_0_25"), std::vector<std::string>{"8"});
  RunFrames(1);
  const auto tracked = Tracked("kf-remote-config");
  ASSERT_EQ(tracked.size(), 1u);
  EXPECT_EQ(tracked[0], nlohmann::ordered_json::parse(R"([["CT", "cfg-7"], ["AV", "1.0.0"]])"));
}

// Two runs over one store. In the first the answer comes at 2.6 s, after start-up has given up
// waiting, so it is kept but not applied. The second run finds it as its cached configuration.
TEST_F(RCManagerTest, AFetchAfterTheGraceDelayIsNotAppliedThisRunButIsTheNextRunsCachedConfiguration) {
  Values({{"ConfigID", "cfg-late"}, {"InterstitialShowGap", 45}});
  Start({{"remoteConfig", {{"fetchLatencySeconds", 2.6}}}});
  ASSERT_TRUE(RunUntilMainSceneLoaded());
  EXPECT_NEAR(Engine::Time::UnscaledTime(), 2.0, 0.1) << "start-up ends at the grace delay";
  EXPECT_EQ(startUp, std::vector<bool>{false});
  EXPECT_EQ(Sent("ConfigTag", "AppliedConfig"), std::vector<std::string>{"FirstTime"}) << "the held values, reported";
  ASSERT_TRUE(::Testing::RunUntil(W(), [this] { return !Sent("RC_ResponseTime", "segment_0_25").empty(); }, 120));
  EXPECT_EQ(Sent("RC_ResponseTime", "segment_0_25"), std::vector<std::string>{";"}) << "about 2.6 s: code 49 + 10";
  EXPECT_EQ(RCManager::UsingConfigId(), "FirstTime");
  EXPECT_EQ(RCDefaultValues::InterstitialShowGap(), 30) << "the late values are not applied";
  // Still the single report made at the grace delay: the late answer is timed but does not report
  // a configuration again.
  EXPECT_EQ(Sent("ConfigTag", "AppliedConfig").size(), 1u);

  // Relaunch keeps the stored values, which is what lets the second run see cfg-late.
  world.Relaunch();
  Values({{"ConfigID", "cfg-next"}});
  // A latency of 5 s keeps this run's own fetch out of the five frames below, so the values read
  // there can only come from the cache.
  Start({{"remoteConfig", {{"fetchLatencySeconds", 5.0}}}});
  RunFrames(5);
  EXPECT_EQ(RCManager::InCacheConfigId(), "cfg-late");
  EXPECT_EQ(RCDefaultValues::InterstitialShowGap(), 45) << "the cached values apply at once at start-up";
  EXPECT_TRUE(Sent("ConfigTag", "AppliedConfig").empty()) << "the start-up apply reports nothing";
}

// Each row holds up a different step before the fetch can answer, and in each the grace delay
// alone must end start-up. Without it the silent rows would never reach the main scene.
TEST_F(RCManagerTest, StartUpEndsOnceAtTheGraceDelayWhenTheBackendOrTheAdvertisingIdNeverAnswers) {
  const struct {
    const char* name;
    nlohmann::json overrides;
  } cases[] = {
      {"backend silent", {{"analyticsBackend", {{"latencySeconds", 100000}}}}},
      {"advertising id silent", {{"attribution", {{"advertisingIdLatencySeconds", 1e9}}}}},
      {"backend late, every fetch failing", {{"analyticsBackend", {{"latencySeconds", 3.0}}}, {"remoteConfig", {{"fetchFails", true}}}}},
      {"backend late, the fetch answering", {{"analyticsBackend", {{"latencySeconds", 3.0}}}}},
  };
  // The store is not emptied between rows, so their order matters. A fetch that answers late
  // becomes the next run's cached configuration, so a row placed after the last one would start
  // from cfg-late and not from FirstTime.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    world.Relaunch();
    Values({{"ConfigID", "cfg-late"}, {"InterstitialShowGap", 45}});
    Start(c.overrides);
    ASSERT_TRUE(RunUntilMainSceneLoaded(400));
    EXPECT_NEAR(Engine::Time::UnscaledTime(), 2.0, 0.1) << "start-up ends at the grace delay";
    EXPECT_EQ(startUp, std::vector<bool>{false});
    EXPECT_EQ(Sent("ConfigTag", "AppliedConfig"), std::vector<std::string>{"FirstTime"}) << "the held values, reported";
    // Lets the backends that start at 3.0 s come up and their fetches finish, so that the checks
    // below see the state after the late answers and not just before them.
    RunFrames(8 * 60);
    EXPECT_EQ(startUp, std::vector<bool>{false}) << "raised once, whatever came later";
    EXPECT_EQ(RCDefaultValues::InterstitialShowGap(), 30) << "nothing taken over later changes the values in force";
    EXPECT_EQ(RCManager::UsingConfigId(), "FirstTime");
    EXPECT_EQ(Sent("ConfigTag", "AppliedConfig").size(), 1u);
  }
}

// The second row tells the two possible starting points apart. The backend takes 1.5 s and the
// fetch 0.3 s, so a clock started at launch would read about 1.8 s, while one started at the
// request stays between 0.28 and 0.36 s.
TEST_F(RCManagerTest, TheResponseTimeCountsFromTheFetchRequest) {
  const struct {
    const char* name;
    double backendLatency, fetchLatency;
    double low, high;
  } cases[] = {
      {"answered on the next frame", 0.0, 0.0, 0.0, 0.05},
      {"backend slow to start", 1.5, 0.3, 0.28, 0.36},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    world.Relaunch();
    Values({{"ConfigID", "cfg-7"}});
    Start({{"analyticsBackend", {{"latencySeconds", c.backendLatency}}}, {"remoteConfig", {{"fetchLatencySeconds", c.fetchLatency}}}});
    ASSERT_TRUE(RunUntilMainSceneLoaded());
    const auto events = sent.Named("RC_ResponseTime");
    ASSERT_EQ(events.size(), 1u);
    const auto* time = events[0]->parameters.Find("rsp_time");
    // Checked before the std::get calls below, which throw when the parameter holds another type.
    // Find may also give a null pointer.
    ASSERT_TRUE(time && std::holds_alternative<float>(*time));
    EXPECT_GE(std::get<float>(*time), c.low);
    EXPECT_LE(std::get<float>(*time), c.high);
  }
}

// The last row holds a text that is no number. It must cost one warning and leave the gap alone,
// without stopping the rest of the apply.
TEST_F(RCManagerTest, TheShowGapFollowsAWholeOrNumericTextValueAndOtherwiseKeepsItsValue) {
  const struct {
    const char* name;
    nlohmann::json values;
    int gap;
    int warnings;
  } cases[] = {
      {"absent", nlohmann::json::object(), 50, 0},
      {"number", {{"InterstitialShowGap", 45}}, 45, 0},
      {"numeric text", {{"InterstitialShowGap", "40"}}, 40, 0},
      {"text", {{"InterstitialShowGap", "soon"}}, 50, 1},  // read by the apply after the fetch
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    world.Relaunch();
    // Relaunch alone keeps stored values, so without this the 45 of one row would be the cached
    // configuration of the next.
    world.Store().DeleteAll();
    Values(c.values);
    Start();
    // Set after Start and different from the 30 that holds when nothing is applied, so a gap of 50
    // at the end shows that the value in force was kept and not reset to its default.
    RCDefaultValues::SetInterstitialShowGap(50);
    Engine::ScopedLogCapture log;
    ASSERT_TRUE(RunUntilMainSceneLoaded());
    EXPECT_EQ(RCDefaultValues::InterstitialShowGap(), c.gap);
    EXPECT_EQ(Count(log, "InterstitialShowGap"), c.warnings);
    EXPECT_EQ(Sent("ConfigTag", "AppliedConfig").size(), 1u) << "the apply went on";
  }
}

// The first attempt and five retries make six failure messages, while TryCount counts the retries
// alone and ends at 5. This ending differs from the one at the grace delay, which reports the held
// configuration as applied; here no AppliedConfig is sent.
TEST_F(RCManagerTest, FailedActivationsAreRetriedFiveTimesThenStartUpEndsAsAFailureWithTheHeldValues) {
  Values({{"ConfigID", "cfg-x"}, {"InterstitialShowGap", 45}});
  Start({{"remoteConfig", {{"activationFails", true}}}});
  Engine::ScopedLogCapture log;
  ASSERT_TRUE(RunUntilMainSceneLoaded());
  EXPECT_EQ(startUp, std::vector<bool>{false});
  EXPECT_EQ(Rc().TryCount(), 5);
  EXPECT_EQ(Count(log, "FirebaseRCFetching Failed!"), 6);
  EXPECT_EQ(RCDefaultValues::InterstitialShowGap(), 30);
  EXPECT_TRUE(Sent("ConfigTag", "AppliedConfig").empty()) << "a final failure applies nothing more";
  EXPECT_TRUE(Sent("RC_ResponseTime", "segment_0_25").empty());
  RunFrames(150);
  EXPECT_EQ(startUp, std::vector<bool>{false}) << "the grace delay found the fetching completed";
}

// The backend never initializes, so each fetch is refused with the same message: one attempt and
// five retries, six in all. The frame number of each failure is kept to show that the retries are
// spread over frames and do not run nested inside one call.
TEST_F(RCManagerTest, AFailedBackendStartEndsStartUpThroughFailedFetchesReportedOnLaterFrames) {
  Values({{"ConfigID", "cfg-x"}});
  Start({{"analyticsBackend", {{"initializeSucceeds", false}}}});
  Engine::ScopedLogCapture log;
  std::vector<std::uint64_t> failedOnFrame;
  // Subscribed after Start has returned, and still all six failures are heard. The first one must
  // therefore also be reported later, not from inside the loading of the scene.
  FirebaseRCManager::FetchCompleted.Subscribe([&](bool ok) {
    if (!ok) failedOnFrame.push_back(Engine::Time::FrameCount());
  });
  ASSERT_TRUE(RunUntilMainSceneLoaded());
  EXPECT_FALSE(FirebaseRCManager::IsInited());
  EXPECT_EQ(startUp, std::vector<bool>{false});
  EXPECT_EQ(Count(log, "FirebaseRCManager is NOT INITIALIZED YET!"), 6);
  // Has to stop the test on a wrong count, since the loop below compares neighbours and would pass
  // without checking anything on a list of one or none.
  ASSERT_EQ(failedOnFrame.size(), 6u);
  for (std::size_t i = 1; i < failedOnFrame.size(); ++i)
    EXPECT_GT(failedOnFrame[i], failedOnFrame[i - 1]) << "each retry fails on a later frame";
  EXPECT_EQ(RCDefaultValues::InterstitialShowGap(), 30);
  EXPECT_EQ(FirebaseRCManager::ConfigID(), "FirstTime");
}

// A failed fetch is not a failed activation. Start-up counts as a success here, with FAILED as the
// applied id, and no retries run out as they do when activation fails.
TEST_F(RCManagerTest, AFetchThatFailsOfflineStillActivatesAndReportsTheFailedConfigurationId) {
  Start({{"remoteConfig", {{"fetchFails", true}}}});
  ASSERT_TRUE(RunUntilMainSceneLoaded());
  EXPECT_EQ(startUp, std::vector<bool>{true});
  EXPECT_EQ(Sent("ConfigTag", "AppliedConfig"), std::vector<std::string>{"FAILED"});
  EXPECT_EQ(Sent("ConfigTag", "InCacheConfig"), std::vector<std::string>{"FirstTime"});
}

TEST_F(RCManagerTest, RemoteValuesFromAnHttpSourceAreAppliedLikeAFilesValues) {
  ::Testing::ScriptedHttpServer server({{"/rc.json", {200, R"({"ConfigID": "cfg-http", "InterstitialShowGap": 20})"}}});
  // Start writes the path of the test's own file first and merges the overrides afterwards, so
  // this address replaces it.
  Start({{"remoteConfig", {{"source", server.Url("/rc.json")}}}});
  ASSERT_TRUE(RunUntilMainSceneLoaded());
  EXPECT_EQ(Sent("ConfigTag", "AppliedConfig"), std::vector<std::string>{"cfg-http"});
  EXPECT_EQ(RCDefaultValues::InterstitialShowGap(), 20);
}

TEST_F(RCManagerTest, ANewSessionFetchesAgainAndAppliesWithoutTimingIt) {
  Values({{"ConfigID", "cfg-1"}});
  Start();
  ASSERT_TRUE(RunUntilMainSceneLoaded());
  // Written before the session starts, because the fetch that SessionCounter::Start sets off must
  // find the new values.
  Values({{"ConfigID", "cfg-2"}, {"InterstitialShowGap", 12}});
  SessionCounter::Start();
  RunFrames(5);
  EXPECT_EQ(Sent("ConfigTag", "AppliedConfig"), (std::vector<std::string>{"cfg-1", "cfg-2"}));
  // The cached id stays the one this run began with. Applying cfg-1 does not change it, so the
  // second report repeats FirstTime.
  EXPECT_EQ(Sent("ConfigTag", "InCacheConfig"), (std::vector<std::string>{"FirstTime", "FirstTime"}));
  EXPECT_EQ(RCDefaultValues::InterstitialShowGap(), 12);
  EXPECT_EQ(Sent("RC_ResponseTime", "segment_0_25").size(), 1u) << "only the start-up fetch is timed";
  // FetchingCompleted is raised for the in-game fetch too, so a subscriber that wants only the
  // start-up result must tell the two apart itself.
  EXPECT_EQ(startUp, (std::vector<bool>{true, true}));
}

// Reading the flag must not use it up, hence several reads in the first run. The second run sees
// false because the store outlives Relaunch.
TEST_F(RCManagerTest, TheFirstSessionFlagIsTrueForEveryReadOfTheFirstRunAndFalseAfter) {
  Start();
  ASSERT_TRUE(RunUntilMainSceneLoaded());
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(Rc().IsFirstSession()) << "read " << i;
  world.Relaunch();
  Start();
  ASSERT_TRUE(RunUntilMainSceneLoaded());
  EXPECT_FALSE(Rc().IsFirstSession());
  EXPECT_FALSE(Rc().IsFirstSession());
}

TEST_F(RCManagerTest, RoutinesRunTheirActionAtOnceOrOnceTheConditionHolds) {
  Start();
  ASSERT_TRUE(RunUntilMainSceneLoaded());
  int used = 0, waited = 0, atOnce = 0;
  // The configuration is already in use by now, so the action runs inside this call, before the
  // handle is returned. The routine itself still counts as running until a later frame.
  auto routine = Rc().WaitUntilUseConfigAndDo([&] { ++used; });
  EXPECT_EQ(used, 1);
  EXPECT_TRUE(routine.IsRunning()) << "ends one frame later";
  RunFrames(2);
  EXPECT_FALSE(routine.IsRunning());
  bool ready = false;
  // The condition is false at first, so the routine keeps polling it on later frames. Once ready
  // turns true the action runs a single time, even though two frames follow.
  Rc().DoAfterCondition([&] { return ready; }, [&] { ++waited; });
  Rc().DoAfterCondition([] { return true; }, [&] { ++atOnce; });
  EXPECT_EQ(atOnce, 1);
  RunFrames(3);
  EXPECT_EQ(waited, 0);
  ready = true;
  RunFrames(2);
  EXPECT_EQ(waited, 1);
}

TEST(ResponseTimeSegment, IsTheUtf8OfCode49PlusQuarterSecondsAndValidTextFarOut) {
  const struct {
    double seconds;
    std::string segment;
  } cases[] = {
      {0, "0"},
      {-1, "0"},
      {0.1, "1"},
      {0.25, "2"},
      {1.9, "8"},
      {2.2, "9"},
      {2.25, ":"},
      {19.5, "\x7f"},                                  // a control character, still one byte
      {19.75, "\xc2\x80"},                             // U+0080
      {(0xD800 - 49) / 4.0, "\xef\xbf\xbd"},           // a surrogate: U+FFFD
      {(0xE000 - 49) / 4.0, "\xee\x80\x80"},           // U+E000, just past them
      {(0x10FFFF - 49) / 4.0, "\xf4\x8f\xbf\xbf"},     // the last code point
      {(0x110000 - 49) / 4.0, "\xef\xbf\xbd"},         // beyond it
      {1e300, "\xef\xbf\xbd"},
  };
  for (const auto& c : cases) EXPECT_EQ(RCManager::ResponseTimeSegment(c.seconds), c.segment) << c.seconds;
}

}  // namespace
}  // namespace Tarnwick::Ostravane::Production
