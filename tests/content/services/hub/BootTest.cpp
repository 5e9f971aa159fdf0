// The boot of the service layer: the bootstrapper's and the hub's steps in their order, the
// hand-over to the main scene, the session-change rule, the build number, the grace delay when
// the backend never comes up, a second hub, and the late-subscriber rules.
#include <algorithm>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "content/frame/BootScene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "sdk/adapters/Adapters.h"
#include "services/analytics/AnalyticManager.h"
#include "sdk/records/RecordReader.h"
#include "services/analytics/SessionCounter.h"
#include "services/hub/BehaviourStartTracker.h"
#include "services/hub/BootTrace.h"
#include "services/hub/FirebaseAuthManager.h"
#include "services/hub/DestroyAfterMainSceneLoad.h"
#include "services/hub/NotificationManager.h"
#include "services/hub/Ostravane.h"
#include "services/hub/OstravaneInitializer.h"
#include "services/platform/GDPRManager.h"
#include "services/remoteconfig/RCManager.h"
#include "support/FrameLoop.h"
#include "support/GameTestWorld.h"
#include "support/LocalHttpServer.h"

namespace Tarnwick::Ostravane::Production {
namespace {

// The frame number moves only through Frame. Testing::RunUntil is given the world directly, so
// steps taken during it are noted with the last number reached here; tests that use it check
// whether a step came or its order, not its frame.
class Boot : public ::testing::Test {
 protected:
  // The boot scene with a stand-in main scene ("Main", one object), the adapters on the
  // built-in settings with `overrides` merged in, and every start-up step noted with its frame.
  void Start(const nlohmann::json& overrides = nlohmann::json::object(),
             std::optional<std::filesystem::path> records = std::nullopt) {
    auto loaded = Sdk::Settings::LoadServicesSettings(std::nullopt);
    ASSERT_TRUE(loaded.Ok()) << loaded.error;
    loaded.settings.merge_patch(overrides);
    Sdk::Adapters::Configure(W(), records, std::make_shared<Sdk::Settings::ServicesSettings>(loaded.settings));
    // Subscribed before the scene is loaded, because the bootstrapper takes its first steps while
    // the scene is being built. Those are noted with frame 0.
    BootTrace::StepTaken.Subscribe([this](const std::string& step) { steps.push_back({step, frame}); });
    W().RegisterScene("Boot", [](Engine::World& w) { Content::BuildBootScene(w); });
    W().RegisterScene("Main", [this](Engine::World& w) {
      w.CreateObject("GameRoot");
      mainBuiltAtFrame = frame;
    });
    W().LoadSceneNow("Boot");
  }
  // Counts before running, so whatever happens in the first frame after Start is noted as frame 1
  // and stays distinct from the steps of the scene's building.
  void Frame() {
    ++frame;
    W().RunFrame();
  }
  // The state is tested before each frame, so nothing runs if the main scene is already announced.
  // Asking again at the end lets an announcement on the very last allowed frame count.
  bool RunUntilMainSceneLoaded(int maxFrames) {
    for (int i = 0; i < maxFrames && !OstravaneInitializer::IsMainSceneLoaded(); ++i) Frame();
    return OstravaneInitializer::IsMainSceneLoaded();
  }
  std::vector<std::string> StepNames() const {
    std::vector<std::string> names;
    for (const auto& s : steps) names.push_back(s.first);
    return names;
  }
  // Gives the frame of the first occurrence, which matters for a step such as
  // FirebaseManager.Initialize that is taken twice. The -1 for an absent step is below any real
  // frame, so a less-than check proves something only when the step is known to be there.
  int FrameOf(const std::string& step) const {
    for (const auto& s : steps)
      if (s.first == step) return s.second;
    return -1;
  }
  // Counts within the noted steps, so clearing them also sets this back to zero.
  int InGameFetches() const {
    const auto names = StepNames();
    return static_cast<int>(std::count(names.begin(), names.end(), "RCManager.InGameFetch"));
  }
  Engine::World& W() { return world.World(); }

  Game::Testing::GameTestWorld world;
  std::vector<std::pair<std::string, int>> steps;
  int frame = 0;
  int mainBuiltAtFrame = -1;
};

TEST_F(Boot, BootstrapAndHubStepsRunInTheirOrderAndTheMainSceneFollowsWithinAFewFrames) {
  Start();
  ASSERT_TRUE(RunUntilMainSceneLoaded(30));
  const std::vector<std::string> bootstrap{
      "IPLocation.Start",                   // 3
      "AppTrackingManager.Initialize",      // 4
      "AnalyticManager.Initialize",         // 5, in its order
      "FirebaseManager.Initialize",         // the analytics start the backend's check
      "AnalyticManager.EnableAnalytics",
      "CrashReportManager.Initialize",
      "FirebaseAuthManager.Initialize",
      "FirestoreManager.Initialize",
      "NotificationManager.Initialize",
      "FCMManager.Initialize",
      "PixelWebView.Initialize",            // 6
      "AppTrackingManager.RegisterAppAttribution",  // 7
      "AdvertyInitializer.Initialize",      // 9, one frame later
      "Ostravane.Initialize",
      "InGameAnalyticsProvider.Initialize",  // hub 1
      "ConversionValuesManager.Initialize",  // hub 4
      "RatingSystem.Create",                 // hub 5
      "AdManager.Initialize",                // hub 6
      "SessionCounter.DayCountCalculation",  // hub 7
      "DeepLinkManager.Create",              // hub 8
      "Ostravane.InitializeRemoteConfig",
      "FirebaseManager.Initialize",
      "FirebaseRCManager.Initialize",
  };
  const auto names = StepNames();
  // Stops the test when too few steps were noted, since the range built next would otherwise run
  // past the end of the names. Only the opening stretch is compared; later steps may come in any
  // order unless checked below.
  ASSERT_GE(names.size(), bootstrap.size());
  EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + static_cast<long>(bootstrap.size())), bootstrap);
  EXPECT_EQ(FrameOf("PixelWebView.Initialize"), 0) << "the bootstrapper's steps run as the boot scene is built";
  EXPECT_EQ(FrameOf("AdvertyInitializer.Initialize"), 1) << "the permission routine takes one frame";
  EXPECT_LT(FrameOf("Ostravane.Initialize"), FrameOf("SessionCounter.Start")) << "the first session waits for Initialize";
  EXPECT_NE(FrameOf("RCManager.Initialize"), -1);
  EXPECT_EQ(names.back(), "OstravaneInitializer.MainSceneLoaded");
  // The main scene's builder notes the frame it ran in. If it was built in frame 5, the
  // announcement has to be noted in frame 6.
  EXPECT_EQ(FrameOf("OstravaneInitializer.MainSceneLoaded"), mainBuiltAtFrame + 1)
      << "announced on the main scene's first frame";
  EXPECT_LE(FrameOf("OstravaneInitializer.MainSceneLoaded"), 8) << "a few frames, not the grace delay";
  EXPECT_TRUE(Ostravane::Initialized());
  EXPECT_TRUE(Ostravane::Started());
  EXPECT_TRUE(FirebaseAuthManager::IsInited());
  EXPECT_TRUE(FirebaseAuthManager::User().UserId.empty()) << "nothing signs in";
  EXPECT_NE(W().FindObject("Ostravane"), nullptr) << "the hub's object is named";
  EXPECT_NE(W().FindObject("GameRoot"), nullptr);
  EXPECT_NE(Ostravane::Instance(), nullptr) << "the hub survived the scene load";
  EXPECT_EQ(W().FindObject("StartTracker"), nullptr) << "the tracker is gone once it has announced";
}

TEST_F(Boot, ASessionChangeDuringTheFirstStartIsIgnoredAndALaterOneFetchesRemoteConfig) {
  Start();
  ASSERT_TRUE(RunUntilMainSceneLoaded(30));
  // Some extra frames give a wrongly started fetch time to show up before the count is expected to
  // be zero.
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_EQ(SessionCounter::SessionCount(), 1);
  EXPECT_EQ(InGameFetches(), 0) << "the start-up fetch only";
  // Raises the session change directly. The fetch is expected with no frame run in between, so the
  // hub must react within the call.
  SessionCounter::Start();
  EXPECT_EQ(InGameFetches(), 1);
}

TEST_F(Boot, APauseOfAMinuteStartsASessionThatFetchesAndPausesAreForwarded) {
  Start();
  ASSERT_TRUE(RunUntilMainSceneLoaded(30));
  std::vector<bool> forwarded;
  Ostravane::ApplicationPauseStatusChanged.Subscribe([&](bool paused) { forwarded.push_back(paused); });
  // One pause on either side of a minute: the first must leave the session count at 1, the second
  // must take it to 2. Frames keep running during the pause because the clock advances through
  // them.
  for (double away : {10.0, 61.0}) {
    W().BroadcastPause(true);
    const double until = W().TimeData().realtime + away;
    while (W().TimeData().realtime < until) Frame();
    W().BroadcastPause(false);
  }
  EXPECT_EQ(forwarded, (std::vector<bool>{true, false, true, false}));
  EXPECT_EQ(SessionCounter::SessionCount(), 2) << "only the minute-long pause is a new session";
  EXPECT_EQ(InGameFetches(), 1);
}

TEST_F(Boot, TheBuildNumberIsMinusOneWithoutEditorRetrievedData) {
  Start();
  ASSERT_TRUE(RunUntilMainSceneLoaded(30));
  EXPECT_EQ(Ostravane::Instance()->EditorRetrievedDataAsset().BuildNumber(), -1);

  world.Relaunch();
  // The noted steps and the frame number belong to the fixture, not the world, so a test that
  // launches twice has to reset them itself.
  steps.clear();
  frame = 0;
  Start({{"serviceLayer", {{"buildNumber", 317}}}});
  ASSERT_TRUE(RunUntilMainSceneLoaded(30));
  EXPECT_EQ(Ostravane::Instance()->EditorRetrievedDataAsset().BuildNumber(), 317);
}

TEST_F(Boot, WhenTheBackendFailsToStartRemoteConfigStillStartsAndTheMainSceneLoads) {
  Start({{"analyticsBackend", {{"initializeSucceeds", false}}}});
  ASSERT_TRUE(RunUntilMainSceneLoaded(200));
  EXPECT_NE(FrameOf("RCManager.Initialize"), -1) << "the bridge said it was ready, though not initialised";
  // The loop above allows 200 frames, so the frame limit alone would not tell a quick end from a
  // slow one. The elapsed time does.
  EXPECT_LT(W().TimeData().unscaledTime, 1.0) << "the failed fetches end start-up, not the grace delay";
  EXPECT_FALSE(Sdk::Adapters::Current().firebase.Value("anything").has_value());
}

TEST_F(Boot, ASceneOfAnotherNameLeavesTheSceneLoadedSubscriptionInPlace) {
  Start();
  bool otherSeen = false;
  // Heard after the bootstrapper's handler, which has just subscribed to scene loads.
  RCManager::FetchingCompleted.Subscribe([&](bool) {
    // Raised by hand with no scene behind it. If the bootstrapper dropped its subscription on any
    // name, the real main scene's load would go unheard and the wait below would run out of
    // frames.
    W().SceneLoaded.Raise("Shop");
    otherSeen = true;
  });
  ASSERT_TRUE(RunUntilMainSceneLoaded(30));
  EXPECT_TRUE(otherSeen);
  EXPECT_EQ(StepNames().back(), "OstravaneInitializer.MainSceneLoaded");
}

TEST_F(Boot, ASecondHubDestroysItsOwnObjectAndTheFirstStays) {
  Start();
  // Lets the first hub come up before the second is added, so it is clear which of them holds the
  // instance.
  Frame();
  Ostravane* first = Ostravane::Instance();
  ASSERT_NE(first, nullptr);
  auto& second = W().CreateObject("AnotherHub");
  second.AddComponent<Ostravane>();
  // A handle can still be asked whether its object exists after the destruction, when the plain
  // reference would dangle.
  Engine::Handle<Engine::SceneObject> secondObject(&second);
  Frame();
  EXPECT_FALSE(secondObject.Exists());
  EXPECT_EQ(Ostravane::Instance(), first);
}

TEST_F(Boot, ADestroyAfterMainSceneLoadObjectGoesAtTheEndOfTheFrameItFirstRunsAfterTheAnnouncement) {
  Start();
  auto* services = W().FindObject("Services");
  ASSERT_NE(services, nullptr);
  auto& doomed = W().CreateObject("BootOnly", &services->GetTransform());
  doomed.AddComponent<DestroyAfterMainSceneLoad>();
  Engine::Handle<Engine::SceneObject> handle(&doomed);
  ASSERT_TRUE(RunUntilMainSceneLoaded(30));
  EXPECT_TRUE(handle.Exists()) << "the announcement frame only enables it";
  EXPECT_TRUE(doomed.GetComponent<DestroyAfterMainSceneLoad>()->Enabled());
  // It runs its first frame on the next one and goes at that frame's end, not before.
  bool aliveAtAfterFrame = false;
  // Looks at the object from inside the frame, in the after-frame call, and writes to a local of
  // the test. Seeing it alive there and gone once Frame returns places the destruction between
  // those two points.
  struct Watcher : Engine::Component {
    Engine::Handle<Engine::SceneObject> watched;
    bool* alive = nullptr;
    void OnAfterFrame() override { *alive = watched.Exists(); }
  };
  auto& watcher = W().CreateObject("Watcher").AddComponent<Watcher>();
  watcher.watched = handle;
  watcher.alive = &aliveAtAfterFrame;
  Frame();
  EXPECT_TRUE(aliveAtAfterFrame);
  EXPECT_FALSE(handle.Exists());
}

TEST_F(Boot, LateSubscribersAreCalledAtOnceExactlyOnceAndNotKept) {
  Start();
  ASSERT_TRUE(RunUntilMainSceneLoaded(30));
  // The tracker must have run a frame, so that its Started event is already past and a new
  // subscriber counts as late.
  auto& tracker = W().CreateObject("Tracker").AddComponent<BehaviourStartTracker>();
  Frame();
  ASSERT_TRUE(tracker.IsStarted());

  // Wraps three events in plain functions so that one loop can put them through the same checks.
  struct Case {
    const char* name;
    std::function<Engine::SubscriptionId(std::function<void()>)> subscribe;
    std::function<std::size_t()> kept;
  };
  const Case cases[] = {
      {"MainSceneLoaded", [](auto h) { return OstravaneInitializer::MainSceneLoaded.Subscribe(h); },
       [] { return OstravaneInitializer::MainSceneLoaded.SubscriberCount(); }},
      {"Started", [&](auto h) { return tracker.Started.Subscribe(h); }, [&] { return tracker.Started.SubscriberCount(); }},
      {"NotificationManager.Initialized", [](auto h) { return NotificationManager::Initialized.Subscribe(h); },
       [] { return NotificationManager::Initialized.SubscriberCount(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The count is compared with its own earlier value, not with zero, because start-up code may
    // hold subscriptions of its own.
    const std::size_t before = c.kept();
    int calls = 0;
    EXPECT_EQ(c.subscribe([&] { ++calls; }), Engine::NO_SUBSCRIPTION);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(c.kept(), before);
  }
}

TEST_F(Boot, ConsentAfterTheAdSdkSetsWhetherDataMayBeCollected) {
  const struct {
    bool region;
    const char* answer;
    Consent::Status before;
    bool canCollect;
  } cases[] = {
      {false, "deny", Consent::Status::Denied, true},  // outside the region: no consent, no dialog
      {true, "accept", Consent::Status::Unknown, true},
      {true, "deny", Consent::Status::Unknown, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.region ? "region " : "no region ") + c.answer);
    world.Relaunch();
    // Clears the answer kept by the case before. Without this the acceptance in the second row
    // would carry over, the third would not be asked, and its refusal would never be given.
    world.Store().DeleteAll();
    steps.clear();
    frame = 0;
    Start({{"mediation", {{"consentRegion", c.region}, {"consentAnswer", c.answer}}}});
    ASSERT_TRUE(RunUntilMainSceneLoaded(30));
    ASSERT_TRUE(Testing::RunUntil(W(), [] { return Ostravane::AdManager().IsMediationSdkInitialized(); }, 60));
    ASSERT_TRUE(Testing::RunUntil(W(), [this] { return FrameOf("AnalyticManager.SetConsentStatus") != -1; }, 60))
        << "the dialog's answer arrives on a later frame";
    EXPECT_EQ(Ostravane::Instance()->ConsentStatusBeforeAsking(), c.before);
    EXPECT_EQ(Ostravane::AnalyticManager().CanCollect(), c.canCollect);
    EXPECT_EQ(Ostravane::AppTrackingManager().CanCollect(), c.canCollect);
    // Compares positions in the list, since both steps may carry the same frame number. If app
    // tracking was never told, its position is the end of the list and the check fails as well.
    const auto names = StepNames();
    EXPECT_LT(std::find(names.begin(), names.end(), "AppTrackingManager.TrackUCS") - names.begin(),
              std::find(names.begin(), names.end(), "AnalyticManager.SetConsentStatus") - names.begin())
        << "app tracking hears the decision first";
  }
}

TEST_F(Boot, AGivenConsentIsNotAskedAgainAndEveryChangeOfTheAnswerIsPassedOnAtOnce) {
  const struct {
    const char* name;
    int stored;        // the answer kept from an earlier launch
    int askedAtStart;  // dialogs the launch shows (the user accepts)
  } cases[] = {
      {"given before", 1, 0},
      {"refused before", 2, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    world.Relaunch();
    world.Store().DeleteAll();
    // Written after the store is emptied and before Start, so the launch finds it as an answer
    // from an earlier run. In these rows 1 is a consent given and 2 a refusal.
    world.Store().SetInt(Sdk::Mediation::RecordingMediation::CONSENT_KEY, c.stored);
    steps.clear();
    Start({{"mediation", {{"consentRegion", true}}}});
    int shown = 0, answer = 1;
    // Stands in for the dialog and answers within the call. It holds the answer by reference, so
    // changing that variable later changes what the next dialog returns.
    Sdk::Adapters::Current().mediation.SetConsentPresenter([&](std::function<void(int)> answered) {
      ++shown;
      answered(answer);
    });
    ASSERT_TRUE(RunUntilMainSceneLoaded(30));
    ASSERT_TRUE(Testing::RunUntil(W(), [this] { return FrameOf("AnalyticManager.SetConsentStatus") != -1; }, 120));
    // Leaves time for a dialog that should not come, so that the count of 0 or 1 is final.
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_EQ(shown, c.askedAtStart);
    EXPECT_TRUE(Ostravane::AnalyticManager().CanCollect());

    // Later in the session the player answers a dialog again: each change reaches app tracking,
    // then analytics, on the frame it is given.
    for (const int next : {2, 1}) {
      SCOPED_TRACE(next == 2 ? "refused in the session" : "given again");
      answer = next;
      // Empties the list so that the comparison below covers this one answer. Being an exact
      // match, it also fails if either service is told twice during the two frames.
      steps.clear();
      static_cast<GDPRManager&>(Ostravane::GDPRManager()).ShowConsentDialog();
      Frame();
      Frame();
      EXPECT_EQ(Ostravane::AppTrackingManager().CanCollect(), next == 1);
      EXPECT_EQ(Ostravane::AnalyticManager().CanCollect(), next == 1);
      EXPECT_EQ(StepNames(), (std::vector<std::string>{"AppTrackingManager.TrackUCS", "AnalyticManager.SetConsentStatus"}));
    }
  }
}

TEST_F(Boot, HubRoutinesWaitForTheirConditionOrForRealTimeWhateverTheTimeScale) {
  Start();
  Frame();
  bool ready = false;
  int afterCondition = 0, afterSeconds = 0;
  Ostravane::DoAfterCondition([&] { return ready; }, [&] { ++afterCondition; });
  Ostravane::DoAfterSecondsRealtime(0.5f, [&] { ++afterSeconds; });
  // Stops scaled time, so a delay that counted it would never end.
  W().TimeData().timeScale = 0;
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_EQ(afterCondition, 0);
  ready = true;
  // The condition stays true for all these frames, yet the action is expected once: the routine
  // must finish after running it.
  for (int i = 0; i < 25; ++i) Frame();
  EXPECT_EQ(afterCondition, 1);
  EXPECT_EQ(afterSeconds, 1) << "real time runs on with the game stopped";
}

TEST_F(Boot, TheCountryFoundAtStartUpIsSentOnceAsCountryObtained) {
  Testing::LocalHttpServer lookup(R"({"status": "success", "countryCode": "DE"})");
  const auto records = std::filesystem::temp_directory_path() / ("kf-boot-country-" + std::to_string(::getpid()));
  std::filesystem::remove_all(records);
  // The second service's row reads "countryCode"; the first, closed, fails at once.
  Start({{"ipLookup",
          {{"services", {"http://127.0.0.1:1/closed", "http://127.0.0.1:" + std::to_string(lookup.Port()) + "/json"}}}}},
        records);
  ASSERT_TRUE(RunUntilMainSceneLoaded(30));
  std::vector<std::string> countries;
  // Has the adapters write out what they still hold before the record is read.
  Sdk::Adapters::Current().FlushAll();
  for (auto& line : Sdk::Records::ReadRecord(records, "firebase"))
    if (line["call"] == "log_event" && line["name"] == "CountryObtained") {
      EXPECT_EQ(line["params"].size(), 1u) << "sent without the progress parameters: " << line.dump();
      // A recorded parameter is itself a list, with the name at index 0 and the value at index 2.
      EXPECT_EQ(line["params"][0][0], "CountryCode");
      countries.push_back(line["params"][0][2]);
    }
  // Comparing the whole list checks both the code and that it was sent a single time.
  EXPECT_EQ(countries, std::vector<std::string>{"DE"});
  std::filesystem::remove_all(records);
}

}  // namespace
}  // namespace Tarnwick::Ostravane::Production
