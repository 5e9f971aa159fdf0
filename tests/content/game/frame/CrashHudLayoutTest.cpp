// What the HUD draws during a level, on the whole game with its real screens: the praise never
// lies on the spinning character, nothing worth reading lies under the bottom banner, every
// number fits its pill at any value it can show, and payments landing together make one number.
#include <algorithm>
#include <climits>
#include <functional>
#include <cmath>
#include <string>
#include <vector>

#include "content/ui/panels/PanelStyle.h"
#include "engine/camera/Camera.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiRect.h"
#include "game/character/SkeletonBehaviour.h"
#include "content/game/frame/DrillLevelFixture.h"
#include "game/ui/feedback/EarningFeedbackController.h"
#include "game/ui/hud/EncouragementMessageController.h"
#include "game/ui/hud/HeightDisplayController.h"
#include "game/ui/hud/MoneyIndicatorController.h"
#include "game/ui/hud/UiController.h"
#include "game/ui/panels/UpgradeButtonElement.h"
#include "game/ui/panels/UpgradeUiController.h"

namespace {

using FrameTest::DrillLevel;
using Game::Scripts::Controllers::UiController;
using Game::Scripts::Controllers::UpgradeController;
using Rect = Engine::UI::Rect;

bool Meet(const Rect& a, const Rect& b) {
  return a.XMin() < b.XMax() && b.XMin() < a.XMax() && a.YMin() < b.YMax() && b.YMin() < a.YMax();
}
bool Inside(const Rect& inner, const Rect& outer) {
  const float e = 0.5f;
  return inner.XMin() >= outer.XMin() - e && inner.XMax() <= outer.XMax() + e && inner.YMin() >= outer.YMin() - e &&
         inner.YMax() <= outer.YMax() + e;
}
std::string Describe(const Rect& r) {
  return "[" + std::to_string(static_cast<int>(r.XMin())) + ", " + std::to_string(static_cast<int>(r.YMin())) + " .. " +
         std::to_string(static_cast<int>(r.XMax())) + ", " + std::to_string(static_cast<int>(r.YMax())) + "]";
}
Rect RectOf(const Engine::Component& c) { return c.Owner().GetComponent<Engine::UI::UiRect>()->ScreenRect(); }

class CrashHud : public DrillLevel {
 protected:
  UiController& Hud() { return *UiController::Instance(); }
  // The level on its platform with every screen it mounts in place.
  void Start(int earning, int height) {
    StartAt(earning, height);
    ASSERT_TRUE(RunUntil([&] { return !World().FindAll<UI::Controllers::EarningFeedbackController>().empty(); }));
    RunFrames(2);
  }

  // His box on the screen (pixels, y down): every bone of his rig, grown by a limb's thickness
  // at its depth. False when a bone is behind the lens.
  bool CharacterBox(Rect& box) {
    const Engine::Camera* lens = Engine::Camera::Main(World());
    if (!lens || !level->player->skeleton) return false;
    const Engine::Transform& eye = lens->GetTransform();
    const float w = static_cast<float>(Engine::Screen::Width()), h = static_cast<float>(Engine::Screen::Height());
    const float halfHeight = std::tan(glm::radians(lens->fieldOfView) * 0.5f);
    const float halfWidth = halfHeight * w / h;
    constexpr float LIMB = 0.12f;
    Engine::Vector2 lo(1e9f), hi(-1e9f);
    for (const auto& bone : *level->player->skeleton) {
      if (!bone) continue;
      const Engine::Vector3 d = bone->GetTransform().Position() - eye.Position();
      const float depth = glm::dot(d, eye.Forward());
      if (depth <= 0.05f) return false;
      const Engine::Vector2 px((glm::dot(d, eye.Right()) / depth / halfWidth + 1.0f) * 0.5f * w,
                               (1.0f - glm::dot(d, eye.Up()) / depth / halfHeight) * 0.5f * h);
      const float r = LIMB / depth / halfHeight * 0.5f * h;
      lo = glm::min(lo, px - Engine::Vector2(r));
      hi = glm::max(hi, px + Engine::Vector2(r));
    }
    box = Rect::FromMinMax(lo, hi);
    return true;
  }

  // The authored banner strip as the ad screen places it: bottom centre of a root canvas.
  static Rect BannerArea() {
    const Engine::Vector2 size = Content::Panels::PanelStyle("testAd")["banner"].Vec2("size", {1080, 150});
    const float w = static_cast<float>(Engine::Screen::Width()), h = static_cast<float>(Engine::Screen::Height());
    const float scale = std::min(w / Engine::UI::Canvas::REFERENCE_WIDTH, h / Engine::UI::Canvas::REFERENCE_HEIGHT);
    return Rect(0.5f * w - 0.5f * size.x * scale, h - size.y * scale, size.x * scale, size.y * scale);
  }

  // Every label with something to read and every button on screen now, but the ad screen's.
  std::vector<std::pair<std::string, Rect>> ReadableRects() {
    std::vector<std::pair<std::string, Rect>> out;
    auto onAdScreen = [](const Engine::SceneObject& o) {
      for (const Engine::Transform* t = &o.GetTransform(); t; t = t->Parent())
        if (t->Owner().Name() == "TestAdScreen") return true;
      return false;
    };
    for (const auto* label : World().FindAll<Engine::UI::Label>())
      if (label->Owner().ActiveInHierarchy() && !label->text.empty() && label->color.a > 0.02f && !onAdScreen(label->Owner()))
        out.emplace_back(label->Owner().Name() + " \"" + label->text + "\"", RectOf(*label));
    for (const auto* button : World().FindAll<Engine::UI::Button>())
      if (button->Owner().ActiveInHierarchy() && !onAdScreen(button->Owner())) out.emplace_back(button->Owner().Name(), RectOf(*button));
    return out;
  }
};

// --- The praise and the banner, frame by frame through a level and its replays ----------------

struct Progress {
  int earning;
  int height;
};

class CrashHudThroughALevel : public CrashHud, public ::testing::WithParamInterface<Progress> {};

TEST_P(CrashHudThroughALevel, PraiseClearsTheSpinAndNothingReadableLiesUnderTheBanner) {
  const Progress progress = GetParam();
  Start(progress.earning, progress.height);
  auto* praise = Hud().EncouragementDisplay();
  auto* height = Hud().HeightDisplay();
  ASSERT_TRUE(praise && height);
  const Rect banner = BannerArea();
  int praiseFrames = 0, overlaps = 0, bannerHits = 0;
  std::string firstOverlap, firstBannerHit;
  auto check = [&] {
    Engine::UI::Canvas::ForceUpdateCanvases(World());
    for (const auto& [name, rect] : ReadableRects())
      if (Meet(rect, banner) && bannerHits++ == 0) firstBannerHit = name + " " + Describe(rect);
    Engine::UI::Label* text = praise->_text.Get();
    // The spin: launched, shown praise, and no bone has hit anything yet.
    if (!text || !text->Owner().ActiveInHierarchy() || !height->IsUpdating || !level->player->DidPlayerJump()) return;
    Rect him;
    if (!CharacterBox(him)) return;
    ++praiseFrames;
    if (Meet(RectOf(*text), him) && overlaps++ == 0) firstOverlap = Describe(RectOf(*text)) + " on " + Describe(him);
  };
  check();  // on the platform
  HoldWatching(2.5, 3600, [&] { return completions.empty(); }, check);
  ASSERT_FALSE(completions.empty()) << "the level completes";
  // And the game-over panel, open and settled.
  ASSERT_TRUE(RunUntil([&] { return OpenPanel() != nullptr; }, 400));
  for (int frame = 0; frame < 30; ++frame) {
    World().RunFrame();
    check();
  }
  EXPECT_GT(praiseFrames, 10) << "the hold pays rolls, so the praise shows during the spin";
  EXPECT_EQ(overlaps, 0) << "of " << praiseFrames << " frames; first: " << firstOverlap;
  EXPECT_EQ(bannerHits, 0) << "banner " << Describe(banner) << "; first: " << firstBannerHit;
}

// The first level of each obstacle tier (planks, glass, crates), the stack's cap of 14 crates,
// and the platform at Height 1, 600 and 1200.
INSTANTIATE_TEST_SUITE_P(Stacks, CrashHudThroughALevel,
                         ::testing::Values(Progress{0, 1}, Progress{3, 1}, Progress{6, 1}, Progress{18, 1},
                                           Progress{0, 600}, Progress{0, 1200}),
                         [](const auto& info) {
                           return "Earning" + std::to_string(info.param.earning) + "Height" + std::to_string(info.param.height);
                         });

// --- Labels in their pills ----------------------------------------------------------------------

TEST_F(CrashHud, EveryNumberFitsItsPillAtAnyValue) {
  Start(0, 0);
  auto* height = Hud().HeightDisplay();
  auto* money = Hud().MoneyIndicator();
  auto* upgrades = Hud().UpgradeDisplay();
  auto feedbacks = World().FindAll<UI::Controllers::EarningFeedbackController>();
  ASSERT_TRUE(height && money && upgrades && !upgrades->buttonElements.empty() && feedbacks.size() == 1);
  auto* feedback = feedbacks.front();
  auto* button = upgrades->buttonElements.front().Get();
  auto* upgradeController = UpgradeController::Instance();
  ASSERT_TRUE(button && upgradeController);

  struct Pill {
    std::string name;
    Engine::UI::Label* label;
    std::string icon;  // a sibling of the label that must stay uncovered
    std::function<void(double)> show;
  };
  auto find = [](Engine::Component& from, const std::string& path) -> Engine::Transform* {
    return from.GetTransform().Parent() ? from.GetTransform().Parent()->Find(path) : nullptr;
  };
  const std::vector<Pill> pills{
      {"height", height->height.Get(), "ArrowBadge", [&](double v) {
         // Frozen as at the first hit, so the flight's own readings do not overwrite it.
         height->IsUpdating = true;
         height->UpdateHeight(static_cast<float>(v));
         height->IsUpdating = false;
       }},
      {"money", money->Owner().GetTransform().Find("Pill/Count")->Owner().GetComponent<Engine::UI::Label>(), "Coin",
       [&](double v) { money->numberDisplay->InitializeValue(static_cast<int>(std::min<double>(v, INT_MAX))); }},
      {"price", button->costText.Get(), "Coin",
       [&](double v) {
         upgradeController->heightCost = static_cast<std::int32_t>(std::min<double>(v, INT_MAX));
         for (auto& b : upgrades->buttonElements) b->UpdateCost();
       }},
      {"level total", feedback->totalLabel.Get(), "Coin",
       [&](double v) { feedback->ShowTotal(static_cast<int>(std::min<double>(v, INT_MAX))); }},
  };
  // 999999999 is the widest compact number ("999.9M"); INT_MAX the largest ("2.1B").
  const double values[] = {0, 999.99, 9999.99, 999999999, INT_MAX};
  for (const Pill& p : pills) {
    ASSERT_NE(p.label, nullptr) << p.name;
    for (double v : values) {
      p.show(v);
      RunFrames(1);
      Engine::UI::Canvas::ForceUpdateCanvases(World());
      const Engine::UI::Label& label = *p.label;
      const Engine::Transform* pillNode = label.GetTransform().Parent();
      const Engine::Transform* icon = find(*p.label, p.icon);
      ASSERT_TRUE(pillNode && icon) << p.name;
      const Rect pillRect = pillNode->Owner().GetComponent<Engine::UI::UiRect>()->ScreenRect();
      const Rect iconRect = icon->Owner().GetComponent<Engine::UI::UiRect>()->ScreenRect();
      const Rect labelRect = RectOf(label);
      const float scale = labelRect.width / label.Owner().GetComponent<Engine::UI::UiRect>()->Size().x;
      const float outline = label.outlineColor.a > 0 ? label.outlineWidth : 0.0f;
      const float drawn = (Engine::UI::Label::MeasureWidth(label.text, label.fontSize, label.fontStyle) + 2 * outline) * scale;
      const std::string at = p.name + " at " + std::to_string(v) + " \"" + label.text + "\"";
      EXPECT_LE(drawn, labelRect.width + 0.5f) << at;
      EXPECT_TRUE(Inside(labelRect, pillRect)) << at << ": label " << Describe(labelRect) << ", pill " << Describe(pillRect);
      EXPECT_FALSE(Meet(labelRect, iconRect)) << at << ": label " << Describe(labelRect) << ", icon " << Describe(iconRect);
    }
  }
}

// --- "+N" pop-ups landing together ---------------------------------------------------------------

TEST_F(CrashHud, PaymentsTogetherGrowOneNumberAndApartEachShowTheirOwn) {
  Start(0, 0);
  auto feedbacks = World().FindAll<UI::Controllers::EarningFeedbackController>();
  ASSERT_EQ(feedbacks.size(), 1u);
  auto& feedback = *feedbacks.front();
  const Engine::Vector3 spot = level->player->GetTransform().Position();
  const Engine::Camera* lens = Engine::Camera::Main(World());
  ASSERT_NE(lens, nullptr);
  // A world step that moves a pop-up's start by about this many canvas units.
  auto aside = [&](float canvasUnits) {
    Engine::Vector2 a, b;
    const Engine::Vector3 right = lens->GetTransform().Right();
    feedback.CanvasPoint(spot, feedback.canvasSize, a);
    feedback.CanvasPoint(spot + right, feedback.canvasSize, b);
    return spot + right * (canvasUnits / glm::distance(a, b));
  };
  struct Case {
    const char* name;
    double secondAfter;  // real seconds
    float apart;         // canvas units
    int live;
    std::string firstText;
  };
  const Case cases[] = {
      {"same spot at once", 0.0, 0, 1, "+12"},
      {"close and soon", 0.2, 25, 1, "+12"},
      {"too late", 0.45, 0, 2, "+5"},
      {"too far", 0.0, 120, 2, "+5"},
  };
  for (const Case& c : cases) {
    feedback.Initialize();
    feedback.Open();
    feedback.Pop(5, spot);
    const double t0 = Engine::Time::UnscaledTime();
    while (Engine::Time::UnscaledTime() - t0 < c.secondAfter) World().RunFrame();
    feedback.Pop(7, aside(c.apart));
    EXPECT_EQ(feedback.LivePopups(), c.live) << c.name;
    EXPECT_EQ(feedback.popups.front()->text, c.firstText) << c.name;
    RunFrames(90);
    EXPECT_EQ(feedback.LivePopups(), 0) << c.name << ": all risen and gone";
  }
}

}  // namespace
