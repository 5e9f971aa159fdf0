// Consent before and after the mediation SDK starts, and the games service's sign-in, reports
// and their persistence over a pause and a relaunch.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/core/World.h"
#include "sdk/adapters/Adapters.h"
#include "services/platform/GDPRManager.h"
#include "services/platform/SocialPlatformManager.h"
#include "support/FrameLoop.h"
#include "support/GameTestWorld.h"

namespace Tarnwick::Ostravane::Production {
namespace {

// Runs the consent and games services against the configured adapters, frame by frame. Launch
// comes first in most tests: it relaunches the world and then configures the adapters with a
// test's own settings. Answers from the adapters arrive some frames later, so tests either wait
// for a callback or run a fixed number of frames. The preference store outlives a relaunch, which
// is what the sign-in test relies on and why tests with several cases clear it.
class Services : public ::testing::Test {
 protected:
  void Launch(const nlohmann::json& overrides = nlohmann::json::object()) {
    // The relaunch comes before Configure, which has to be given the world that the test will go
    // on to run.
    world.Relaunch();
    auto loaded = Sdk::Settings::LoadServicesSettings(std::nullopt);
    loaded.settings.merge_patch(overrides);
    Sdk::Adapters::Configure(world.World(), std::nullopt,
                             std::make_shared<Sdk::Settings::ServicesSettings>(loaded.settings));
  }
  void StartMediation() {
    bool up = false;
    // Initialize answers through its callback, so frames must run before the SDK counts as
    // started.
    Sdk::Adapters::Current().mediation.Initialize("key", {}, [&](const auto&) { up = true; });
    ASSERT_TRUE(Testing::RunUntil(world.World(), [&] { return up; }, 60));
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.World().RunFrame();
  }
  Game::Testing::GameTestWorld world;
};

TEST_F(Services, ConsentReadBeforeTheAdSdkStartsIsNoConsentAndNoDialog) {
  Launch({{"mediation", {{"consentRegion", true}}}});
  // The region and a given answer are both in place, so only the SDK not having started can make
  // the two answers below false.
  Sdk::Adapters::Current().mediation.SetConsentAnswer(1);
  GDPRManager gdpr;
  EXPECT_FALSE(gdpr.CanCollectPersonalInfo());
  EXPECT_FALSE(gdpr.ShouldShowConsentDialog());
  StartMediation();
  // The same manager object now answers differently, so it looks at the SDK on each question and
  // keeps no early result.
  EXPECT_TRUE(gdpr.CanCollectPersonalInfo());
  EXPECT_TRUE(gdpr.ShouldShowConsentDialog());
}

TEST_F(Services, HandleConsentEndsWithTheStatusTheRegionAndTheAnswerGive) {
  // In the last row the dialog would deny, yet the result is Consented. That can only come from
  // the stored answer, so it proves that no dialog decided.
  const struct {
    bool region;
    const char* answer;
    int stored;
    Consent::Status status;
  } cases[] = {
      {false, "deny", 0, Consent::Status::Unknown},   // outside the region nothing is asked
      {true, "deny", 0, Consent::Status::Denied},     // dismissed without consenting
      {true, "accept", 0, Consent::Status::Consented},
      {true, "deny", 1, Consent::Status::Consented},  // given before: no dialog
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.region ? "region " : "") + c.answer + " " + std::to_string(c.stored));
    // Without this, an answer kept from one case could decide the next.
    world.Store().DeleteAll();
    Launch({{"mediation", {{"consentRegion", c.region}, {"consentAnswer", c.answer}}}});
    // Set after Launch, which configures the adapters anew, and before the SDK starts.
    if (c.stored) Sdk::Adapters::Current().mediation.SetConsentAnswer(c.stored);
    StartMediation();
    GDPRManager gdpr;
    // Empty means no answer yet. A plain status could not tell that from Unknown, which is the
    // real answer in the first case.
    std::optional<Consent::Status> status;
    gdpr.HandleConsent([&](Consent::Status s) { status = s; });
    // The dialog stays up for the adapter's consentDialogSeconds before it answers.
    ASSERT_TRUE(Testing::RunUntil(world.World(), [&] { return status.has_value(); }, 120));
    EXPECT_EQ(*status, c.status);
    EXPECT_EQ(gdpr.GetCurrentConsentStatus(), c.status);
  }
}

TEST_F(Services, NothingIsReportedWhileSignedOutAndReportsAnswerOnceSignedIn) {
  Launch({{"games", {{"signInSucceeds", true}}}});
  SocialPlatformManager social;
  int scores = 0;
  bool lastSent = false;
  const auto id = social.SubscribeReportScoreCalback([&](long, const std::string&, bool sent) {
    ++scores;
    lastSent = sent;
  });
  social.ReportScore(10, "board");
  social.ReportProgress("ach", 50);
  // As many frames as the waits below allow, so a callback that was coming would have had the time
  // to arrive.
  Frames(60);
  EXPECT_EQ(scores, 0) << "signed out: nothing sent, no callback";

  bool authenticated = false;
  social.Authenticate([&](bool ok) { authenticated = ok; });
  ASSERT_TRUE(Testing::RunUntil(world.World(), [&] { return authenticated; }, 60));
  social.ReportScore(10, "board");
  ASSERT_TRUE(Testing::RunUntil(world.World(), [&] { return scores == 1; }, 60));
  EXPECT_TRUE(lastSent);
  // The handler refers to local variables of this test, so it is removed before they go.
  social.UnsubscribeReportScoreCalback(id);
}

TEST_F(Services, AShowScreenSignsInFirstAndShowsOnlyWhenThatSucceeds) {
  for (const bool succeeds : {true, false}) {
    SCOPED_TRACE(succeeds ? "sign-in succeeds" : "sign-in fails");
    const auto dir = std::filesystem::temp_directory_path() / ("kf-social-show-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    world.Relaunch();
    auto loaded = Sdk::Settings::LoadServicesSettings(std::nullopt);
    loaded.settings.merge_patch({{"games", {{"signInSucceeds", succeeds}}}});
    // Launch is not used here because it passes no record folder, and this test reads the games
    // record.
    Sdk::Adapters::Configure(world.World(), dir, std::make_shared<Sdk::Settings::ServicesSettings>(loaded.settings));
    SocialPlatformManager social;
    // Both screens are asked for before any frame runs, so two "authenticate" lines come ahead of
    // the first answer.
    social.ShowLeaderboards();
    social.ShowAchievements();
    Frames(60);
    // Lines may still be held in memory, so they are flushed before the file is opened.
    Sdk::Adapters::Current().FlushAll();
    std::vector<std::string> calls;
    std::ifstream in(dir / "services" / "games.jsonl");
    for (std::string line; std::getline(in, line);) calls.push_back(nlohmann::json::parse(line)["call"]);
    // A failed sign-in still records "authenticated", so that line marks the answer and not its
    // success. Only the show lines differ between the two lists.
    const std::vector<std::string> shown{"run_started", "authenticate", "authenticate", "authenticated",
                                         "show_leaderboards", "authenticated", "show_achievements"};
    const std::vector<std::string> notShown{"run_started", "authenticate", "authenticate", "authenticated",
                                            "authenticated"};
    EXPECT_EQ(calls, succeeds ? shown : notShown);
    std::filesystem::remove_all(dir);
  }
}

TEST_F(Services, ASignInKeptAtAPauseIsRestoredOnTheNextLaunchAndAFailedOneIsNot) {
  for (const bool succeeds : {true, false}) {
    SCOPED_TRACE(succeeds ? "sign-in succeeds" : "sign-in fails");
    world.Store().DeleteAll();
    Launch({{"games", {{"signInSucceeds", succeeds}}}});
    {
      SocialPlatformManager social;
      // A null callback is accepted here; the outcome is seen only through what the pause keeps.
      social.Authenticate(nullptr);
      Frames(60);
      social.OnApplicationPause(true);
    }
    // Sign-in would succeed in this launch in both cases, so staying signed out after a failure is
    // due to what was kept at the pause.
    Launch({{"games", {{"signInSucceeds", true}}}});
    SocialPlatformManager next;
    // The kept state is known as soon as the manager is constructed; Initialize and some frames
    // are needed before it is authenticated again.
    EXPECT_EQ(next.IsLoggedin(), succeeds);
    next.Initialize(false);
    Frames(60);
    EXPECT_EQ(next.IsAuthenticated(), succeeds) << "signed in again at start-up only when it was at the pause";
  }
}

}  // namespace
}  // namespace Tarnwick::Ostravane::Production
