// The desktop test-ad screen follows what the ad SDK shows, and its buttons answer the SDK.
#include "content/ui/ads/TestAdScreen.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "sdk/adapters/Adapters.h"
#include "support/FrameLoop.h"
#include "support/GameTestWorld.h"

namespace Content {
namespace {

// Tests the ad screen against the recording mediation that Adapters::Configure puts in place.
// SetUp configures the adapters before it builds the screen, and Sdk() fetches the mediation from
// the current adapters on each call. The tests act on the mediation, run frames so that the screen
// can follow, then answer through the screen's own methods and check what the mediation reported
// back.
class TestAds : public ::testing::Test {
 protected:
  void SetUp() override {
    auto loaded = Sdk::Settings::LoadServicesSettings(std::nullopt);
    ASSERT_TRUE(loaded.Ok()) << loaded.error;
    Sdk::Adapters::Configure(W(), std::nullopt, std::make_shared<Sdk::Settings::ServicesSettings>(loaded.settings));
    screen = BuildTestAdScreen(W()).GetComponent<TestAdScreen>();
    ASSERT_NE(screen, nullptr);
  }
  Engine::World& W() { return world.World(); }
  Sdk::Mediation::RecordingMediation& Sdk() { return Sdk::Adapters::Current().mediation; }
  // Waits on unscaled time, so a time scale of zero would not stall the loop; the 1e-9 slack keeps
  // rounding from adding a frame.
  void RunFor(double seconds) {
    const double end = W().TimeData().unscaledTime + seconds;
    while (W().TimeData().unscaledTime < end - 1e-9) W().RunFrame();
  }
  Game::Testing::GameTestWorld world;
  TestAdScreen* screen = nullptr;
};

TEST_F(TestAds, AShownAdCoversTheScreenAndItsCloseButtonComesAfterAFewSeconds) {
  std::vector<std::string> heard;
  Sdk().SetListener([&](const Sdk::Mediation::AdCallback& c) { heard.push_back(c.callback); });
  Sdk().Load(Sdk::Mediation::AdFormat::Rewarded, "r");
  ASSERT_TRUE(Testing::RunUntil(W(), [&] { return Sdk().IsReady(Sdk::Mediation::AdFormat::Rewarded, "r"); }, 120));
  // A loaded ad alone must leave the cover hidden, even after the screen has had a frame to react.
  W().RunFrame();
  EXPECT_FALSE(screen->cover->ActiveSelf());

  Sdk().Show(Sdk::Mediation::AdFormat::Rewarded, "r", "");
  W().RunFrame();
  EXPECT_TRUE(screen->cover->ActiveSelf());
  EXPECT_NE(screen->title->text.find("TEST AD"), std::string::npos);
  EXPECT_FALSE(screen->closeButton->Owner().ActiveSelf());
  RunFor(screen->closeAfterSeconds + 0.1);
  ASSERT_TRUE(screen->closeButton->Owner().ActiveSelf());
  screen->Close();  // before the ad's length: no reward
  W().RunFrame();
  EXPECT_FALSE(screen->cover->ActiveSelf());
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "reward_received"), 0);
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "hidden"), 1);
}

TEST_F(TestAds, TheConsentDialogOnScreenGivesThePersonsAnswer) {
  W().RunFrame();
  std::vector<int> answers;
  Sdk().ShowConsentDialog([&](int a) { answers.push_back(a); });
  EXPECT_TRUE(screen->consentDialog->ActiveSelf());
  RunFor(2.0);
  EXPECT_TRUE(answers.empty()) << "on screen it waits for the person";
  screen->AnswerConsent(2);
  EXPECT_FALSE(screen->consentDialog->ActiveSelf());
  // The dialog hides at once, but the answer is checked only after one more frame.
  W().RunFrame();
  EXPECT_EQ(answers, std::vector<int>{2});
  EXPECT_EQ(Sdk().ConsentAnswer(), 2);
}

}  // namespace
}  // namespace Content
