// The autoplay player against the real game root, HUD and panels, on a small test level that
// opens the upgrade panel, launches at the first press off the UI and completes a second later
// (where the drill level would land).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/Autoplay.h"
#include "content/Content.h"
#include "content/economy/EconomyContent.h"
#include "content/frame/MainScene.h"
#include "engine/assets/Assets.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/EventSystem.h"
#include "game/economy/UpgradeController.h"
#include "game/frame/GameController.h"
#include "game/frame/LevelBehaviour.h"
#include "game/frame/SceneController.h"
#include "game/ui/panels/CrossfadeController.h"
#include "game/ui/hud/UiController.h"
#include "game/ui/panels/UpgradeUiController.h"
#include "modules/inventory/InventoryModule.h"
#include "support/FrameLoop.h"

namespace {

using Game::Scripts::Controllers::GameController;
using Game::Scripts::Controllers::SceneController;
using Game::Scripts::Controllers::UpgradeController;

constexpr const char* TEST_SCENE = "AutoplayTestMain";
constexpr const char* TEST_LEVEL = "Tests/AutoplayLevel";
constexpr int LEVEL_SCORE = 25;

// What the test levels saw, in order.
struct Record {
  std::vector<std::string> purchases;
  std::vector<double> purchaseTimes;
  std::vector<double> pressTimes;
  std::vector<double> holds;
  std::vector<bool> panelOpenAtPress;
  std::vector<bool> coveredAtPress;
};

class TestLevel final : public Game::Scripts::Behaviours::LevelBehaviour {
 public:
  Record* record = nullptr;

  void Initialize(std::function<void()> onInitialized) override {
    LevelBehaviour::Initialize(std::move(onInitialized));
    if (auto* panel = Upgrades()) panel->Open();
  }

 protected:
  void OnFrame() override {
    LevelBehaviour::OnFrame();
    const double now = Engine::Time::UnscaledTime();
    auto& events = Engine::UI::EventSystem::Of(Owner().GetWorld());
    if (!_pressed && Engine::Input::GetPointerDown() && !events.IsPointerOverUi()) {
      _pressed = true;
      _pressedAt = now;
      auto* panel = Upgrades();
      auto* cover = Game::Scripts::UI::Controllers::CrossfadeController::Instance();
      record->pressTimes.push_back(now);
      record->panelOpenAtPress.push_back(panel && panel->IsOpen());
      record->coveredAtPress.push_back(cover && cover->Owner().ActiveInHierarchy() &&
                                       cover->FadeImage()->color.a >= cover->blockInputAlpha);
      if (panel) panel->Close();
    }
    if (_pressed && !_released && Engine::Input::GetPointerUp()) {
      _released = true;
      record->holds.push_back(now - _pressedAt);
    }
    if (_pressed && !_done && now - _pressedAt >= 1.0) {
      _done = true;
      PassScore(LEVEL_SCORE);
      CompleteLevel(true);
    }
  }

 private:
  static UI::Controllers::UpgradeUiController* Upgrades() {
    auto* hud = Game::Scripts::Controllers::UiController::Instance();
    return hud ? hud->UpgradeDisplay() : nullptr;
  }
  bool _pressed = false, _released = false, _done = false;
  double _pressedAt = 0;
};

class Autoplay : public ::testing::Test {
 protected:
  void Start(App::AutoplayOptions options, int money) {
    runtime = Engine::Runtime::Create(Engine::RuntimeOptions{});
    ASSERT_TRUE(runtime);
    Engine::World& world = runtime->GetWorld();
    Content::RegisterAll(world);
    Record* rec = &record;
    Engine::AssetSystem::RegisterFactory(TEST_LEVEL, [rec](Engine::World& w, Engine::Transform* parent) -> Engine::SceneObject& {
      auto& root = w.CreateObject("TestLevel", parent);
      root.AddComponent<TestLevel>().record = rec;
      return root;
    });
    // The main scene with the test level as its only entry.
    world.RegisterScene(TEST_SCENE, [](Engine::World& w) {
      Content::BuildMainScene(w);
      w.FindFirst<SceneController>()->_levelList = {{"T01", {TEST_LEVEL}}};
    });
    player = std::make_unique<App::Autoplay>(world, std::move(options));
    world.LoadSceneNow(TEST_SCENE);
    Vesk::InventoryModule::InventoryModule::AddToInventory(Vesk::InventoryModule::InventoryModule::AccountInventory,
                                                          Content::MoneyItem(), money);
    auto note = [this](const char* name) {
      return [this, name] {
        record.purchases.push_back(name);
        record.purchaseTimes.push_back(Engine::Time::UnscaledTime());
      };
    };
    UpgradeController::HeightUpgraded.Subscribe(note("Height"));
    UpgradeController::HelmetUpgraded.Subscribe(note("Helmet"));
    UpgradeController::EarningUpgraded.Subscribe(note("Earning"));
  }
  void TearDown() override {
    player.reset();
    runtime.reset();
  }
  bool PlayLevels(int levels) {
    Engine::World& world = runtime->GetWorld();
    ::Testing::RunUntil(world, [&] { return GameController::CompletedLevelCount() >= levels; }, 60 * 60);
    return GameController::CompletedLevelCount() >= levels;
  }
  int Money() {
    return Vesk::InventoryModule::InventoryModule::GetOwnedQuantity(Vesk::InventoryModule::InventoryModule::AccountInventory,
                                                                   Content::MoneyItem());
  }

  Record record;
  std::unique_ptr<Engine::Runtime> runtime;
  std::unique_ptr<App::Autoplay> player;
};

TEST_F(Autoplay, BuysInPriorityOrderWhileAffordableThenLaunchesHoldsAndCollects) {
  Start({0.5, {"Earning", "Height"}}, 100);
  ASSERT_TRUE(PlayLevels(2));

  // Level 1: Earning (100 -> 70, next 180), then Height (70 -> 40, next 110); then neither is
  // affordable. Level 2 (65 money) affords neither; Helmet was affordable all along but not asked for.
  EXPECT_EQ(record.purchases, (std::vector<std::string>{"Earning", "Height"}));
  ASSERT_EQ(record.pressTimes.size(), 2u);
  EXPECT_GT(record.pressTimes[0], record.purchaseTimes.back());
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_TRUE(record.panelOpenAtPress[i]) << i;  // pressed on the play area, beside the open panel
    EXPECT_FALSE(record.coveredAtPress[i]) << i;
  }
  ASSERT_EQ(record.holds.size(), 2u);
  for (double hold : record.holds) EXPECT_NEAR(hold, 0.5, 1.0 / 60 + 1e-6);

  EXPECT_EQ(player->Launches(), 2);
  EXPECT_GE(player->Collections(), 2);
  // Every collect paid its level: 100 - 30 - 30 + 25 + 25.
  EXPECT_EQ(Money(), 90);
  EXPECT_EQ(UpgradeController::Instance()->Earning(), 1);
  EXPECT_EQ(UpgradeController::Instance()->HeightLevel(), 1);
  EXPECT_EQ(UpgradeController::Instance()->HelmetLevel(), 0);
}

TEST_F(Autoplay, WithoutABuyListItOnlyPlays) {
  Start({2.5, {}}, 500);
  ASSERT_TRUE(PlayLevels(1));
  EXPECT_TRUE(record.purchases.empty());
  ASSERT_EQ(record.holds.size(), 1u);
  EXPECT_NEAR(record.holds[0], 2.5, 1.0 / 60 + 1e-6);
  EXPECT_EQ(Money(), 500 + LEVEL_SCORE);
}

}  // namespace

namespace {

// The buy policies other than the priority list, against the prices the upgrade panel shows:
// all three start at 30; then Height 110, Helmet 380, Earning 180.
struct PolicyCase {
  const char* name;
  App::BuyPolicy policy;
  std::vector<std::string> list;
  int money;
  std::vector<std::string> purchases;  // over two levels, each paying LEVEL_SCORE
  friend void PrintTo(const PolicyCase& c, std::ostream* os) { *os << c.name; }
};

class AutoplayBuyPolicy : public Autoplay, public ::testing::WithParamInterface<PolicyCase> {};

TEST_P(AutoplayBuyPolicy, BuysWhatThePolicyPicksFromTheShownPrices) {
  const PolicyCase& c = GetParam();
  App::AutoplayOptions options{0.5, c.list};
  options.buyPolicy = c.policy;
  Start(options, c.money);
  ASSERT_TRUE(PlayLevels(2));
  EXPECT_EQ(record.purchases, c.purchases);
}

INSTANTIATE_TEST_SUITE_P(
    Policies, AutoplayBuyPolicy,
    ::testing::Values(
        // 400: three at 30 (ties in list order) -> 310; Height 110 -> 200; Earning 180 (below
        // Helmet's 380) -> 20; level 2 brings 45, short of every price.
        PolicyCase{"CheapestOfAllThree", App::BuyPolicy::Cheapest, {}, 400,
                   {"Height", "Helmet", "Earning", "Height", "Earning"}},
        // 215: Earning -> 185, Height -> 155; Earning's 180 is next and unaffordable, so it saves
        // rather than buying the affordable Height; level 2 brings it to 180 and it buys Earning.
        PolicyCase{"RoundRobinSavesForTheNextInTurn", App::BuyPolicy::RoundRobin, {"Earning", "Height"}, 215,
                   {"Earning", "Height", "Earning"}}),
    [](const ::testing::TestParamInfo<PolicyCase>& info) { return std::string(info.param.name); });

}  // namespace
