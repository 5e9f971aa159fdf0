// Pointer dispatch: down, up, click and drag to the nearest handlers, blockers, the interactable
// rules, and what game code learns about the pointer in its frame callback.
#include "engine/ui/EventSystem.h"

#include <gtest/gtest.h>

#include "engine/core/Input.h"
#include "engine/ui/Blocker.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiTest.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace Engine::UI {
namespace {

using Testing::ExpectNear;
using Testing::PointerSpy;
using Testing::UiWorld;
using Strings = std::vector<std::string>;

// The click handler keeps a reference to this object, so it must stay at its address while the
// button can still fire.
struct Clickable {
  Button* button;
  int clicks = 0;
};

// Counts a button's clicks for the life of the test.
void CountClicks(Clickable& c) {
  // Captures the reference, not a copy: the count is read from the caller's own object.
  c.button->OnClick.Subscribe([&c] { ++c.clicks; });
}

// A screen of 1080 by 1920 with two buttons side by side. They are 300 wide and centred 250 left
// and right of the middle, so they cover x from 140 to 440 and from 640 to 940 with a gap between
// them.
struct ButtonScreen : UiWorld {
  ButtonScreen() {
    left.button = &MakeButton("Left", {-250, 0});
    right.button = &MakeButton("Right", {250, 0});
    // The button pointers have no initial value, so both must be set before the handlers are
    // subscribed through them.
    CountClicks(left);
    CountClicks(right);
  }
  Button& MakeButton(const std::string& name, Vector2 position) {
    Image& body = Centered(name, nullptr, {300, 150}, position);
    return body.Owner().AddComponent<Button>();
  }
  Clickable left, right;
  // Screen points in pixels: 540 - 250 = 290 and 540 + 250 = 790 at half the height, 960. The
  // empty point lies far above both buttons.
  const Vector2 leftPoint{290, 960}, rightPoint{790, 960}, emptyPoint{540, 300};
};

TEST(EventSystem, ClicksOnlyWhenReleasedOverThePressedObject) {
  ButtonScreen ui;
  UiTest::PressAt(ui.world, ui.leftPoint);
  UiTest::Release(ui.world);
  EXPECT_EQ(ui.left.clicks, 1);

  // Dragged off before the release: no click, on either button.
  UiTest::PressAt(ui.world, ui.leftPoint);
  UiTest::MoveTo(ui.world, ui.rightPoint);
  UiTest::Release(ui.world);
  // Pressed on nothing, released on a button: no click either.
  UiTest::PressAt(ui.world, ui.emptyPoint);
  UiTest::MoveTo(ui.world, ui.rightPoint);
  UiTest::Release(ui.world);
  // Still the one click from the first press: neither of the two attempts above added any.
  EXPECT_EQ(ui.left.clicks, 1);
  EXPECT_EQ(ui.right.clicks, 0);

  // Leaving and coming back before the release still clicks.
  UiTest::PressAt(ui.world, ui.rightPoint);
  UiTest::MoveTo(ui.world, ui.emptyPoint);
  UiTest::MoveTo(ui.world, ui.rightPoint);
  UiTest::Release(ui.world);
  EXPECT_EQ(ui.right.clicks, 1);

  // Down and up within one frame.
  ui.world.InputData().Push({PointerEvent::Kind::Move, ui.leftPoint});
  ui.world.InputData().Push({PointerEvent::Kind::Down, ui.leftPoint});
  ui.world.InputData().Push({PointerEvent::Kind::Up, ui.leftPoint});
  // All three queued events are handled in this one frame, in the order they were pushed. The move
  // comes first so that the press has a position over the button.
  ui.world.RunFrame();
  EXPECT_EQ(ui.left.clicks, 2);
}

TEST(EventSystem, HandsEventsToTheNearestHandlerAboveTheHit) {
  UiWorld ui;
  Image& card = ui.Centered("Card", nullptr, {600, 400});
  auto& spy = card.Owner().AddComponent<PointerSpy>();
  UiRect& iconRect = ui.Element("Icon", &card.GetTransform(), {0.5f, 0.5f}, {100, 100});
  iconRect.Owner().AddComponent<Image>();  // a target without handlers: events go up to the card
  UiTest::PressAt(ui.world, {540, 960});
  // A reference to the event system's own data, so the checks after the release read the state as
  // it is then.
  const PointerEventData& p = ui.events->PointerData();
  // The raw press names the object that was hit, while pointerPress names the ancestor whose
  // handler took the event.
  EXPECT_EQ(p.rawPointerPress.Get(), &iconRect.Owner());
  EXPECT_EQ(p.pointerPress.Get(), &card.Owner());
  EXPECT_EQ(p.pointerPressRaycast.object.Get(), &iconRect.Owner());
  UiTest::Release(ui.world);
  EXPECT_EQ(spy.events, (Strings{"down", "up", "click"}));
  // The release clears the current press, but lastPress still remembers who had it.
  EXPECT_FALSE(p.pointerPress.Exists());
  EXPECT_EQ(p.lastPress.Get(), &card.Owner());

  // A disabled handler is skipped and the search goes on upwards.
  auto& inner = iconRect.Owner().AddComponent<PointerSpy>();
  inner.SetEnabled(false);
  UiTest::PressAt(ui.world, {540, 960});
  UiTest::Release(ui.world);
  EXPECT_TRUE(inner.events.empty());
  // Three events from the first press and three from the second: the card got the whole set again,
  // although a nearer spy exists.
  EXPECT_EQ(spy.events.size(), 6u);
}

TEST(EventSystem, BlockerSwallowsPressesMeantForWhatLiesBeneath) {
  ButtonScreen ui;
  // The popup is a canvas of its own, created with 5 as its order, and it is hit before the canvas
  // that holds the two buttons.
  Canvas& popupCanvas = Canvas::Create(ui.world, "Popup", 5);
  Blocker& blocker = ui.world.CreateObject("Background", &popupCanvas.GetTransform()).AddComponent<Blocker>();
  int swallowed = 0;
  blocker.Pressed.Subscribe([&] { ++swallowed; });
  // The popup's own button lies above its blocker and still works.
  Image& closeBody = ui.Centered("Close", &popupCanvas.GetTransform(), {200, 200}, {0, -600});
  Clickable close{&closeBody.Owner().AddComponent<Button>()};
  CountClicks(close);

  // The path begins with the name of the canvas, followed by the element below it.
  EXPECT_TRUE(UiTest::Click(ui.world, "Popup/Close"));
  UiTest::PressAt(ui.world, ui.leftPoint);
  EXPECT_TRUE(ui.events->IsPointerOverUi());
  UiTest::Release(ui.world);
  UiTest::PressAt(ui.world, ui.emptyPoint);
  UiTest::Release(ui.world);
  EXPECT_EQ(close.clicks, 1);
  EXPECT_EQ(ui.left.clicks, 0);
  // One press over the left button and one over the empty point. The click on Close is not among
  // them, because that button was hit before the blocker.
  EXPECT_EQ(swallowed, 2);

  // Hiding the canvas object takes the blocker out of the hit test too, so the same press now
  // reaches the button beneath.
  popupCanvas.Owner().SetActive(false);
  UiTest::PressAt(ui.world, ui.leftPoint);
  UiTest::Release(ui.world);
  EXPECT_EQ(ui.left.clicks, 1);
}

TEST(EventSystem, IgnoresClicksOnControlsThatAreNotInteractable) {
  ButtonScreen ui;
  // Two ways to switch a control off are covered: the button's own flag on the left, and a group
  // on the button's object on the right.
  ui.left.button->interactable = false;
  auto& group = ui.right.button->Owner().AddComponent<CanvasGroup>();
  group.interactable = false;

  UiTest::PressAt(ui.world, ui.leftPoint);
  EXPECT_FALSE(ui.left.button->IsPressed());
  EXPECT_TRUE(ui.events->IsPointerOverUi());  // still a target: the press does not reach the game
  UiTest::Release(ui.world);
  UiTest::PressAt(ui.world, ui.rightPoint);
  UiTest::Release(ui.world);
  EXPECT_EQ(ui.left.clicks, 0);
  EXPECT_EQ(ui.right.clicks, 0);

  // Made interactable during the press: the click at the release counts.
  UiTest::PressAt(ui.world, ui.rightPoint);
  // Whether the click counts is decided at the release. The press made while the group was off is
  // still remembered, so switching the group on in between is enough.
  group.interactable = true;
  UiTest::Release(ui.world);
  EXPECT_EQ(ui.right.clicks, 1);
}

TEST(EventSystem, ShowsThePressedAndDisabledLooks) {
  ButtonScreen ui;
  Button& b = *ui.left.button;
  Graphic& body = *b.Owner().GetComponent<Graphic>();
  UiTest::PressAt(ui.world, ui.leftPoint);
  EXPECT_TRUE(b.IsPressed());
  EXPECT_EQ(body.Tint(), b.pressedColor);
  UiTest::MoveTo(ui.world, ui.emptyPoint);  // held: pressed until the release
  EXPECT_EQ(body.Tint(), b.pressedColor);
  UiTest::Release(ui.world);
  EXPECT_EQ(body.Tint(), b.normalColor);
  b.interactable = false;
  // Only a field was set, so a frame has to pass before the disabled look is checked.
  ui.world.RunFrame();
  EXPECT_EQ(body.Tint(), b.disabledColor);

  Button& r = *ui.right.button;
  r.transition = Transition::Scale;
  // A scale other than 1 shows that the pressed look multiplies the button's own scale and that
  // the release restores 2, not 1. It has to be set before the press.
  r.GetTransform().SetLocalScale({2, 2, 1});
  UiTest::PressAt(ui.world, ui.rightPoint);
  EXPECT_FLOAT_EQ(r.GetTransform().LocalScale().x, 2 * r.pressedScale);
  UiTest::Release(ui.world);
  EXPECT_FLOAT_EQ(r.GetTransform().LocalScale().x, 2);
}

TEST(EventSystem, DragsPastTheThresholdAndEndsTheDragAtTheRelease) {
  UiWorld ui;
  Image& area = ui.Centered("Area", nullptr, {800, 800});
  auto& spy = area.Owner().AddComponent<PointerSpy>();
  UiTest::PressAt(ui.world, {540, 960});
  UiTest::MoveTo(ui.world, {545, 960});  // under the 10 px threshold
  EXPECT_FALSE(ui.events->PointerData().dragging);
  // Now 60 px from the press at 540, which is past the threshold, so this one move gives both the
  // begin and the first drag.
  UiTest::MoveTo(ui.world, {600, 960});
  EXPECT_TRUE(ui.events->PointerData().dragging);
  // The delta counts from the previous pointer position and not from the press: 600 - 545 = 55.
  ExpectNear(ui.events->PointerData().delta, {55, 0});
  UiTest::MoveTo(ui.world, {650, 990});
  ui.world.RunFrame();  // held still: no drag event
  UiTest::Release(ui.world);
  // The same object handles press and drag, so the release over it still clicks.
  EXPECT_EQ(spy.events, (Strings{"down", "begin", "drag", "drag", "up", "click", "end"}));
  EXPECT_FALSE(ui.events->PointerData().dragging);
}

// The button is the nearest handler for the press and the list the nearest for the drag, so the
// two roles go to different objects.
TEST(EventSystem, DragTakenByAParentCancelsTheButtonsPress) {
  UiWorld ui;
  Image& list = ui.Centered("List", nullptr, {800, 1200});
  auto& scroller = list.Owner().AddComponent<PointerSpy>();
  Image& item = ui.Centered("Item", &list.GetTransform(), {600, 200});
  Button& button = item.Owner().AddComponent<Button>();
  int clicks = 0;
  button.OnClick.Subscribe([&] { ++clicks; });

  UiTest::PressAt(ui.world, {540, 960});
  EXPECT_TRUE(button.IsPressed());
  // The drag handler is already chosen at the press, before the pointer has moved at all.
  EXPECT_EQ(ui.events->PointerData().pointerDrag.Get(), &list.Owner());
  // A move of 40 px passes the threshold and starts the drag on the list.
  UiTest::MoveTo(ui.world, {540, 1000});
  EXPECT_FALSE(button.IsPressed());  // the drag handed it an up
  EXPECT_FALSE(ui.events->PointerData().eligibleForClick);
  // Coming back to the button does not make the press count again, since eligibility for a click
  // was lost when the drag began.
  UiTest::MoveTo(ui.world, {540, 960});
  UiTest::Release(ui.world);
  EXPECT_EQ(clicks, 0);
  // The list sees no down or up, because those went to the button: the first move gives begin and
  // drag, the second a drag, and the release the end.
  EXPECT_EQ(scroller.events, (Strings{"begin", "drag", "drag", "end"}));
}

// Game code reading the pointer in its frame callback, as the character's launch does.
class LaunchProbe : public Component {
 public:
  // One entry for each frame in which the pointer went down, and in the list below for each frame
  // in which it went up.
  std::vector<bool> pressesOverUi;
  std::vector<bool> releasesFromUi;

 protected:
  // The answers are right only if the event system has handled the frame's input before this
  // callback runs. The press is judged by where the pointer is now, the release by where its press
  // began.
  void OnFrame() override {
    auto& events = EventSystem::Of(Owner().GetWorld());
    if (Input::GetPointerDown()) pressesOverUi.push_back(events.IsPointerOverUi());
    if (Input::GetPointerUp()) releasesFromUi.push_back(events.PressStartedOverUi());
  }
};

TEST(EventSystem, TellsGameCodeWhetherThePressLandedOnTheUi) {
  ButtonScreen ui;
  auto& probe = ui.world.CreateObject("Probe").AddComponent<LaunchProbe>();
  EXPECT_FALSE(ui.events->IsPointerOverUi());  // no pointer yet
  // A frame without any press or release must add nothing to the probe's lists.
  ui.world.RunFrame();

  UiTest::PressAt(ui.world, ui.leftPoint);
  UiTest::MoveTo(ui.world, ui.emptyPoint);
  EXPECT_FALSE(ui.events->IsPointerOverUi());  // over the play area now
  UiTest::Release(ui.world);
  UiTest::PressAt(ui.world, ui.emptyPoint);
  EXPECT_FALSE(ui.events->IsPointerOverUi());
  UiTest::MoveTo(ui.world, ui.rightPoint);
  EXPECT_TRUE(ui.events->IsPointerOverUi());
  UiTest::Release(ui.world);

  // The first press was on a button and the second on the empty point. The releases give the same
  // answers, although the first ended over nothing and the second over a button.
  EXPECT_EQ(probe.pressesOverUi, (std::vector<bool>{true, false}));
  EXPECT_EQ(probe.releasesFromUi, (std::vector<bool>{true, false}));
}

TEST(EventSystem, SurvivesThePressedObjectBeingDestroyed) {
  ButtonScreen ui;
  UiTest::PressAt(ui.world, ui.leftPoint);
  ui.world.Destroy(ui.left.button->Owner());
  // After this frame the left button is gone and its pointer must not be followed. The click count
  // stays readable because it lives in the screen object.
  ui.world.RunFrame();
  UiTest::Release(ui.world);
  EXPECT_EQ(ui.left.clicks, 0);
  // The handle to the destroyed object reports that nothing is there, and the next press works as
  // usual.
  EXPECT_FALSE(ui.events->PointerData().lastPress.Exists());
  UiTest::PressAt(ui.world, ui.rightPoint);
  UiTest::Release(ui.world);
  EXPECT_EQ(ui.right.clicks, 1);
}

TEST(Toggle, FlipsOnEachClickAndReportsTheNewState) {
  UiWorld ui;
  Image& body = ui.Centered("Switch", nullptr, {200, 100});
  Toggle& toggle = body.Owner().AddComponent<Toggle>();
  Image& check = ui.Centered("Check", &body.GetTransform(), {50, 50});
  // The graphic has to be attached before the state is set, so that the check mark can follow it.
  toggle.graphic = Handle<Graphic>(&check);
  // Sets the starting state without an event, and the list of changes below starts empty.
  toggle.SetIsOnWithoutNotify(true);
  std::vector<bool> changes;
  toggle.OnValueChanged.Subscribe([&](bool on) { changes.push_back(on); });
  EXPECT_TRUE(check.Enabled());

  EXPECT_TRUE(UiTest::Click(ui.world, "Canvas/Switch"));
  EXPECT_FALSE(toggle.IsOn());
  EXPECT_FALSE(check.Enabled());
  EXPECT_TRUE(UiTest::Click(ui.world, "Canvas/Switch"));
  toggle.interactable = false;
  // The click finds its target and returns true, but that does not mean the toggle flipped.
  EXPECT_TRUE(UiTest::Click(ui.world, "Canvas/Switch"));
  // Starting from on, the first click gives false and the second true. The third left no entry
  // because the toggle was not interactable.
  EXPECT_EQ(changes, (std::vector<bool>{false, true}));
}

}  // namespace
}  // namespace Engine::UI
