// Which raycast target the pointer hits: the top-most by canvas order and hierarchy, and only
// targets that are shown, enabled and let through by their groups and masks.
#include "engine/ui/UiRaycaster.h"

#include <functional>

#include <gtest/gtest.h>

#include "engine/ui/Blocker.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CutoutMaskImage.h"
#include "engine/ui/Label.h"
#include "engine/ui/Mask.h"
#include "engine/ui/UiTest.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace Engine::UI {
namespace {

using Testing::UiWorld;

const Vector2 MIDDLE{540, 960};

SceneObject* HitAt(World& world, Vector2 p) { return UiRaycaster::Raycast(world, p).object.Get(); }

TEST(UiRaycaster, PicksTheTopMostByHierarchyOrder) {
  UiWorld ui;
  Image& back = ui.Centered("Back", nullptr, {800, 800});
  Image& child = ui.Centered("Child", &back.GetTransform(), {200, 200});
  Image& front = ui.Centered("Front", nullptr, {400, 400}, {0, -300});  // overlaps Back's lower part

  EXPECT_EQ(HitAt(ui.world, MIDDLE), &child.Owner());                 // children over parents
  EXPECT_EQ(HitAt(ui.world, {540, 1260}), &front.Owner());           // later siblings over earlier
  EXPECT_EQ(HitAt(ui.world, {200, 700}), &back.Owner());
  EXPECT_EQ(HitAt(ui.world, {20, 20}), nullptr);

  front.GetTransform().SetAsFirstSibling();
  EXPECT_EQ(HitAt(ui.world, {540, 1260}), &back.Owner());

  // Every hit, top-most first.
  const auto all = UiRaycaster::RaycastAll(ui.world, MIDDLE);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].object.Get(), &child.Owner());
  EXPECT_EQ(all[1].object.Get(), &back.Owner());
  EXPECT_GT(all[0].depth, all[1].depth);
}

TEST(UiRaycaster, PicksTheTopMostByCanvasSortOrder) {
  UiWorld ui;
  Image& base = ui.Centered("Base", nullptr, {600, 600});
  Canvas& popups = Canvas::Create(ui.world, "Popups", 10);
  Image& popup = ui.Centered("Popup", &popups.GetTransform(), {300, 300});
  Canvas& late = Canvas::Create(ui.world, "Late", 0);  // same order as the first: created later, on top
  Image& lateImage = ui.Centered("LateImage", &late.GetTransform(), {500, 500});

  EXPECT_EQ(HitAt(ui.world, MIDDLE), &popup.Owner());
  EXPECT_EQ(UiRaycaster::Raycast(ui.world, MIDDLE).sortOrder, 10);
  EXPECT_EQ(HitAt(ui.world, {540, 1200}), &lateImage.Owner());
  EXPECT_EQ(HitAt(ui.world, {540, 1240}), &base.Owner());

  // A nested canvas with its own order lifts its subtree above the later siblings.
  Canvas& nested = base.Owner().AddComponent<Canvas>();
  nested.overrideSorting = true;
  nested.sortOrder = 5;
  EXPECT_EQ(HitAt(ui.world, {540, 1200}), &base.Owner());
  EXPECT_EQ(HitAt(ui.world, MIDDLE), &popup.Owner());
  nested.overrideSorting = false;  // back to an ordinary rect of its canvas
  EXPECT_EQ(HitAt(ui.world, {540, 1200}), &lateImage.Owner());
}

TEST(UiRaycaster, SkipsTargetsThatAreHiddenDisabledOrLetThrough) {
  struct Case {
    const char* name;
    std::function<void(UiWorld&, Image& top)> change;
    bool topStillHit;
  };
  const Case cases[] = {
      {"raycastTarget off", [](UiWorld&, Image& top) { top.raycastTarget = false; }, false},
      {"object inactive", [](UiWorld&, Image& top) { top.Owner().SetActive(false); }, false},
      {"parent inactive", [](UiWorld&, Image& top) { top.GetTransform().Parent()->Owner().SetActive(false); }, false},
      {"graphic disabled", [](UiWorld&, Image& top) { top.SetEnabled(false); }, false},
      {"canvas disabled", [](UiWorld& ui, Image&) { ui.canvas->SetEnabled(false); }, false},
      {"scaled to nothing", [](UiWorld&, Image& top) { top.GetTransform().SetLocalScale({0, 0, 1}); }, false},
      {"group lets raycasts through",
       [](UiWorld&, Image& top) { top.GetTransform().Parent()->Owner().AddComponent<CanvasGroup>().blocksRaycasts = false; },
       false},
      {"inner group ignores the outer one",
       [](UiWorld&, Image& top) {
         top.GetTransform().Parent()->Owner().AddComponent<CanvasGroup>().blocksRaycasts = false;
         top.Owner().AddComponent<CanvasGroup>().ignoreParentGroups = true;
       },
       true},
      {"disabled group has no effect",
       [](UiWorld&, Image& top) {
         auto& g = top.GetTransform().Parent()->Owner().AddComponent<CanvasGroup>();
         g.blocksRaycasts = false;
         g.SetEnabled(false);
       },
       true},
      {"transparent colour still blocks", [](UiWorld&, Image& top) { top.color.a = 0; }, true},
      {"faded group still blocks",
       [](UiWorld&, Image& top) { top.GetTransform().Parent()->Owner().AddComponent<CanvasGroup>().alpha = 0; },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UiWorld ui;
    Image& bottom = Canvas::Create(ui.world, "Under", -1).Owner().AddComponent<Image>();  // whole screen
    UiRect& panel = ui.Element("Panel", nullptr, {0.5f, 0.5f}, {600, 600});
    Image& top = ui.Centered("Top", &panel.GetTransform(), {400, 400});
    c.change(ui, top);
    EXPECT_EQ(HitAt(ui.world, MIDDLE), c.topStillHit ? &top.Owner() : &bottom.Owner());
  }
}

TEST(UiRaycaster, LabelsAreNotTargetsUnlessAsked) {
  UiWorld ui;
  Image& button = ui.Centered("Button", nullptr, {400, 120});
  Label& text = ui.world.CreateObject("Text", &button.GetTransform()).AddComponent<Label>();
  text.text = "Collect";
  EXPECT_EQ(HitAt(ui.world, MIDDLE), &button.Owner());
  text.raycastTarget = true;
  EXPECT_EQ(HitAt(ui.world, MIDDLE), &text.Owner());
}

TEST(UiRaycaster, MasksClipHitsAndCutoutsInvertTheInnermostMask) {
  UiWorld ui;
  Image& window = ui.Centered("Window", nullptr, {400, 400});  // screen 340..740 x 760..1160
  window.Owner().AddComponent<Mask>();
  Image& wide = ui.Centered("Wide", &window.GetTransform(), {1000, 100});
  EXPECT_EQ(HitAt(ui.world, MIDDLE), &wide.Owner());
  EXPECT_EQ(HitAt(ui.world, {900, 960}), nullptr);  // on Wide, but outside the mask
  EXPECT_EQ(HitAt(ui.world, {540, 800}), &window.Owner());  // the mask's own graphic

  // A full-screen overlay with a hole where the mask is.
  UiRect& overlayRect = UiRect::Create(ui.world, "Overlay", &window.GetTransform());
  overlayRect.SetSizeDelta({4000, 4000});
  CutoutMaskImage& overlay = overlayRect.Owner().AddComponent<CutoutMaskImage>();
  EXPECT_EQ(HitAt(ui.world, {100, 100}), &overlay.Owner());
  EXPECT_EQ(HitAt(ui.world, MIDDLE), &wide.Owner());

  // Blockers cover the screen but a mask still clips them.
  Blocker& blocker = ui.world.CreateObject("Blocker", &ui.canvas->GetTransform()).AddComponent<Blocker>();
  EXPECT_EQ(HitAt(ui.world, {5, 1915}), &blocker.Owner());
  blocker.GetTransform().SetParent(&window.GetTransform(), false);
  EXPECT_EQ(HitAt(ui.world, {5, 1915}), &overlay.Owner());
  EXPECT_EQ(HitAt(ui.world, MIDDLE), &blocker.Owner());
}

// What lies under a pointer that does not move is kept between frames; every way the UI can
// change under it without anything being added or removed must still be seen at once.
TEST(UiRaycaster, AnIdlePointerSeesTheUiChangeUnderIt) {
  struct Case {
    const char* change;
    std::function<void(UiWorld&, Image& target, Image& under)> apply;
    bool targetStillHit;
  };
  const Case cases[] = {
      {"the target moved away", [](UiWorld&, Image& t, Image&) { t.GetTransform().SetLocalPosition({0, 600, 0}); }, false},
      {"its parent shrunk to nothing", [](UiWorld&, Image& t, Image& u) { u.GetTransform().SetLocalScale({0, 0, 1}); }, false},
      {"its rect shrunk", [](UiWorld&, Image& t, Image&) { t.Owner().GetComponent<UiRect>()->SetSizeDelta({10, 10}); }, false},
      {"it stopped being a target", [](UiWorld&, Image& t, Image&) { t.raycastTarget = false; }, false},
      {"a group stopped blocking", [](UiWorld&, Image& t, Image&) { t.Owner().AddComponent<CanvasGroup>(); }, true},
      {"the screen changed", [](UiWorld& ui, Image&, Image&) { ui.world.ScreenData().width = 2000; }, false},
      {"it moved while hidden and was shown again",
       [](UiWorld& ui, Image& t, Image&) {
         t.Owner().SetActive(false);
         ui.world.RunFrame();
         t.GetTransform().SetLocalPosition({0, 600, 0});
         ui.world.RunFrame();
         t.Owner().SetActive(true);
       },
       false},
      {"nothing", [](UiWorld&, Image&, Image&) {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    UiWorld ui;
    Image& under = ui.Centered("Under", nullptr, {800, 800});
    Image& target = ui.Centered("Target", &under.GetTransform(), {200, 200});
    // Off the target's centre, so that a smaller target misses it.
    const Vector2 pointer = MIDDLE + Vector2(80, 0);
    UiTest::MoveTo(ui.world, pointer);
    ui.world.RunFrame();
    ASSERT_EQ(ui.events->PointerData().pointerCurrentRaycast.object.Get(), &target.Owner());
    c.apply(ui, target, under);
    ui.world.RunFrame();
    EXPECT_EQ(ui.events->PointerData().pointerCurrentRaycast.object.Get() == &target.Owner(), c.targetStillHit);
    EXPECT_EQ(HitAt(ui.world, pointer) == &target.Owner(), c.targetStillHit);
  }
}

TEST(UiRaycaster, AnIdlePointerSeesGroupsAndCanvasOrderChange) {
  UiWorld ui;
  Image& base = ui.Centered("Base", nullptr, {600, 600});
  Canvas& popups = Canvas::Create(ui.world, "Popups", 10);
  Image& popup = ui.Centered("Popup", &popups.GetTransform(), {300, 300});
  CanvasGroup& group = popup.Owner().AddComponent<CanvasGroup>();
  UiTest::MoveTo(ui.world, MIDDLE);
  const auto hit = [&] { return ui.events->PointerData().pointerCurrentRaycast.object.Get(); };
  EXPECT_EQ(hit(), &popup.Owner());
  group.blocksRaycasts = false;
  ui.world.RunFrame();
  EXPECT_EQ(hit(), &base.Owner());
  group.blocksRaycasts = true;
  popups.sortOrder = -1;
  ui.world.RunFrame();
  EXPECT_EQ(hit(), &base.Owner());
  popups.sortOrder = 1;
  ui.world.RunFrame();
  EXPECT_EQ(hit(), &popup.Owner());
}

// The feedback screen's layout: a button on a panel, a caption beside it, and above both a
// screen that lets presses through, with a pop-up that could be hit if it blocked.
struct HeldPointerScene {
  HeldPointerScene() {
    panel = &ui.Centered("Panel", nullptr, {800, 800});
    button = &ui.Centered("Button", &panel->GetTransform(), {300, 120});
    button->Owner().AddComponent<Button>();
    ui.Element("Caption", &panel->GetTransform(), {0.5f, 0.5f}, {300, 120}, OFF_POINTER).Owner().AddComponent<Label>();
    Canvas& feedback = Canvas::Create(ui.world, "Feedback", 10);
    group = &feedback.Owner().AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    popup = &ui.Element("Popup", &feedback.GetTransform(), {0.5f, 0.5f}, {300, 120}, OFF_POINTER).Owner().AddComponent<Label>();
    popup->raycastTarget = true;
    UiTest::PressAt(ui.world, MIDDLE);
  }
  SceneObject* Hit() { return ui.events->PointerData().pointerCurrentRaycast.object.Get(); }
  void MoveUp(const char* name) {
    Transform& t = ui.world.FindObject(name)->GetTransform();
    t.SetLocalPosition(t.LocalPosition() + Vector3(0, -OFF_POINTER.y, 0));
  }

  static constexpr Vector2 OFF_POINTER{0, -600};
  UiWorld ui;
  Image* panel = nullptr;
  Image* button = nullptr;
  CanvasGroup* group = nullptr;
  Label* popup = nullptr;
};

// A held pointer is asked about every frame: moves of what cannot be hit (pop-ups on a
// pass-through screen, a label that is no target) must not cost a walk of the UI, while a move of
// what can be hit, or of what holds it, is seen at once.
TEST(UiRaycaster, AHeldPointerKeepsItsHitsUntilSomethingHittableMoves) {
  struct Case {
    const char* moved;
    const char* hitAfter;  // null: nothing
    bool walksAgain;
  };
  const Case cases[] = {
      {"Popup", "Button", false},
      {"Caption", "Button", false},
      {"Button", "Panel", true},
      {"Panel", nullptr, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.moved);
    HeldPointerScene scene;
    ASSERT_EQ(scene.Hit(), &scene.button->Owner());
    scene.ui.world.RunFrame();
    const unsigned long long walks = UiRaycaster::Walks();
    scene.MoveUp(c.moved);
    scene.ui.world.RunFrame();
    SceneObject* expected = c.hitAfter ? scene.ui.world.FindObject(c.hitAfter) : nullptr;
    EXPECT_EQ(scene.Hit(), expected);
    EXPECT_EQ(HitAt(scene.ui.world, MIDDLE), expected);
    EXPECT_EQ(UiRaycaster::Walks() > walks, c.walksAgain);
  }
}

// What can be hit is decided again whenever a group or target flag changes: a pop-up whose
// screen starts blocking is hit where it moves to.
TEST(UiRaycaster, APassThroughScreenThatStartsBlockingIsHitWhereItMovesTo) {
  HeldPointerScene scene;
  scene.group->blocksRaycasts = true;
  scene.ui.world.RunFrame();
  ASSERT_EQ(scene.Hit(), &scene.button->Owner());
  scene.MoveUp("Popup");
  scene.ui.world.RunFrame();
  EXPECT_EQ(scene.Hit(), &scene.popup->Owner());

  // Moved away while it was no target, and then made one again: its next move still counts.
  scene.popup->raycastTarget = false;
  scene.ui.world.RunFrame();
  EXPECT_EQ(scene.Hit(), &scene.button->Owner());
  Transform& popup = scene.popup->GetTransform();
  popup.SetLocalPosition(popup.LocalPosition() + Vector3(HeldPointerScene::OFF_POINTER, 0));
  scene.ui.world.RunFrame();
  scene.popup->raycastTarget = true;
  scene.ui.world.RunFrame();
  EXPECT_EQ(scene.Hit(), &scene.button->Owner());
  scene.MoveUp("Popup");
  scene.ui.world.RunFrame();
  EXPECT_EQ(scene.Hit(), &scene.popup->Owner());
}

}  // namespace
}  // namespace Engine::UI
