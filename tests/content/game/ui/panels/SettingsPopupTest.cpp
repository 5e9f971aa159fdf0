// The settings button and popup in the running game: the HUD mounts the button, a tap opens a
// fresh popup whose switches show and store the game root's settings.
#include "support/FrameLoop.h"
#include <functional>
#include <string>

#include "content/Content.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/UiTest.h"
#include "game/frame/GameController.h"
#include "game/ui/panels/SettingsButtonController.h"
#include "game/ui/panels/SettingsPopupController.h"
#include "game/ui/hud/UiController.h"
#include "game/ui/feedback/Vibrator.h"

#include <gtest/gtest.h>

namespace {

using Game::Scripts::Controllers::GameController;
using Game::Scripts::UI::Controllers::SettingsButtonController;
using Game::Scripts::UI::Controllers::SettingsPopupController;
using Game::Scripts::UI::Views::Elements::OnOffElement;

// Runs the real main scene rather than a panel on its own, so the button, the popup, the game root
// and the stored preferences work together. Tests tap controls by path and then compare the switch
// elements, the preferences and the captured log. SetUp returns only once the button can be
// tapped, and OpenPopup only once the popup has stopped animating, so tests can act straight after
// either.
class Settings : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime = Engine::Runtime::Create(Engine::RuntimeOptions{});
    ASSERT_TRUE(runtime);
    Content::RegisterAll(World());
    World().LoadSceneNow(Content::MAIN_SCENE);
    // Being mounted is not enough: the button must also offer a point that can be tapped, or the
    // first click of a test would miss.
    ASSERT_TRUE(RunUntil([&] { return Button() != nullptr && Engine::UI::UiTest::TapPoint(World(), "Settings/Open"); }));
  }
  void TearDown() override { runtime.reset(); }

  Engine::World& World() { return runtime->GetWorld(); }
  bool RunUntil(const std::function<bool()>& condition, int maxFrames = 600) {
    return Testing::RunUntil(World(), condition, maxFrames);
  }
  void RunFor(double seconds) {
    // Measured in unscaled time, so the wait does not stretch or shrink with the game's time
    // scale.
    const double end = World().TimeData().unscaledTime + seconds;
    while (World().TimeData().unscaledTime < end - 1e-9) World().RunFrame();
  }
  SettingsButtonController* Button() {
    // SetUp polls this from the first check on, when the HUD or its button may not be there yet,
    // so both cases yield null.
    auto* hud = Game::Scripts::Controllers::UiController::Instance();
    return hud ? hud->SettingsButton() : nullptr;
  }
  SettingsPopupController& OpenPopup() {
    EXPECT_TRUE(Engine::UI::UiTest::Click(World(), "Settings/Open"));
    EXPECT_TRUE(RunUntil([&] {
      auto* popup = Button()->Popup();
      // Popup() is null until the mount has finished, so it is tested before the view. Opened
      // alone is not enough, since the view may still be animating.
      return popup && popup->View()->Opened() && !popup->View()->Animating();
    }));
    return *Button()->Popup();
  }
  int Logged(const std::string& message) {
    int n = 0;
    // Adds one for each entry whose whole text equals the message; a partial match does not count.
    for (const auto& e : log.Sink().entries) n += e.message == message;
    return n;
  }

  // Starts capturing when the fixture is constructed, before SetUp, so messages from loading the
  // scene are included in the counts.
  Engine::ScopedLogCapture log;
  std::unique_ptr<Engine::Runtime> runtime;
};

TEST_F(Settings, PopupShowsTheStoredSettingsOnItsSwitches) {
  // Turned off before the popup opens, so that one switch must show OFF while the others show ON.
  // A popup that ignored the stored settings would fail on one of them.
  GameController::Instance()->SetSfxEnabled(false);
  SettingsPopupController& popup = OpenPopup();
  const OnOffElement& vibration = *popup.View()->_vibrationToggle.Get();
  const OnOffElement& sound = *popup.View()->_sfxToggle.Get();
  EXPECT_TRUE(vibration.IsActive());
  EXPECT_EQ(vibration._text->text, "ON");
  EXPECT_FLOAT_EQ(vibration._toggleHandle->GetTransform().LocalPosition().x, OnOffElement::HANDLE_ON_X);
  EXPECT_FALSE(sound.IsActive());
  EXPECT_EQ(sound._text->text, "OFF");
  EXPECT_FLOAT_EQ(sound._toggleHandle->GetTransform().LocalPosition().x, OnOffElement::HANDLE_OFF_X);
  EXPECT_EQ(sound._toggleBackground->color, sound._toggleDeactiveColor);
  EXPECT_TRUE(popup.View()->_musicToggle->IsActive());
}

TEST_F(Settings, EachSwitchLogsAndStoresBothValues) {
  OpenPopup();
  const struct {
    const char* control;
    const char* key;
    const char* prefix;
  } cases[] = {
      {"Vibration/Switch", GameController::VIBRATION_ENABLED_KEY, "vibration: "},
      {"Sound/Switch", GameController::SFX_ENABLED_KEY, "Sfx: "},
      {"Music/Switch", GameController::MUSIC_ENABLED_KEY, "Music: "},
  };
  // Every setting starts out on, so the first click on each switch stores 0 and the second 1. The
  // fallback of -1 tells a key that was never written from a stored 0.
  for (const auto& c : cases) {
    ASSERT_TRUE(Engine::UI::UiTest::Click(World(), c.control)) << c.control;
    EXPECT_EQ(Engine::Prefs::GetInt(c.key, -1), 0) << c.key;
    EXPECT_EQ(Logged(std::string(c.prefix) + "False"), 1) << c.control;
    // A switch ignores clicks while its knob is moving, so the second click has to wait for the
    // animation to end.
    RunFor(OnOffElement::ANIMATION_SECONDS);
    ASSERT_TRUE(Engine::UI::UiTest::Click(World(), c.control)) << c.control;
    EXPECT_EQ(Engine::Prefs::GetInt(c.key, -1), 1) << c.key;
    EXPECT_EQ(Logged(std::string(c.prefix) + "True"), 1) << c.control;
    RunFor(OnOffElement::ANIMATION_SECONDS);
  }
  // Switching vibration off and on again left the haptics library on.
  EXPECT_TRUE(Game::Scripts::Helpers::Vibrator::HapticsActive());
}

TEST_F(Settings, TwoClicksWithinTheSwitchAnimationChangeTheStateOnce) {
  SettingsPopupController& popup = OpenPopup();
  OnOffElement& music = *popup.View()->_musicToggle.Get();
  int toggles = 0;
  music.Toggled.Subscribe([&](bool) { ++toggles; });

  const double start = World().TimeData().unscaledTime;
  ASSERT_TRUE(Engine::UI::UiTest::Click(World(), "Music/Switch"));
  // The click itself must still land on the control; it is the toggle that is ignored while the
  // knob moves.
  ASSERT_TRUE(Engine::UI::UiTest::Click(World(), "Music/Switch"));
  // Guards the premise of the test: if the two clicks took longer than the animation, the second
  // would rightly toggle the switch back.
  ASSERT_LT(World().TimeData().unscaledTime - start, OnOffElement::ANIMATION_SECONDS);

  EXPECT_EQ(toggles, 1);
  EXPECT_FALSE(music.IsActive());
  // The state and the stored value change with the click, while the label lags behind until the
  // knob has arrived.
  EXPECT_EQ(Engine::Prefs::GetInt(GameController::MUSIC_ENABLED_KEY, -1), 0);
  EXPECT_EQ(music._text->text, "ON");  // the label changes when the knob arrives
  RunFor(OnOffElement::ANIMATION_SECONDS);
  EXPECT_EQ(music._text->text, "OFF");
  // A knob moved by a click rests at HANDLE_OFF_CLICKED_X, whereas a popup opened with the setting
  // already off places it at HANDLE_OFF_X. The two cases are checked against separate constants.
  EXPECT_FLOAT_EQ(music._toggleHandle->GetTransform().LocalPosition().x, OnOffElement::HANDLE_OFF_CLICKED_X);
  EXPECT_EQ(music._toggleBackground->color, music._toggleDeactiveColor);
}

TEST_F(Settings, ClosingUnmountsThePopupAndTheButtonOpensAFreshOne) {
  SettingsPopupController& first = OpenPopup();
  // Taken while the popup is alive, so its end can be noticed later without touching the
  // reference, which no longer refers to anything once the popup is unmounted.
  Engine::Handle<SettingsPopupController> firstHandle(&first);
  ASSERT_TRUE(Engine::UI::UiTest::Click(World(), "SettingsPopup/Close"));
  EXPECT_TRUE(firstHandle.Exists());  // still closing
  ASSERT_TRUE(RunUntil([&] { return !firstHandle.Exists(); }, 120));
  EXPECT_EQ(Engine::AssetSystem::Of(World()).LiveInstanceCount("UI/SettingsPopupController"), 0);

  OpenPopup();
  // Exactly one instance shows that the second popup was mounted anew and that the first left
  // nothing behind.
  EXPECT_EQ(Engine::AssetSystem::Of(World()).LiveInstanceCount("UI/SettingsPopupController"), 1);
}

TEST_F(Settings, HudClosingTheButtonStopsItsClicks) {
  Button()->Close();
  // No frame runs after Close, so the button has to stop offering a tap point at once.
  EXPECT_FALSE(Engine::UI::UiTest::TapPoint(World(), "Settings/Open").has_value());
  Button()->Open();
  Button()->Open();  // opened twice: still one popup per click
  ASSERT_TRUE(Engine::UI::UiTest::Click(World(), "Settings/Open"));
  // Gives every mount the click may have started time to finish. If the second Open had subscribed
  // the click again, two popups would be counted here.
  RunFor(0.5);
  EXPECT_EQ(Engine::AssetSystem::Of(World()).LiveInstanceCount("UI/SettingsPopupController"), 1);
}

}  // namespace
