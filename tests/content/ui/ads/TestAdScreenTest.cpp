// The desktop test-ad screen follows what the ad SDK shows, its buttons answer the SDK, and its
// touches never reach the game.
#include "content/ui/ads/TestAdScreen.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "engine/core/Input.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiTest.h"
#include "sdk/adapters/Adapters.h"
#include "support/FrameLoop.h"
#include "support/GameTestWorld.h"

namespace Content {
namespace {

// Builds the test-ad screen over the recording mediation SDK, without a records folder. The tests
// act on the SDK and look at the screen, or act on the screen and listen to the SDK's callbacks.
// The screen pointer is not owned here: it belongs to an object in the world.
class TestAds : public ::testing::Test {
 protected:
  void SetUp() override {
    auto loaded = Sdk::Settings::LoadServicesSettings(std::nullopt);
    // A fatal failure in SetUp keeps the test body from running, so no test goes on with
    // unconfigured adapters or a null screen.
    ASSERT_TRUE(loaded.Ok()) << loaded.error;
    Sdk::Adapters::Configure(W(), std::nullopt, std::make_shared<Sdk::Settings::ServicesSettings>(loaded.settings));
    screen = BuildTestAdScreen(W()).GetComponent<TestAdScreen>();
    ASSERT_NE(screen, nullptr);
  }
  Engine::World& W() { return world.World(); }
  // Shares its name with the Sdk namespace. That works because a name in front of :: is never
  // looked up as a function.
  Sdk::Mediation::RecordingMediation& Sdk() { return Sdk::Adapters::Current().mediation; }
  // Runs frames until the unscaled clock has moved on by the given time. The small tolerance
  // absorbs rounding in the summed frame steps, which could otherwise cost one frame too many.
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
  W().RunFrame();
  // An ad that is merely loaded must not cover the game; only Show may do that.
  EXPECT_FALSE(screen->cover->ActiveSelf());

  Sdk().Show(Sdk::Mediation::AdFormat::Rewarded, "r", "");
  W().RunFrame();
  EXPECT_TRUE(screen->cover->ActiveSelf());
  EXPECT_NE(screen->title->text.find("TEST AD"), std::string::npos);
  EXPECT_FALSE(screen->closeButton->Owner().ActiveSelf());
  // A tenth of a second past the delay, so the button's appearance does not hang on the exact
  // frame.
  RunFor(screen->closeAfterSeconds + 0.1);
  ASSERT_TRUE(screen->closeButton->Owner().ActiveSelf());
  screen->Close();  // before the ad's length: no reward
  W().RunFrame();
  EXPECT_FALSE(screen->cover->ActiveSelf());
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "reward_received"), 0);
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "hidden"), 1);
}

// What the game's own reads of the pointer saw, frame by frame.
struct GamePointer final : Engine::Component {
  // The three counters together must stay at zero while an ad has the pointer, so a press, a hold
  // or a release that leaks through shows up.
  int downs = 0, ups = 0, heldFrames = 0;
  void OnFrame() override {
    downs += Engine::Input::GetPointerDown();
    ups += Engine::Input::GetPointerUp();
    heldFrames += Engine::Input::GetPointer();
  }
};

// The tap spans two frames, and the ad closes on the release. The game must not see that release
// either, although the cover is going away at that moment.
TEST_F(TestAds, TheTapThatClosesAnAdIsTheAdsAndTheNextTapIsTheGames) {
  std::vector<std::string> heard;
  Sdk().SetListener([&](const Sdk::Mediation::AdCallback& c) { heard.push_back(c.callback); });
  Engine::UI::EventSystem::Of(W());  // the program's runtime has one
  auto& game = W().CreateObject("Game").AddComponent<GamePointer>();
  Sdk().Load(Sdk::Mediation::AdFormat::Interstitial, "i");
  ASSERT_TRUE(Testing::RunUntil(W(), [&] { return Sdk().IsReady(Sdk::Mediation::AdFormat::Interstitial, "i"); }, 120));
  Sdk().Show(Sdk::Mediation::AdFormat::Interstitial, "i", "");
  RunFor(screen->closeAfterSeconds + 0.1);
  const auto close = Engine::UI::UiTest::TapPoint(W(), "Cover/Close");
  ASSERT_TRUE(close.has_value());
  Engine::UI::UiTest::PressAt(W(), *close);
  W().RunFrame();  // held on the button
  Engine::UI::UiTest::Release(W());
  W().RunFrame();  // the close callback's frame
  // Fatal on purpose: if the ad were still open, the second tap at this spot would land on it and
  // the checks below would mean nothing.
  ASSERT_EQ(std::count(heard.begin(), heard.end(), "hidden"), 1) << "the tap closed the ad";
  EXPECT_EQ(game.downs + game.ups + game.heldFrames, 0) << "the game saw the ad's tap";

  Engine::UI::UiTest::PressAt(W(), *close);  // the same spot, now on the game
  Engine::UI::UiTest::Release(W());
  // No RunFrame stands between the tap and this check, yet OnFrame has counted it, so PressAt and
  // Release run frames themselves.
  EXPECT_EQ(game.downs, 1);
  EXPECT_EQ(game.ups, 1);
}

TEST_F(TestAds, TheConsentDialogOnScreenGivesThePersonsAnswer) {
  W().RunFrame();
  std::vector<int> answers;
  Sdk().ShowConsentDialog([&](int a) { answers.push_back(a); });
  // No frame runs after ShowConsentDialog, so the dialog must come up within that call.
  EXPECT_TRUE(screen->consentDialog->ActiveSelf());
  RunFor(2.0);
  EXPECT_TRUE(answers.empty()) << "on screen it waits for the person";
  screen->AnswerConsent(2);
  EXPECT_FALSE(screen->consentDialog->ActiveSelf());
  // The dialog closes inside AnswerConsent, while the callback is given one frame to arrive before
  // it is checked.
  W().RunFrame();
  EXPECT_EQ(answers, std::vector<int>{2});
  EXPECT_EQ(Sdk().ConsentAnswer(), 2);
}

}  // namespace
}  // namespace Content
