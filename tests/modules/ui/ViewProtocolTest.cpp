// The open and close protocol of views: the plain one, and the animated one popups and panels
// share, with its blockers and the requests deferred while an animation runs.
#include <gtest/gtest.h>

#include "UiTestScreens.h"
#include "engine/core/Time.h"

namespace UiModuleTest {
namespace {

// Mounts screens through the module, calls Open and Close on their controllers, and reads the
// result from the view's state, its blockers and its BindLog. The plain view switches at once,
// while popup and panel views run a tween, so their tests step frames until Animating turns false.
// A request made during a tween waits in DoAfterAnimation and runs when the tween ends. The last
// test uses the same slot to let a panel unmount itself once it has closed.
bool Shown(const Engine::Handle<Engine::SceneObject>& object) { return object->ActiveSelf(); }

using PlainViews = UiFixture;

TEST_F(PlainViews, OpenBindsBeforeShowingAndCloseHidesBeforeUnbinding) {
  StartModule();
  PlainController* screen = MountNow<PlainController>();
  ASSERT_NE(screen, nullptr);
  PlainView& view = *screen->View();
  EXPECT_FALSE(Shown(view.contentRoot)) << "initialised hidden";

  screen->Open();
  // The repeated call must have no effect: another Bind would raise binds to 2.
  screen->Open();
  EXPECT_TRUE(view.Opened());
  EXPECT_TRUE(Shown(view.contentRoot));
  EXPECT_EQ(view.log.binds, 1);
  // Bind ran while the content was still hidden, so content that is not yet filled in does not
  // show.
  EXPECT_FALSE(view.log.contentShownAtBind);

  screen->Close();
  screen->Close();
  EXPECT_FALSE(view.Opened());
  EXPECT_FALSE(Shown(view.contentRoot));
  EXPECT_EQ(view.log.unbinds, 1);
  EXPECT_FALSE(view.log.contentShownAtUnbind);
}

TEST_F(PlainViews, ClosingAViewNeverOpenedDoesNotUnbind) {
  StartModule();
  PlainController* screen = MountNow<PlainController>();
  ASSERT_NE(screen, nullptr);
  screen->Close();
  EXPECT_EQ(screen->View()->log.unbinds, 0);
}

// Popups and panels follow one protocol: each case runs on both.
template <class Controller>
class AnimatedViews : public UiFixture {
 protected:
  // Leaves the screen mounted and initialised but not opened. A fatal failure here keeps the test
  // body from running, so the cases use screen without checking it.
  void SetUp() override {
    UiFixture::SetUp();
    StartModule();
    screen = MountNow<Controller>();
    ASSERT_NE(screen, nullptr);
  }
  auto& View() { return *screen->View(); }
  // True once no tween is running, including at once when none was started. The limit of 60 frames
  // is about a second, against 12 frames for one 0.2 s tween, so it also covers an opening
  // followed directly by a deferred close.
  bool FinishAnimation() {
    return RunUntil([&] { return !View().Animating(); }, 60);
  }
  Controller* screen = nullptr;
};
using AnimatedControllers = ::testing::Types<PopupController, PanelController>;
// Each case is compiled once per controller type. The fixture is then a dependent base, which is
// why the cases reach its members through this->.
TYPED_TEST_SUITE(AnimatedViews, AnimatedControllers);

TYPED_TEST(AnimatedViews, InitializeHidesContentAndBothBlockers) {
  auto& view = this->View();
  EXPECT_FALSE(Shown(view.contentRoot));
  EXPECT_FALSE(Shown(view.backgroundBlocker));
  EXPECT_FALSE(Shown(view.foregroundBlocker));
  EXPECT_FALSE(view.Opened());
}

TYPED_TEST(AnimatedViews, OpeningScalesTheContentInBehindBothBlockersAndCountsAsOpenOnlyAtTheEnd) {
  auto& view = this->View();
  // Linear easing makes the midway scale predictable: 6 frames of 1/60 s are 0.1 s of 0.2 s, so x
  // should be near 0.5. The bounds 0.3 and 0.7 leave room for about two frames either way.
  view.openingEase = Engine::Ease::Linear;
  const double start = this->World().TimeData().time;
  this->screen->Open();
  EXPECT_EQ(view.log.binds, 1);
  EXPECT_TRUE(view.Animating());
  EXPECT_TRUE(Shown(view.contentRoot));
  EXPECT_TRUE(Shown(view.backgroundBlocker));
  EXPECT_TRUE(Shown(view.foregroundBlocker));
  // Read before a frame has run: Open itself sets the scale to zero, so the content does not
  // appear at full size first.
  EXPECT_EQ(view.contentRoot->GetTransform().LocalScale().x, 0.0f);

  this->RunFrames(6);  // about half of the 0.2 s
  EXPECT_FALSE(view.Opened());
  const float midway = view.contentRoot->GetTransform().LocalScale().x;
  EXPECT_GT(midway, 0.3f);
  EXPECT_LT(midway, 0.7f);

  ASSERT_TRUE(this->FinishAnimation());
  EXPECT_TRUE(view.Opened());
  EXPECT_EQ(view.contentRoot->GetTransform().LocalScale(), Engine::Vector3(1, 1, 1));
  EXPECT_TRUE(Shown(view.backgroundBlocker));
  EXPECT_FALSE(Shown(view.foregroundBlocker)) << "touches pass again once the animation ends";
  // The tween can only end on a frame, so the elapsed time may miss 0.2 s slightly; one and a half
  // frames, 0.025 s, are allowed.
  EXPECT_NEAR(this->World().TimeData().time - start, VIEW_DURATION, 1.5 / 60.0);
}

TYPED_TEST(AnimatedViews, ClosingUnbindsAtOnceAndHidesEverythingWhenTheScaleReachesZero) {
  auto& view = this->View();
  this->screen->Open();
  ASSERT_TRUE(this->FinishAnimation());
  this->screen->Close();
  EXPECT_EQ(view.log.unbinds, 1);
  EXPECT_TRUE(view.Animating());
  EXPECT_TRUE(view.Opened()) << "open until the closing tween ends";
  EXPECT_TRUE(Shown(view.foregroundBlocker));
  EXPECT_TRUE(Shown(view.contentRoot));
  ASSERT_TRUE(this->FinishAnimation());
  EXPECT_FALSE(view.Opened());
  EXPECT_EQ(view.contentRoot->GetTransform().LocalScale().x, 0.0f);
  EXPECT_FALSE(Shown(view.contentRoot));
  EXPECT_FALSE(Shown(view.backgroundBlocker));
  EXPECT_FALSE(Shown(view.foregroundBlocker));
}

TYPED_TEST(AnimatedViews, OpeningWhileOpeningIsDeferredAndThenFindsTheViewOpen) {
  auto& view = this->View();
  this->screen->Open();
  this->RunFrames(3);
  this->screen->Open();
  // The second Open is stored, not run. The stored action converts to false when there is none.
  EXPECT_TRUE(static_cast<bool>(view.DoAfterAnimation()));
  ASSERT_TRUE(this->FinishAnimation());
  EXPECT_TRUE(view.Opened());
  EXPECT_EQ(view.log.binds, 1);
  EXPECT_FALSE(static_cast<bool>(view.DoAfterAnimation())) << "taken when it ran";
  this->RunFrames(20);
  EXPECT_FALSE(view.Animating());
}

TYPED_TEST(AnimatedViews, ClosingWhileOpeningClosesRightAfterTheOpeningAndOnlyOnce) {
  auto& view = this->View();
  this->screen->Open();
  this->RunFrames(3);
  this->screen->Close();
  EXPECT_EQ(view.log.unbinds, 0) << "deferred, not run";
  // Waits for Opened, not for the animation to finish: the close starts in the same completion, so
  // Animating would not be seen as false between the two tweens.
  ASSERT_TRUE(this->RunUntil([&] { return view.Opened(); }, 60));
  // The deferred close starts in the same completion.
  EXPECT_TRUE(view.Animating());
  EXPECT_EQ(view.log.unbinds, 1);
  ASSERT_TRUE(this->FinishAnimation());
  EXPECT_FALSE(view.Opened());
  EXPECT_FALSE(Shown(view.contentRoot));

  // A later open is not closed again by the request already taken.
  this->screen->Open();
  ASSERT_TRUE(this->FinishAnimation());
  // A leftover close would need about 12 frames to finish. After 20 it would show as a closed view
  // and a second unbind.
  this->RunFrames(20);
  EXPECT_TRUE(view.Opened());
  EXPECT_TRUE(Shown(view.contentRoot));
  EXPECT_EQ(view.log.binds, 2);
  EXPECT_EQ(view.log.unbinds, 1);
}

TYPED_TEST(AnimatedViews, ClosingAViewNeverOpenedDoesNothing) {
  auto& view = this->View();
  this->screen->Close();
  EXPECT_EQ(view.log.unbinds, 0);
  EXPECT_FALSE(view.Animating());
  EXPECT_FALSE(Shown(view.foregroundBlocker));
  // Nothing may be stored either, or the kept close would run at the end of the next opening.
  EXPECT_FALSE(static_cast<bool>(view.DoAfterAnimation()));
}

TYPED_TEST(AnimatedViews, ADestroyedViewsTweenNeverTouchesIt) {
  this->screen->Open();
  // Two frames leave the opening, about 12 frames long, still under way when the screen is
  // unmounted.
  this->RunFrames(2);
  UISystem::Unmount(*this->screen);
  this->RunFrames(30);  // under Asan, a touched view would be a use after free
  EXPECT_EQ(this->LiveScreens(TypeParam::CLASS_NAME), 0);
}

TYPED_TEST(AnimatedViews, InRealTimeOpensWhileTheGameIsFrozenAndOtherwiseWaitsForIt) {
  for (bool realTime : {true, false}) {
    SCOPED_TRACE(realTime ? "in real time" : "in game time");
    auto& view = this->View();
    view.realTime = realTime;
    Engine::Time::SetTimeScale(0);
    this->screen->Open();
    // 0.2 * 60 + 3 gives 15 frames, enough for a running tween to end. At time scale zero only the
    // real-time one advances.
    this->RunFrames(static_cast<int>(view.duration * 60) + 3);
    EXPECT_EQ(view.Opened(), realTime);
    // The time scale is shared by the whole engine and must be restored here, or the game-time
    // opening could not finish.
    Engine::Time::SetTimeScale(1);
    ASSERT_TRUE(this->FinishAnimation());
    // Returns the same view to its closed state, so the second pass can open it without a new
    // mount.
    this->screen->Close();
    ASSERT_TRUE(this->FinishAnimation());
  }
}

using ClosingPanel = UiFixture;

TEST_F(ClosingPanel, ListenerHearsAtTheStartOfClosingAndThePanelUnmountsAtItsEnd) {
  StartModule();
  ClosingPanelController* panel = MountNow<ClosingPanelController>();
  ASSERT_NE(panel, nullptr);
  // The panel destroys itself during the test, so the later checks go through this handle and not
  // through the raw pointer.
  Engine::Handle<ClosingPanelController> handle(panel);
  int closes = 0;
  panel->Model().OnClose = [&] { ++closes; };
  panel->Open();
  ASSERT_TRUE(RunUntil([&] { return panel->View()->Opened(); }, 60));

  panel->Close();
  // ClosingPanelView::Close calls the listener right after the base class's Close, and leaves the
  // unmount to the action that runs after the animation.
  EXPECT_EQ(closes, 1);
  EXPECT_TRUE(panel->View()->Animating());
  RunFrames(3);
  EXPECT_TRUE(handle.Exists()) << "still closing";
  EXPECT_EQ(LiveScreens("ClosingPanelController"), 1);
  ASSERT_TRUE(RunUntil([&] { return !handle.Exists(); }, 60));
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(LiveScreens("ClosingPanelController"), 0);
  EXPECT_TRUE(UISystem::GetContext("main")->interfaces.empty());
}

}  // namespace
}  // namespace UiModuleTest
