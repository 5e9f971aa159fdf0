// The recording adapters behave as the SDKs do toward the service layer: answers on later
// frames after the latencies of the settings, fills and failures drawn from their own streams,
// state kept across a relaunch, credentials only as fingerprints, and every call recorded.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "sdk/adapters/Adapters.h"
#include "sdk/records/RecordReader.h"
#include "support/FrameLoop.h"
#include "support/GameTestWorld.h"
#include "support/LocalHttpServer.h"

namespace Sdk {
namespace {

namespace fs = std::filesystem;

// Runs the configured adapters through simulated frames and checks what callbacks hear and which
// lines land in a folder of the test's own. A test calls Configure first, which ties the adapters
// to the fixture's world and folder, and then runs frames until its answers have come. Records are
// flushed before they are read, since lines may still be pending. The folder survives a relaunch
// of the world, which is how kept state is tested; after a relaunch the adapters are configured
// again before use.
class AdaptersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test name and process id keep tests that run side by side in separate processes out of
    // each other's records.
    dir = fs::temp_directory_path() /
          ("kf-adapters-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
           std::to_string(::getpid()));
    // Clears what a crashed run with the same process id may have left. The folder is not created
    // here, so a test that puts a file in it must create it first.
    fs::remove_all(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  // Adapters with the built-in settings and `overrides` merged over them.
  Adapters& Configure(const nlohmann::json& overrides = nlohmann::json::object()) {
    auto loaded = Settings::LoadServicesSettings(std::nullopt);
    EXPECT_TRUE(loaded.Ok()) << loaded.error;
    // A merge patch goes down into objects and replaces only the keys it names, so {"mediation":
    // {"interstitial": {"fill": 0}}} keeps the other interstitial values. A null in the overrides
    // would delete its key.
    loaded.settings.merge_patch(overrides);
    return Adapters::Configure(world.World(), dir, std::make_shared<Settings::ServicesSettings>(loaded.settings));
  }
  std::vector<nlohmann::ordered_json> Record(const std::string& service) {
    Adapters::Current().FlushAll();
    return Records::ReadRecord(dir, service);
  }
  Game::Testing::GameTestWorld world;
  fs::path dir;
};

TEST(AdaptersOfTheWorld, EachWorldReachesItsOwnAndANewWorldStartsWithFreshOnes) {
  auto settings = std::make_shared<Settings::ServicesSettings>(nlohmann::json::object());
  {
    Engine::World world;
    Adapters& configured = Adapters::Configure(world, std::nullopt, settings);
    EXPECT_EQ(&Adapters::Current(), &configured);
    EXPECT_EQ(&Adapters::Current().Settings(), settings.get());
  }
  Engine::World next;
  EXPECT_NE(&Adapters::Current().Settings(), settings.get()) << "the last world's adapters outlived it";
  EXPECT_EQ(&Adapters::Current(), &Adapters::Current());
}

// Fills of 0.0 and 1.0 leave nothing to chance, so the exact order of callbacks can be compared.
TEST_F(AdaptersTest, MediationFillsOrNotAsTheSettingsSayAndAShownAdClosesAfterItsLength) {
  auto& sdk = Configure({{"mediation",
                          {{"interstitial", {{"fill", 0.0}}},
                           {"rewarded", {{"fill", 1.0}, {"loadLatencySeconds", 0.5}, {"showSeconds", 2.0}}}}}});
  std::vector<std::string> heard;
  sdk.mediation.SetListener([&](const Mediation::AdCallback& c) { heard.push_back(c.callback + ":" + FormatName(c.format)); });
  sdk.mediation.Load(Mediation::AdFormat::Interstitial, "i1");
  sdk.mediation.Load(Mediation::AdFormat::Rewarded, "r1");
  // One frame is 1/60 of a simulated second, well short of the 0.5 second latency.
  world.World().RunFrame();
  EXPECT_TRUE(heard.empty()) << "both answers wait for the load latency";
  ASSERT_TRUE(Testing::RunUntil(world.World(), [&] { return sdk.mediation.IsReady(Mediation::AdFormat::Rewarded, "r1"); }, 60));
  // The small slack absorbs rounding from adding up many frame times.
  EXPECT_GE(world.World().TimeData().unscaledTime, 0.5 - 1e-9);
  EXPECT_EQ(heard, (std::vector<std::string>{"load_failed:interstitial", "loaded:rewarded"}));
  EXPECT_FALSE(sdk.mediation.IsReady(Mediation::AdFormat::Interstitial, "i1"));

  heard.clear();
  sdk.mediation.Show(Mediation::AdFormat::Rewarded, "r1", "Shop");
  const double shownAt = world.World().TimeData().unscaledTime;
  // Waits for four callbacks because the fourth, hidden, is the one that marks the end of the ad.
  ASSERT_TRUE(Testing::RunUntil(world.World(), [&] { return heard.size() >= 4; }, 300));
  EXPECT_EQ(heard, (std::vector<std::string>{"displayed:rewarded", "revenue_paid:rewarded", "reward_received:rewarded",
                                             "hidden:rewarded"}));
  // An ad can only close on a frame, so the 2.0 seconds may be off by one frame, plus rounding.
  EXPECT_NEAR(world.World().TimeData().unscaledTime - shownAt, 2.0, 1.0 / 60 + 1e-9);
  EXPECT_FALSE(sdk.mediation.IsReady(Mediation::AdFormat::Rewarded, "r1")) << "a shown ad is used up";

  const auto lines = Record("mediation");
  const auto show = std::find_if(lines.begin(), lines.end(), [](const auto& l) { return l["call"] == "show"; });
  ASSERT_NE(show, lines.end());
  EXPECT_EQ((*show)["placement"], "Shop");
}

TEST_F(AdaptersTest, WhatTheServicesDrawLeavesTheGamesStreamAlone) {
  // This draw is taken before the relaunch and serves as the reference. The relaunch starts the
  // stream over from the same seed, so the next draw must be the same float, bit for bit.
  const float expected = Engine::Random::Value();  // a world of the same seed without services
  world.Relaunch();
  auto& sdk = Configure({{"mediation", {{"interstitial", {{"fill", 0.5}}}}}});
  // A fill of 0.5 makes each load a real draw. If one of the five came from the game's stream, the
  // value below would be a later one.
  for (int i = 0; i < 5; ++i) sdk.mediation.Load(Mediation::AdFormat::Interstitial, "i1");
  EXPECT_EQ(Engine::Random::Value(), expected);
}

TEST_F(AdaptersTest, TheBackendInitialisesOrFailsAsTheSettingsSayAndKeysAreOnlyFingerprints) {
  for (bool succeeds : {true, false}) {
    SCOPED_TRACE(succeeds);
    world.Relaunch();
    // Zero latency still means a later frame: the status must be empty right after the call and
    // set after one RunFrame.
    auto& sdk = Configure({{"analyticsBackend", {{"initializeSucceeds", succeeds}, {"latencySeconds", 0.0}}}});
    std::optional<Firebase::DependencyStatus> status;
    sdk.firebase.CheckAndFixDependencies([&](Firebase::DependencyStatus s) { status = s; });
    EXPECT_FALSE(status) << "answers on a later frame";
    world.World().RunFrame();
    ASSERT_TRUE(status);
    EXPECT_EQ(*status == Firebase::DependencyStatus::Available, succeeds);
  }
  auto& sdk = Adapters::Current();
  sdk.gameAnalytics.Initialize("the-game-key-1234", "the-secret-key-5678");
  sdk.attribution.Start("the-app-token-9999", "sandbox", nullptr);
  for (const char* service : {"gameanalytics", "attribution"}) {
    Adapters::Current().FlushAll();
    std::stringstream text;
    // The file is searched as raw text, so a key would be found in whatever field it was written
    // to.
    text << std::ifstream(Records::RecordFile(dir, service)).rdbuf();
    // These are the keys without their trailing digits, so a key recorded cut short after this
    // part is caught as well.
    for (const char* secret : {"the-game-key", "the-secret-key", "the-app-token"})
      EXPECT_EQ(text.str().find(secret), std::string::npos) << service;
  }
  // Equal keys must give equal fingerprints, or records could not be compared, and a change of one
  // character must show.
  EXPECT_EQ(Fingerprint("the-game-key-1234"), Fingerprint("the-game-key-1234"));
  EXPECT_NE(Fingerprint("the-game-key-1234"), Fingerprint("the-game-key-1235"));
}

TEST_F(AdaptersTest, RemoteValuesFromAFileStayActivatedAcrossARelaunch) {
  fs::create_directories(dir);
  const auto values = dir / "rc.json";
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // fetch reads it.
  std::ofstream(values) << R"({"InterstitialGap": 45, "BannerOn": false})";
  auto& sdk = Configure({{"remoteConfig", {{"source", values.string()}}}});
  bool fetched = false, activated = false;
  sdk.firebase.Fetch([&](bool ok) {
    fetched = ok;
    // Fetching and activating are separate steps. The second is asked for inside the answer to the
    // first, so waiting for `activated` covers both.
    sdk.firebase.Activate([&](bool changed) { activated = changed; });
  });
  ASSERT_TRUE(Testing::RunUntil(world.World(), [&] { return activated; }, 10));
  EXPECT_TRUE(fetched);
  EXPECT_EQ(sdk.firebase.Value("InterstitialGap"), nlohmann::json(45));

  world.Relaunch();
  // The source now names a file that does not exist, so 45 can only come from what the first
  // launch stored.
  auto& again = Configure({{"remoteConfig", {{"source", (dir / "absent.json").string()}}}});
  EXPECT_EQ(again.firebase.Value("InterstitialGap"), nlohmann::json(45)) << "kept in the store";
  // `ok` starts as true so that the false checked below must have come from the callback.
  bool answered = false, ok = true;
  again.firebase.Fetch([&](bool f) { answered = true, ok = f; });
  ASSERT_TRUE(Testing::RunUntil(world.World(), [&] { return answered; }, 10));
  EXPECT_FALSE(ok) << "an unreadable source is a failed fetch";
  EXPECT_EQ(again.firebase.Value("BannerOn"), nlohmann::json(false)) << "a failed fetch changes nothing";
}

TEST_F(AdaptersTest, AnHttpAnswerArrivesInTheNextFastFrameAndIsRecordedWithoutItsQueryOrBody) {
  Testing::LocalHttpServer server(R"({"countryCode": "DE"})");
  auto& sdk = Configure();
  std::optional<Http::HttpResponse> response;
  const std::string url = "http://127.0.0.1:" + std::to_string(server.Port()) + "/json?key=secret123";
  sdk.http.Get(url, 5.0, [&](const Http::HttpResponse& r) { response = r; });
  // A single frame is enough although the request takes real time, because a fast frame waits for
  // outside work in flight.
  world.World().RunFrame();
  ASSERT_TRUE(response) << "the frame waited for the request";
  EXPECT_EQ(response->status, 200);
  EXPECT_EQ(response->body, R"({"countryCode": "DE"})");
  const auto lines = Record("http");
  // The first line opens the run, so the request is the line at index 1.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1]["url"], "http://127.0.0.1:" + std::to_string(server.Port()) + "/json");
  EXPECT_EQ(lines[1]["status"], 200);
  EXPECT_TRUE(lines[1]["error"].is_null());
  // Relies on the local server taking at least 50 ms of real time over its answer.
  EXPECT_GE(lines[1]["ms"].get<int>(), 50);
}

}  // namespace
}  // namespace Sdk
