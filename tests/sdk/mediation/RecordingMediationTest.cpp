// The mediation adapter's consent dialog and its covering ads, as the service layer sees them.
#include "sdk/mediation/RecordingMediation.h"

#include <filesystem>
#include <unistd.h>

#include <gtest/gtest.h>

#include "sdk/adapters/Adapters.h"
#include "sdk/records/RecordReader.h"
#include "support/FrameLoop.h"
#include "support/GameTestWorld.h"

namespace Sdk::Mediation {
namespace {

// Drives the mediation adapter of a fully configured adapter set through its consent dialog and
// its fullscreen ads. A test calls Configure once, before anything else, and keeps the returned
// reference; requests are then answered as frames run. Calls counts the lines of one kind in the
// adapter's record, which shows how often something really happened as opposed to how many
// callbacks were answered.
class MediationAdapter : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("kf-mediation-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
           std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  RecordingMediation& Configure(const nlohmann::json& overrides) {
    auto loaded = Settings::LoadServicesSettings(std::nullopt);
    EXPECT_TRUE(loaded.Ok()) << loaded.error;
    loaded.settings.merge_patch(overrides);
    return Adapters::Configure(world.World(), dir, std::make_shared<Settings::ServicesSettings>(loaded.settings)).mediation;
  }
  int Calls(const std::string& call) {
    // Lines wait in memory until a flush, so without this the count could come out too low.
    Adapters::Current().FlushAll();
    int n = 0;
    // The comparison gives 0 or 1, which is added to the count.
    for (const auto& line : Records::ReadRecord(dir, "mediation")) n += line["call"] == call;
    return n;
  }
  Game::Testing::GameTestWorld world;
  std::filesystem::path dir;
};

TEST_F(MediationAdapter, TheConsentDialogIsShownOnceForEveryoneWhoAsksAndAnsweredAsTheSettingsSay) {
  auto& sdk = Configure({{"mediation", {{"consentRegion", true}, {"consentAnswer", "refuse"}}}});
  EXPECT_FALSE(sdk.IsConsentRegion()) << "unknown before the SDK started";
  sdk.Initialize("key", {"u"}, {});
  ASSERT_TRUE(Testing::RunUntil(world.World(), [&] { return sdk.IsInitialized(); }, 60));
  EXPECT_TRUE(sdk.IsConsentRegion());

  std::vector<int> answers;
  sdk.ShowConsentDialog([&](int a) { answers.push_back(a); });
  // Adding 10 marks the second caller's answer, so the list shows both who was answered and in
  // which order: a refusal is 2, giving 2 and then 12.
  sdk.ShowConsentDialog([&](int a) { answers.push_back(10 + a); });
  EXPECT_TRUE(answers.empty()) << "answered on a later frame";
  ASSERT_TRUE(Testing::RunUntil(world.World(), [&] { return answers.size() == 2; }, 120));
  EXPECT_EQ(answers, (std::vector<int>{2, 12}));
  EXPECT_EQ(sdk.ConsentAnswer(), 2);
  // Two requests, one dialog: the second joined the one already open.
  EXPECT_EQ(Calls("show_consent_dialog"), 1);

  sdk.ShowConsentDialog([&](int a) { answers.push_back(a); });  // a later request opens a new one
  ASSERT_TRUE(Testing::RunUntil(world.World(), [&] { return answers.size() == 3; }, 120));
  EXPECT_EQ(Calls("show_consent_dialog"), 2);
}

TEST_F(MediationAdapter, ACoveringAdClosedBeforeItsLengthGrantsNothingAndASecondCannotShowOverIt) {
  // The ad would run for 5 seconds, far longer than the single frame it gets before it is closed.
  auto& sdk = Configure({{"mediation", {{"rewarded", {{"showSeconds", 5.0}}}}}});
  std::vector<std::string> heard;
  sdk.SetListener([&](const AdCallback& c) { heard.push_back(c.callback + ":" + FormatName(c.format)); });
  sdk.Load(AdFormat::Rewarded, "r");
  sdk.Load(AdFormat::Interstitial, "i");
  // Only the interstitial is waited for, but the rewarded ad, requested first, must be loaded by
  // then too, or it could not be displayed below.
  ASSERT_TRUE(Testing::RunUntil(world.World(), [&] { return sdk.IsReady(AdFormat::Interstitial, "i"); }, 120));
  // Drops the load callbacks so the list holds only what the shows bring about.
  heard.clear();
  sdk.Show(AdFormat::Rewarded, "r", "");
  sdk.Show(AdFormat::Interstitial, "i", "");
  EXPECT_TRUE(sdk.IsShowingFullscreenAd());
  world.World().RunFrame();
  sdk.CloseFullscreenAd();
  // The adapter stops reporting a covering ad as soon as the close returns, with no frame in
  // between.
  EXPECT_FALSE(sdk.IsShowingFullscreenAd());
  // 400 frames are about 6.7 simulated seconds, past the 5 second length, so a reward or a second
  // hidden left on a timer would show up in the list.
  for (int i = 0; i < 400; ++i) world.World().RunFrame();  // past the length: nothing more arrives
  EXPECT_EQ(heard, (std::vector<std::string>{"displayed:rewarded", "revenue_paid:rewarded", "display_failed:interstitial",
                                             "hidden:rewarded"}));
}

}  // namespace
}  // namespace Sdk::Mediation
