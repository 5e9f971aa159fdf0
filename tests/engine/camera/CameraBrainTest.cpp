// The rig on the main camera: which virtual camera it films through, when and how it blends,
// and that it leaves the picture alone when nothing changes.
#include <gtest/gtest.h>

#include <functional>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "support/FrameLoop.h"

namespace Engine {
namespace {

void RunFrames(World& world, int count) {
  ::Testing::RunFrames(world, count);
}

// Members are initialised in declaration order, so the world must come first: the main object is
// created in it, and the camera and brain are then added to that object. The references stay
// usable as long as the scene does.
struct CameraScene {
  World world;
  SceneObject& main = world.CreateObject("Main Camera");
  Camera& camera = main.AddComponent<Camera>();
  CameraBrain& brain = main.AddComponent<CameraBrain>();

  CameraScene() { camera.isMain = true; }

  // The component is attached before its priority and field of view are set, so the values count
  // from the next frame that runs. Shots become live in the order they are added, which matters
  // when priorities tie.
  VirtualCamera& AddShot(const char* name, int priority, Vector3 position, float fov = 60) {
    SceneObject& o = world.CreateObject(name);
    o.GetTransform().SetPosition(position);
    VirtualCamera& v = o.AddComponent<VirtualCamera>();
    v.priority = priority;
    v.fieldOfView = fov;
    return v;
  }
  // Reads the transform the brain drives, so tests check the resulting picture rather than the
  // virtual camera's own placement.
  Vector3 Position() const { return main.GetTransform().Position(); }
};

void ExpectNear(const Vector3& a, const Vector3& b, float tolerance = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(CameraBrainChoice, FilmsThroughTheLiveCameraOfHighestPriorityAndCutsToTheFirst) {
  CameraScene s;
  s.AddShot("low", 5, Vector3(10, 0, 0), 40);
  VirtualCamera& high = s.AddShot("high", 10, Vector3(0, 2, -10), 35);
  // The first frame has no earlier shot to blend from, so the picture must be at the new camera at
  // once, despite the 2 s default blend.
  s.world.RunFrame();
  EXPECT_EQ(s.brain.ActiveVirtualCamera(), &high);
  EXPECT_FALSE(s.brain.IsBlending());
  ExpectNear(s.Position(), Vector3(0, 2, -10));
  EXPECT_FLOAT_EQ(s.camera.fieldOfView, 35.0f);
}

TEST(CameraBrainChoice, IgnoresCamerasWhoseObjectIsInactiveOrThatAreDisabled) {
  CameraScene s;
  VirtualCamera& low = s.AddShot("low", 1, Vector3(1, 0, 0));
  VirtualCamera& hidden = s.AddShot("hidden", 50, Vector3(2, 0, 0));
  VirtualCamera& disabled = s.AddShot("disabled", 40, Vector3(3, 0, 0));
  // Both excluded cameras outrank "low" (50 and 40 against 1), so wrongly counting either one
  // would change the pick.
  hidden.Owner().SetActive(false);
  disabled.SetEnabled(false);
  s.world.RunFrame();
  EXPECT_EQ(s.brain.ActiveVirtualCamera(), &low);

  // A parent's active flag counts too.
  SceneObject& parent = s.world.CreateObject("rig");
  VirtualCamera& child = s.AddShot("child", 30, Vector3(4, 0, 0));
  child.Owner().GetTransform().SetParent(&parent.GetTransform());
  // The child's own flag stays on; it is ruled out through its parent alone, although its 30 beats
  // the 1 of "low".
  parent.SetActive(false);
  s.world.RunFrame();
  EXPECT_EQ(s.brain.ActiveVirtualCamera(), &low);
  parent.SetActive(true);
  s.world.RunFrame();
  EXPECT_EQ(s.brain.ActiveVirtualCamera(), &child);
}

TEST(CameraBrainChoice, GivesATieToTheCameraThatBecameLiveLast) {
  CameraScene s;
  VirtualCamera& first = s.AddShot("first", 10, Vector3(1, 0, 0));
  VirtualCamera& second = s.AddShot("second", 10, Vector3(2, 0, 0));
  s.world.RunFrame();
  EXPECT_EQ(s.brain.ActiveVirtualCamera(), &second);
  // Switching off and on with no frame in between is enough to make this camera the latest to go
  // live, so the tie turns in its favour.
  first.Owner().SetActive(false);
  first.Owner().SetActive(true);
  s.world.RunFrame();
  EXPECT_EQ(s.brain.ActiveVirtualCamera(), &first);
}

TEST(CameraBrainBlend, RunsForTheBlendTimeAfterAPriorityChangeThenRestsOnTheNewCamera) {
  CameraScene s;
  s.AddShot("start", 10, Vector3(0, 0, 0), 60);
  VirtualCamera& replay = s.AddShot("replay", 0, Vector3(10, 0, 0), 40);
  RunFrames(s.world, 5);
  ASSERT_FALSE(s.brain.IsBlending());

  // Priority is a plain field, so the change is noticed when the next frame runs. That frame
  // starts the blend at weight 0, which is why the picture is still at the old camera; elapsed
  // time counts from the frame after it.
  replay.priority = 50;
  s.world.RunFrame();
  EXPECT_TRUE(s.brain.IsBlending());
  EXPECT_EQ(s.brain.ActiveVirtualCamera(), &replay);
  ExpectNear(s.Position(), Vector3(0, 0, 0));

  RunFrames(s.world, 60);  // halfway through the default 2 s: an ease in and out is at half
  EXPECT_TRUE(s.brain.IsBlending());
  ExpectNear(s.Position(), Vector3(5, 0, 0), 1e-3f);
  EXPECT_NEAR(s.camera.fieldOfView, 50.0f, 1e-3f);
  RunFrames(s.world, 15);  // 1.25 s: eased, further on than a straight line would be
  EXPECT_GT(s.Position().x, 6.25f + 0.1f);

  // Frames since the start add up to 60 + 15 + 39 = 114, or 1.9 s, and the next 9 make 123, or
  // 2.05 s. Checking on either side of 2 s avoids depending on the exact frame where the blend
  // ends.
  RunFrames(s.world, 39);  // 1.9 s
  EXPECT_TRUE(s.brain.IsBlending());
  RunFrames(s.world, 9);  // 2.05 s
  EXPECT_FALSE(s.brain.IsBlending());
  ExpectNear(s.Position(), Vector3(10, 0, 0));
  EXPECT_FLOAT_EQ(s.camera.fieldOfView, 40.0f);
}

TEST(CameraBrainBlend, TakesTheIncomingCamerasOwnBlendOverTheDefault) {
  CameraScene s;
  s.AddShot("follow", 10, Vector3(0, 0, 0));
  VirtualCamera& cut = s.AddShot("cut", 0, Vector3(10, 0, 0));
  VirtualCamera& quick = s.AddShot("quick", 0, Vector3(20, 0, 0));
  // "follow" sets no blend of its own, while these two do; the default is left untouched, so any
  // difference comes from the incoming camera.
  cut.blendIn = CameraBlend{CameraBlendStyle::Cut, 0};
  quick.blendIn = CameraBlend{CameraBlendStyle::Linear, 0.5f};
  RunFrames(s.world, 3);

  cut.priority = 50;
  s.world.RunFrame();
  EXPECT_FALSE(s.brain.IsBlending());
  ExpectNear(s.Position(), Vector3(10, 0, 0));

  quick.priority = 60;
  s.world.RunFrame();
  EXPECT_TRUE(s.brain.IsBlending());
  RunFrames(s.world, 15);  // 0.25 s of its own 0.5 s, not of the default 2 s
  ExpectNear(s.Position(), Vector3(15, 0, 0), 1e-3f);
  // 31 frames after the start is about 0.517 s, just past the 0.5 s length.
  RunFrames(s.world, 16);
  EXPECT_FALSE(s.brain.IsBlending());

  // "cut" still has priority 50 and wins again. The blend is chosen by the camera being entered,
  // so the 0.5 s of "quick" plays no part on the way out.
  quick.priority = 0;  // back to the cut camera: its own cut again
  s.world.RunFrame();
  EXPECT_FALSE(s.brain.IsBlending());
  ExpectNear(s.Position(), Vector3(10, 0, 0));
}

TEST(CameraBrainBlend, NeverStartsWhenNothingChanges) {
  CameraScene s;
  VirtualCamera& shot = s.AddShot("shot", 10, Vector3(0, 0, 0));
  s.AddShot("other", 5, Vector3(10, 0, 0));
  SceneObject& target = s.world.CreateObject("target");
  shot.SetFollow(&target.GetTransform());
  shot.followOffset = Vector3(0, 1, -12);
  for (int i = 0; i < 200; ++i) {
    // The target moves before the frame runs, and the camera must match it in that same frame: at
    // i = 50 the target is at y = 5 and the camera at y = 6. Lagging one frame behind would miss
    // by 0.1, far over the tolerance.
    target.GetTransform().SetPosition(Vector3(0, i * 0.1f, 0));
    if (i == 100) shot.priority = 20;  // still the best: nothing to blend
    s.world.RunFrame();
    ASSERT_FALSE(s.brain.IsBlending()) << "frame " << i;
    ExpectNear(s.Position(), Vector3(0, i * 0.1f + 1, -12));
  }
}

TEST(CameraBrainBlend, FollowsTheConfiguredStyleAndLength) {
  CameraScene s;
  s.AddShot("a", 10, Vector3(0, 0, 0));
  VirtualCamera& b = s.AddShot("b", 0, Vector3(8, 0, 0));
  s.brain.defaultBlend = CameraBlend{CameraBlendStyle::Linear, 0.5f};
  s.world.RunFrame();
  b.priority = 20;
  // One frame starts the blend at weight 0, then 15 frames cover 0.25 s of 0.5 s, giving weight
  // 0.5 and x = 4 on the way to 8.
  RunFrames(s.world, 1 + 15);
  EXPECT_NEAR(s.brain.BlendWeight(), 0.5f, 1e-4f);
  ExpectNear(s.Position(), Vector3(4, 0, 0), 1e-3f);
  RunFrames(s.world, 16);
  EXPECT_FALSE(s.brain.IsBlending());

  // The length stays at 0.5 s, so this also shows that a cut disregards it.
  s.brain.defaultBlend.style = CameraBlendStyle::Cut;
  b.priority = 0;
  s.world.RunFrame();
  EXPECT_FALSE(s.brain.IsBlending());
  ExpectNear(s.Position(), Vector3(0, 0, 0));
}

TEST(CameraBrainBlend, AChangeDuringABlendStartsAgainFromThePictureOnScreen) {
  CameraScene s;
  s.AddShot("a", 10, Vector3(0, 0, 0));
  VirtualCamera& b = s.AddShot("b", 0, Vector3(10, 0, 0));
  VirtualCamera& c = s.AddShot("c", 0, Vector3(0, 10, 0));
  s.world.RunFrame();
  b.priority = 20;
  // One starting frame and 60 more bring the first blend to its middle, so the saved position lies
  // between "a" and "b" and matches no camera's own place.
  RunFrames(s.world, 61);
  const Vector3 before = s.Position();
  c.priority = 30;
  s.world.RunFrame();
  EXPECT_TRUE(s.brain.IsBlending());
  EXPECT_EQ(s.brain.ActiveVirtualCamera(), &c);
  ExpectNear(s.Position(), before);  // no jump when the pick changes mid-blend
  // 125 frames is about 2.08 s, enough for a full new blend counted from the change.
  RunFrames(s.world, 125);
  ExpectNear(s.Position(), Vector3(0, 10, 0));
}

TEST(CameraBrainBlend, FromACameraThatWasHiddenStartsWhereItWasLastSeen) {
  CameraScene s;
  VirtualCamera& a = s.AddShot("a", 10, Vector3(0, 0, 0));
  VirtualCamera& b = s.AddShot("b", 10, Vector3(10, 0, 0));
  // With equal priorities "b" would win as the later one, so it is hidden before the first frame
  // to let "a" be filmed.
  b.Owner().SetActive(false);
  s.world.RunFrame();
  // A role switch: show the new camera, hide the old one, in the same frame.
  a.Owner().SetActive(false);
  b.Owner().SetActive(true);
  a.Owner().GetTransform().SetPosition(Vector3(-50, 0, 0));  // moved while hidden: not seen
  s.world.RunFrame();
  EXPECT_TRUE(s.brain.IsBlending());
  ExpectNear(s.Position(), Vector3(0, 0, 0));
  // Halfway from the last seen place gives x = 5; starting from the moved camera would give (-50 +
  // 10) / 2 = -20.
  RunFrames(s.world, 60);
  ExpectNear(s.Position(), Vector3(5, 0, 0), 1e-3f);
}

TEST(CameraBrainBlend, FromALiveCameraKeepsFollowingIt) {
  CameraScene s;
  VirtualCamera& a = s.AddShot("a", 10, Vector3(0, 0, 0));
  VirtualCamera& b = s.AddShot("b", 0, Vector3(10, 0, 0));
  s.world.RunFrame();
  b.priority = 20;
  s.world.RunFrame();
  // The outgoing camera is still live, so its move shifts the blend's starting end: halfway
  // between (0, 20, 0) and (10, 0, 0) is (5, 10, 0). A frozen start would give y = 0.
  a.Owner().GetTransform().SetPosition(Vector3(0, 20, 0));
  RunFrames(s.world, 60);  // halfway
  ExpectNear(s.Position(), Vector3(5, 10, 0), 1e-3f);
}

TEST(CameraBrainIdle, KeepsThePlacementWithoutALiveCameraAndCutsToTheNextOne) {
  CameraScene s;
  s.main.GetTransform().SetPosition(Vector3(1, 2, 3));
  RunFrames(s.world, 3);
  EXPECT_EQ(s.brain.ActiveVirtualCamera(), nullptr);
  ExpectNear(s.Position(), Vector3(1, 2, 3));
  VirtualCamera& a = s.AddShot("a", 10, Vector3(5, 5, 5));
  s.world.RunFrame();
  ExpectNear(s.Position(), Vector3(5, 5, 5));
  a.Owner().SetActive(false);
  // Frames with no live camera pass here, so the brain has nothing to blend from when "b" appears,
  // and the picture holds its last place meanwhile.
  RunFrames(s.world, 3);
  EXPECT_EQ(s.brain.ActiveVirtualCamera(), nullptr);
  ExpectNear(s.Position(), Vector3(5, 5, 5));
  s.AddShot("b", 10, Vector3(9, 9, 9));
  s.world.RunFrame();
  EXPECT_FALSE(s.brain.IsBlending()) << "nothing was filmed just before: a cut";
  ExpectNear(s.Position(), Vector3(9, 9, 9));
}

TEST(CameraBrainBlend, IsSeenByARoutineWaitingForItsStartAndEnd) {
  CameraScene s;
  s.AddShot("a", 10, Vector3(0, 0, 0));
  VirtualCamera& b = s.AddShot("b", 0, Vector3(10, 0, 0));
  SceneObject& host = s.world.CreateObject("controller");
  Component& routineHost = host.AddComponent<Component>();
  s.world.RunFrame();

  int done = 0;
  // The lambda captures nothing and takes its state as parameters, because a coroutine keeps its
  // parameters in its own frame but not the captures of the lambda that made it. Waiting for the
  // start must come first: no blend runs yet, so waiting for the end alone would finish
  // immediately.
  auto waitForBlend = [](CameraBrain& brain, int& counter) -> Routine {
    auto blending = [&brain] { return brain.IsBlending(); };
    co_await WaitUntil(blending);
    co_await WaitWhile(blending);
    ++counter;
  };
  b.priority = 20;
  routineHost.StartRoutine(waitForBlend(s.brain, done));
  RunFrames(s.world, 60);
  EXPECT_EQ(done, 0);
  // 130 frames in total is about 2.17 s, past the 2 s blend, so both waits have ended and the
  // counter rises once.
  RunFrames(s.world, 70);
  EXPECT_EQ(done, 1);

  // A switch that causes no blend leaves such a wait in its first phase.
  int never = 0;
  s.brain.defaultBlend.style = CameraBlendStyle::Cut;
  b.priority = 0;
  routineHost.StartRoutine(waitForBlend(s.brain, never));
  RunFrames(s.world, 200);
  EXPECT_EQ(never, 0);
}

TEST(CameraBrainTime, BlendsInScaledTimeUnlessToldToIgnoreIt) {
  CameraScene s;
  s.AddShot("a", 10, Vector3(0, 0, 0));
  VirtualCamera& b = s.AddShot("b", 0, Vector3(10, 0, 0));
  s.world.RunFrame();
  b.priority = 20;
  // At scale 0 the 200 frames would outlast the blend in real time, yet it must still be running.
  Time::SetTimeScale(0);
  RunFrames(s.world, 200);
  EXPECT_TRUE(s.brain.IsBlending());
  s.brain.ignoreTimeScale = true;
  // Unscaled time now advances the blend already under way; 121 frames is one more than the 2 s it
  // needs.
  RunFrames(s.world, 121);
  EXPECT_FALSE(s.brain.IsBlending());
}

}  // namespace
}  // namespace Engine
