// The game-progress parameters: the control the player touches or last touched, the game's level
// hooks, the level of the previous ad opportunity, and how traced sends merge them.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiTest.h"
#include "services/analytics/AnalyticsFixture.h"
#include "services/analytics/InGameAnalyticsProvider.h"
#include "services/analytics/OV_AnalyticsUtility.h"
#include "services/analytics/TouchTrackingManager.h"

namespace Tarnwick::Ostravane::Production::Testing {
namespace {

using AnalyticBindings::IGameProgressHooks;
using Engine::UI::UiTest::PressAt;
using Engine::UI::UiTest::Release;

// Stands in for the game behind the progress hooks, so that the tests can change the level and tag
// between two reads of the parameters. Its callbacks run before the hook returns, which lets a
// read see the new values without a frame in between. The fixture installs it, builds a small
// screen to press on, and turns the provider's map into JSON for comparison. The tests then follow
// the parameters from the hooks and the touch, through the merge with a caller's map, to what the
// services record. The additional-analytics hook never calls back, so it adds nothing to the
// expected maps.
struct FakeGame final : IGameProgressHooks {
  int level = 0;
  std::string tag;
  void GetCurrentLevelIndex(const std::function<void(int)>& callback) override { callback(level); }
  void GetCurrentLevelTag(const std::function<void(const std::string&)>& callback) override { callback(tag); }
  void GetAdditionalAnalytics(const std::function<void(const ParameterMap&)>&) override {}
};

class InGameAnalyticsProviderTest : public AnalyticsFixture {
 protected:
  // A 1080x1920 screen with a button named Upgrade under a panel named Panel, in the middle.
  void SetUp() override {
    // The base fixture is set up first, before anything is built in its world.
    AnalyticsFixture::SetUp();
    W().ScreenData().width = 1080;
    W().ScreenData().height = 1920;
    auto& canvas = Engine::UI::Canvas::Create(W(), "Canvas");
    Engine::UI::EventSystem::Of(W());
    auto& panel = Engine::UI::UiRect::Create(W(), "Panel", &canvas.GetTransform());
    panel.Place({0.5f, 0.5f}, {800, 800});
    auto& upgrade = Engine::UI::UiRect::Create(W(), "Upgrade", &panel.Owner().GetTransform());
    upgrade.Place({0.5f, 0.5f}, {300, 150});
    upgrade.Owner().AddComponent<Engine::UI::Image>();
    upgrade.Owner().AddComponent<Engine::UI::Button>();
    // A raw pointer into the world, valid until the touch test destroys the object.
    button = &upgrade.Owner();
    W().CreateObject("Services").AddComponent<TouchTrackingManager>();
    game = std::make_shared<FakeGame>();
    // Set before a test calls Initialize, which takes the current level as that of the previous ad
    // opportunity.
    game->level = 4;
    game->tag = "L05";
    InGameAnalyticsProvider::SetHooks(game);
  }
  // Flattens the map to plain JSON. A value must be a string or a 32-bit integer; std::get throws
  // on another type, which fails the test.
  Json Tracing() {
    auto map = InGameAnalyticsProvider::GetGameProgressTracingParameters();
    Json out = Json::object();
    for (const auto& [key, value] : map->Items())
      out[key] = std::holds_alternative<std::string>(value) ? Json(std::get<std::string>(value))
                                                              : Json(std::get<std::int32_t>(value));
    return out;
  }

  std::shared_ptr<FakeGame> game;
  Engine::SceneObject* button = nullptr;
  // The first point is the centre of the 1080x1920 screen, where the button sits. At one unit per
  // pixel the panel covers heights 560 to 1360, so 200 misses both panel and button.
  const Engine::Vector2 onButton{540, 960}, offButton{540, 200};
};

TEST_F(InGameAnalyticsProviderTest, BeforeAnyTouchEventsCarryNoClicksYetAndTheLevelsOfTheHooks) {
  InGameAnalyticsProvider::Initialize();
  // Raised after Initialize to tell the two levels apart: LevelIndex is read afresh and gives 6,
  // while PrevOppLevelIndex keeps the 4 taken at Initialize.
  game->level = 6;
  EXPECT_EQ(Tracing(), Json::parse(R"({"TriggerAction": "[NO_CLICKS_YET]", "LevelIndex": 6,
                                       "PrevOppLevelIndex": 4, "LevelTag": "L05"})"));
  // Moves the remembered level up to the current one, so both now read 6.
  InGameAnalyticsProvider::UpdateLastLevelIndex();
  game->tag.clear();
  EXPECT_EQ(Tracing(), Json::parse(R"({"TriggerAction": "[NO_CLICKS_YET]", "LevelIndex": 6, "PrevOppLevelIndex": 6})"))
      << "an empty tag is left out";
}

TEST_F(InGameAnalyticsProviderTest, TheControlUnderTheFingerNamesTheTriggerAndIsCachedAfterRelease) {
  InGameAnalyticsProvider::Initialize();
  // A first press on no control clears the cache, and its release finds none either.
  PressAt(W(), offButton);
  Release(W());
  Frames(1);
  // The key is missing altogether: after a touch that hit nothing, the [NO_CLICKS_YET] text does
  // not come back.
  EXPECT_FALSE(Tracing().contains("TriggerAction")) << Tracing().dump();

  PressAt(W(), onButton);
  // While the finger is down the name is the bare parent/control path; the cached prefix appears
  // after the release.
  EXPECT_EQ(Tracing()["TriggerAction"], "Panel/Upgrade");
  Release(W());
  Frames(1);
  EXPECT_EQ(Tracing()["TriggerAction"], "[CachedTrack(Up)]Panel/Upgrade");

  // A control gone before the release (a popup that closes on press) leaves the touch-down's name.
  PressAt(W(), onButton);
  W().Destroy(*button);
  // The frame lets the destruction take effect before the release looks for a control under the
  // finger.
  Frames(1);
  Release(W());
  Frames(1);
  EXPECT_EQ(Tracing()["TriggerAction"], "[CachedTrack(Down)]Panel/Upgrade");
}

TEST_F(InGameAnalyticsProviderTest, TracedSendsKeepTheCallersOwnKeysAndAddOnlyTheMissingOnes) {
  StartAnalytics();
  ASSERT_TRUE(RunUntilInitialized());
  Frames(2);
  InGameAnalyticsProvider::Initialize();
  // Both keys also exist among the progress parameters, with values 4 and L05, so an overwrite
  // would show up in the result.
  auto parameters = MakeParameters({{"LevelIndex", std::int32_t{9}}, {"LevelTag", std::string("Mine")}});
  OV_AnalyticsUtility::SendEventWithParameters("GD_LevelFirstTouch", parameters, true);
  // The caller's keys come first and the missing ones follow. The integer 9 reaches this backend
  // as the text "9".
  EXPECT_EQ(FirebaseParams("GD_LevelFirstTouch"),
            Json::parse(R"([["LevelIndex", "string", "9"], ["LevelTag", "string", "Mine"],
                            ["TriggerAction", "string", "[NO_CLICKS_YET]"], ["PrevOppLevelIndex", "string", "4"]])"));
  EXPECT_EQ(parameters->Size(), 4u) << "merged into the caller's own map";

  // With no map from the caller, all four parameters come from the provider, in the provider's own
  // order.
  OV_AnalyticsUtility::SendEvent("Traced", true);
  EXPECT_EQ(FirebaseParams("Traced"), Json::parse(R"([["TriggerAction", "string", "[NO_CLICKS_YET]"],
    ["LevelIndex", "string", "4"], ["PrevOppLevelIndex", "string", "4"], ["LevelTag", "string", "L05"]])"));
  // The flag alone decides: the same kind of call with false carries no parameters.
  OV_AnalyticsUtility::SendEvent("Bare", false);
  EXPECT_EQ(FirebaseParams("Bare"), Json::array());
  EXPECT_EQ(GameAnalyticsEvents(), (std::vector<std::string>{"GD_LevelFirstTouch", "Traced", "Bare"}));
}

}  // namespace
}  // namespace Tarnwick::Ostravane::Production::Testing
