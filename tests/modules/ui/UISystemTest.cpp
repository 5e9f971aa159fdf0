// The UI module's start-up, contexts, mounting and unmounting, and every message it logs.
#include <gtest/gtest.h>

#include "UiTestScreens.h"

namespace UiModuleTest {
namespace {

using Engine::LogSeverity;

using UiModule = UiFixture;

// Drives UISystem's static calls inside a real engine runtime and checks what they leave behind:
// contexts, live screens, log entries and the calls that reached the mounter. Tests that need a
// working module begin with StartModule, which adds the component and initialises it with a
// RecordingMounter that writes to calls; the start-up tests use AddUiSystem and Initialize
// themselves to vary one part. A mount finishes on a later frame, so a test keeps a pointer or
// flag that its callback sets and steps frames before looking at it. Logged compares whole
// messages, so a changed wording fails here too.
TEST_F(UiModule, InitializeWithoutTheComponentLogsModuleNotFoundAndStaysUninitialized) {
  UISystem::Initialize(std::make_unique<MountAssetRefUi>());
  EXPECT_EQ(Logged("UI module not found!", LogSeverity::Error), 1);
  EXPECT_FALSE(UISystem::IsInitialized());
  // A component added later can still be initialised: nothing was kept.
  AddUiSystem();
  UISystem::Initialize(std::make_unique<MountAssetRefUi>());
  EXPECT_TRUE(UISystem::IsInitialized());
}

TEST_F(UiModule, InitializeWithoutAMounterLogsItWithTheComponentsObject) {
  AddUiSystem();
  UISystem::Initialize(nullptr);
  // Has to be fatal: the entry found below is dereferenced without a comparison with end().
  ASSERT_EQ(Logged("Provided mounter does NOT exist!", LogSeverity::Error), 1);
  auto entry = std::find_if(log.Sink().entries.begin(), log.Sink().entries.end(),
                            [](const auto& e) { return e.message == "Provided mounter does NOT exist!"; });
  EXPECT_EQ(entry->context, "UISystem");
  EXPECT_FALSE(UISystem::IsInitialized());
  // The component exists here, so Instance() can be dereferenced. A refused start must not have
  // made the main context.
  EXPECT_TRUE(UISystem::Instance()->Contexts().empty());
}

TEST_F(UiModule, SecondInitializeWarnsAndKeepsTheFirstMounter) {
  StartModule();
  // A second recorder with its own Calls shows which mounter is in use: the mount below must land
  // in calls and leave this one empty.
  auto second = std::make_shared<RecordingMounter::Calls>();
  UISystem::Initialize(std::make_unique<RecordingMounter>(second));
  EXPECT_EQ(Logged("UI module already initialized!", LogSeverity::Warning), 1);
  ASSERT_NE(MountNow<CounterController>(), nullptr);
  EXPECT_EQ(calls->mounted, std::vector<std::string>{"CounterController"});
  EXPECT_TRUE(second->mounted.empty());
}

TEST_F(UiModule, InitializeMountsTheMainContextUnderTheContentRoot) {
  UISystem& system = StartModule();
  auto main = UISystem::GetContext("main");
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->root.Get(), system.contentRoot.Get());
  EXPECT_TRUE(main->interfaces.empty());
  // Initialize has already taken the id "main", so this call must return null, log once and leave
  // the first context in place.
  EXPECT_EQ(UISystem::MountContext("main", system.contentRoot), nullptr);
  EXPECT_EQ(Logged("Context already exists: \"main\"", LogSeverity::Error), 1);
  EXPECT_EQ(UISystem::GetContext("main"), main) << "the duplicate must not replace the context";
}

TEST_F(UiModule, UnknownContextsAreLoggedByIdAndAnswerNone) {
  StartModule();
  EXPECT_EQ(UISystem::GetContext("nowhere"), nullptr);
  UISystem::UnmountContext("elsewhere");
  EXPECT_EQ(Logged("No context with id: \"nowhere\"", LogSeverity::Error), 1);
  EXPECT_EQ(Logged("No context with id: \"elsewhere\"", LogSeverity::Error), 1);
}

TEST_F(UiModule, EveryContextOperationWithoutTheComponentLogsModuleNotFound) {
  // Each entry point is a named lambda so that all of them get the same check; the name is printed
  // when one fails. AddUiSystem is not called, so the world holds no component.
  const std::vector<std::pair<const char*, std::function<void()>>> operations = {
      {"MountContext", [] { EXPECT_EQ(UISystem::MountContext("popups", nullptr), nullptr); }},
      {"GetContext", [] { EXPECT_EQ(UISystem::GetContext("main"), nullptr); }},
      {"UnmountContext", [] { UISystem::UnmountContext("main"); }},
      {"Mount", [] { UISystem::Mount<CounterController>(); }},
  };
  for (const auto& [name, operation] : operations) {
    // Logged counts over everything captured so far. Without the clear, the second operation would
    // find 2 entries and fail.
    log.Sink().Clear();
    operation();
    EXPECT_EQ(Logged("UI module not found!", LogSeverity::Error), 1) << name;
  }
}

TEST_F(UiModule, MountCompletesOnALaterFrameInitializedAndListedBeforeTheCallback) {
  UISystem& system = StartModule();
  CounterController* mounted = nullptr;
  int initializedAtCallback = -1;
  std::size_t listedAtCallback = 0;
  // The values are copied inside the callback. Read after the frames have run, they could not show
  // whether initialising and listing came before it.
  UISystem::Mount<CounterController>([&](CounterController& c) {
    mounted = &c;
    initializedAtCallback = c.initialized;
    listedAtCallback = UISystem::GetContext("main")->interfaces.size();
  });
  EXPECT_EQ(mounted, nullptr) << "completion never runs inside Mount";
  ASSERT_TRUE(RunUntil([&] { return mounted != nullptr; }, 5));
  EXPECT_EQ(initializedAtCallback, 1);
  EXPECT_EQ(listedAtCallback, 1u);
  EXPECT_EQ(LiveScreens("CounterController"), 1);
  EXPECT_TRUE(mounted->GetTransform().IsChildOf(system.contentRoot->GetTransform()));
  EXPECT_EQ(mounted->opened, 0) << "the module initialises; opening is the caller's";
}

TEST_F(UiModule, TwoMountsOfOneClassMakeTwoIndependentScreens) {
  StartModule();
  CounterController* first = MountNow<CounterController>();
  CounterController* second = MountNow<CounterController>();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  EXPECT_EQ(LiveScreens("CounterController"), 2);
  UISystem::Unmount(*first);
  // Unmounted screens are destroyed at the end of a frame, so one frame has to pass before the
  // live count drops from 2 to 1.
  RunFrames(1);
  EXPECT_EQ(LiveScreens("CounterController"), 1);
  EXPECT_EQ(second->initialized, 1);
  EXPECT_EQ(UISystem::GetContext("main")->interfaces.size(), 1u);
}

TEST_F(UiModule, MountIntoAMissingContextCreatesNothingAndNeverCallsBack) {
  StartModule();
  bool called = false;
  UISystem::Mount<CounterController>("popups", [&](CounterController&) { called = true; });
  // The overload that takes a context gets an empty pointer, the same value GetContext gives for
  // an unknown id. Neither call may reach the mounter.
  UISystem::Mount<CounterController>(std::shared_ptr<UiContext>{}, [&](CounterController&) { called = true; });
  // A successful mount is handed back within 5 frames in the test above, so the same wait would
  // bring out a stray callback.
  RunFrames(5);
  EXPECT_FALSE(called);
  EXPECT_EQ(LiveScreens("CounterController"), 0);
  EXPECT_TRUE(calls->mounted.empty()) << "the mounter is never asked";
  EXPECT_EQ(Logged("No context with id: \"popups\"", LogSeverity::Error), 1);
}

TEST_F(UiModule, MountIntoANamedContextPlacesTheScreenUnderItsRoot) {
  StartModule();
  auto& layer = World().CreateObject("PopupLayer");
  auto popups = UISystem::MountContext("popups", &layer);
  ASSERT_NE(popups, nullptr);
  CounterController* byName = nullptr;
  CounterController* byContext = nullptr;
  UISystem::Mount<CounterController>("popups", [&](CounterController& c) { byName = &c; });
  UISystem::Mount<CounterController>(popups, [&](CounterController& c) { byContext = &c; });
  ASSERT_TRUE(RunUntil([&] { return byName && byContext; }, 5));
  EXPECT_TRUE(byName->GetTransform().IsChildOf(layer.GetTransform()));
  EXPECT_TRUE(byContext->GetTransform().IsChildOf(layer.GetTransform()));
  EXPECT_EQ(popups->interfaces.size(), 2u);
  EXPECT_TRUE(UISystem::GetContext("main")->interfaces.empty());
}

TEST_F(UiModule, AScreenThatFailsToLoadIsLoggedAndNeverHandedBack) {
  StartModule();
  bool called = false;
  // RegisterTestScreens adds no factory for this class, so the address "UI/UnbuiltController" has
  // nothing to build from.
  UISystem::Mount<UnbuiltController>([&](UnbuiltController&) { called = true; });
  RunFrames(5);
  EXPECT_FALSE(called);
  EXPECT_EQ(Logged("UI: the screen \"UI/UnbuiltController\" could not be loaded", LogSeverity::Error), 1);
  EXPECT_TRUE(UISystem::GetContext("main")->interfaces.empty());
}

TEST_F(UiModule, UnmountDestroysTheScreenAtTheEndOfTheFrame) {
  StartModule();
  CounterController* counter = MountNow<CounterController>();
  ASSERT_NE(counter, nullptr);
  // The raw pointer dangles once the object is destroyed, while the handle can still be asked
  // whether it exists.
  Engine::Handle<CounterController> handle(counter);
  UISystem::Unmount(*counter);
  // Checked before a frame runs: the context drops the screen within the Unmount call itself,
  // without waiting for the object's destruction.
  EXPECT_TRUE(UISystem::GetContext("main")->interfaces.empty());
  RunFrames(1);
  EXPECT_FALSE(handle.Exists());
  EXPECT_EQ(LiveScreens("CounterController"), 0);
}

TEST_F(UiModule, UnmountingAScreenMountedInsideAnotherReleasesOnlyTheInnerOne) {
  StartModule();
  CounterController* outer = MountNow<CounterController>();
  ASSERT_NE(outer, nullptr);
  // The inner context hangs under the outer controller's own object, the "Logic" child of its
  // asset. The inner asset therefore lies inside the outer one, and a release that climbed past
  // the nearest asset root would destroy both.
  ASSERT_NE(UISystem::MountContext("inner", &outer->Owner()), nullptr);
  CounterController* inner = nullptr;
  UISystem::Mount<CounterController>("inner", [&](CounterController& c) { inner = &c; });
  ASSERT_TRUE(RunUntil([&] { return inner != nullptr; }, 10));
  ASSERT_TRUE(inner->GetTransform().IsChildOf(outer->GetTransform()));
  Engine::Handle<CounterController> outerHandle(outer), innerHandle(inner);
  UISystem::Unmount(*inner);
  RunFrames(1);
  EXPECT_FALSE(innerHandle.Exists());
  EXPECT_TRUE(outerHandle.Exists()) << "the outer screen stays mounted";
  EXPECT_EQ(LiveScreens("CounterController"), 1);
}

TEST_F(UiModule, UnmountContextUnmountsItsStillMountedScreensInMountOrderThenForgetsIt) {
  StartModule();
  auto& layer = World().CreateObject("PopupLayer");
  auto popups = UISystem::MountContext("popups", &layer);
  std::vector<CounterController*> screens;
  // The callbacks append in the order the mounts complete, and the expected list below relies on
  // that being the order of these calls.
  for (int i = 0; i < 4; ++i)
    UISystem::Mount<CounterController>("popups", [&](CounterController& c) { screens.push_back(&c); });
  ASSERT_TRUE(RunUntil([&] { return screens.size() == 4; }, 5));
  UISystem::Unmount(*screens[1]);  // already gone: not unmounted twice
  // Drops the record of the single unmount above, so that only the calls made by UnmountContext
  // are compared.
  calls->unmounted.clear();

  UISystem::UnmountContext("popups");
  // With index 1 gone, 0, 2 and 3 remain. The recorder stores the address of the UiController<>
  // base as a bare pointer; it equals the screen's own address because that is the class's single
  // base.
  EXPECT_EQ(calls->unmounted, (std::vector<const void*>{screens[0], screens[2], screens[3]}));
  // Looks in the map directly, since GetContext would log an error for the missing id.
  EXPECT_EQ(UISystem::Instance()->Contexts().count("popups"), 0u);
  RunFrames(1);
  EXPECT_EQ(LiveScreens("CounterController"), 0);
  EXPECT_FALSE(log.Sink().Contains("did not mount", LogSeverity::Warning));
  // The id is free again.
  EXPECT_NE(UISystem::MountContext("popups", &layer), nullptr);
}

TEST_F(UiModule, AScreenArrivingAfterItsContextWasUnmountedDoesNotSurvive) {
  StartModule();
  auto& layer = World().CreateObject("PopupLayer");
  UISystem::MountContext("popups", &layer);
  bool called = false;
  UISystem::Mount<CounterController>("popups", [&](CounterController&) { called = true; });
  // No frame runs between the two calls, so the mount is still pending when its context goes.
  UISystem::UnmountContext("popups");
  RunFrames(5);
  EXPECT_FALSE(called);
  // Withholding the callback is not enough: a screen that was created anyway must also be
  // destroyed.
  EXPECT_EQ(LiveScreens("CounterController"), 0);
}

}  // namespace
}  // namespace UiModuleTest
