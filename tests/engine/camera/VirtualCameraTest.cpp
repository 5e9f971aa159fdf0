// Virtual cameras placing themselves on their targets, and camera lookups.
#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "support/FrameLoop.h"

namespace Engine {
namespace {

TEST(VirtualCameraPlacement, SitsAtTheFollowOffsetAndLooksAtItsTarget) {
  World world;
  SceneObject& character = world.CreateObject("character");
  character.GetTransform().SetPosition(Vector3(0, 30, 0));
  VirtualCamera& side = world.CreateObject("side").AddComponent<VirtualCamera>();
  side.SetFollow(&character.GetTransform());
  side.SetLookAt(&character.GetTransform());
  // The offset is added to the target's position: (0, 30, 0) plus (-14, 2, 0) puts the camera at
  // (-14, 32, 0).
  side.followOffset = Vector3(-14, 2, 0);
  world.RunFrame();
  const Transform& t = side.GetTransform();
  EXPECT_NEAR(glm::distance(t.Position(), Vector3(-14, 32, 0)), 0.0f, 1e-4f);
  // From (-14, 32, 0) to the target at (0, 30, 0) is (14, -2, 0). Two unit vectors have a dot
  // product of 1 only when they point the same way.
  const Vector3 towards = glm::normalize(Vector3(14, -2, 0));
  EXPECT_NEAR(glm::dot(t.Forward(), towards), 1.0f, 1e-5f);
  EXPECT_GT(t.Up().y, 0.9f) << "kept upright";

  character.GetTransform().SetPosition(Vector3(0, 10, 5));
  world.RunFrame();
  EXPECT_NEAR(glm::distance(t.Position(), Vector3(-14, 12, 5)), 0.0f, 1e-4f);
}

TEST(VirtualCameraPlacement, WithAFloorFilmsATargetBelowItFromAboveTheFloor) {
  World world;
  SceneObject& target = world.CreateObject("hips");
  VirtualCamera& side = world.CreateObject("side").AddComponent<VirtualCamera>();
  side.SetFollow(&target.GetTransform());
  side.SetLookAt(&target.GetTransform());
  side.followOffset = Vector3(-10, 2, 0);
  // A target below this height is treated as if it stood on it, both for following and for
  // looking. At y = -40 the camera goes to 1.5 + 2 = 3.5 and looks at 1.5, while at y = 5 nothing
  // is raised and it sits at 7.
  side.floorHeight = 1.5f;
  struct Case {
    float targetY, cameraY, lookY;  // the point looked at, seen along the camera's forward
  };
  for (const Case c : {Case{5, 7, 5}, Case{1.5f, 3.5f, 1.5f}, Case{-40, 3.5f, 1.5f}}) {
    SCOPED_TRACE(testing::Message() << "target at y = " << c.targetY);
    target.GetTransform().SetPosition(Vector3(0, c.targetY, 0));
    world.RunFrame();
    const Transform& t = side.GetTransform();
    EXPECT_NEAR(t.Position().y, c.cameraY, 1e-4f);
    // The point looked at is not stored anywhere, so it is checked through the direction from the
    // camera to the expected height.
    const Vector3 towards = glm::normalize(Vector3(0, c.lookY, 0) - t.Position());
    EXPECT_NEAR(glm::dot(t.Forward(), towards), 1.0f, 1e-5f);
  }
}

TEST(VirtualCameraPlacement, WithDampingStartsInPlaceThenLagsBehind) {
  World world;
  SceneObject& target = world.CreateObject("target");
  VirtualCamera& cam = world.CreateObject("cam").AddComponent<VirtualCamera>();
  cam.SetFollow(&target.GetTransform());
  cam.damping = 0.5f;
  // This frame places the camera on the target before the target moves. Without it, the jump to x
  // = 10 would itself be the first placement and would not be damped.
  world.RunFrame();
  EXPECT_NEAR(glm::length(cam.GetTransform().Position()), 0.0f, 1e-6f) << "first placement is exact";
  target.GetTransform().SetPosition(Vector3(10, 0, 0));
  world.RunFrame();
  const float x = cam.GetTransform().Position().x;
  EXPECT_GT(x, 0.0f);
  // After one frame the camera has covered less than a tenth of the distance of 10. The 300 frames
  // below give it time to close the rest.
  EXPECT_LT(x, 1.0f);
  ::Testing::RunFrames(world, 300);
  EXPECT_NEAR(cam.GetTransform().Position().x, 10.0f, 1e-3f);
}

TEST(VirtualCameraPlacement, KeepsItsOwnPlacementWithoutOrAfterLosingItsTargets) {
  World world;
  SceneObject& target = world.CreateObject("target");
  target.GetTransform().SetPosition(Vector3(0, 0, 10));
  VirtualCamera& cam = world.CreateObject("cam").AddComponent<VirtualCamera>();
  cam.GetTransform().SetPosition(Vector3(1, 1, 1));
  world.RunFrame();
  // Compared exactly, since a camera without targets must not have its transform rewritten at all.
  EXPECT_EQ(cam.GetTransform().Position(), Vector3(1, 1, 1));
  cam.SetFollow(&target.GetTransform());
  cam.followOffset = Vector3(0, 0, -3);
  // This frame puts the camera at 10 - 3 = 7 on z while the target still exists. That is the place
  // it must keep afterwards.
  world.RunFrame();
  world.Destroy(target);
  // Two frames, so that the placement is shown to hold beyond the first one after the target is
  // destroyed.
  world.RunFrame();
  world.RunFrame();
  // The follow handle reports that its target is gone, so the camera can tell this apart from a
  // target that is still there.
  EXPECT_FALSE(cam.follow.Exists());
  EXPECT_NEAR(glm::distance(cam.GetTransform().Position(), Vector3(0, 0, 7)), 0.0f, 1e-5f);
}

TEST(CameraMain, IsTheFirstLiveCameraMarkedMain) {
  World world;
  EXPECT_EQ(Camera::Main(), nullptr);
  // Two cameras come before the expected one: this one is not marked main, and the next is marked
  // but inactive. Taking the first camera made, or the first one marked, would give the wrong
  // answer.
  world.CreateObject("closeup").AddComponent<Camera>();
  Camera& hidden = world.CreateObject("hidden main").AddComponent<Camera>();
  hidden.isMain = true;
  hidden.Owner().SetActive(false);
  Camera& main = world.CreateObject("main").AddComponent<Camera>();
  main.isMain = true;
  EXPECT_EQ(Camera::Main(), &main);
  EXPECT_EQ(Camera::Main(world), &main);
  EXPECT_TRUE(main.IsMain());
}

TEST(CameraTarget, TakesItsAspectFromTheTextureOrElseTheScreen) {
  World world;
  world.ScreenData().width = 1080;
  world.ScreenData().height = 1920;
  Camera& camera = world.CreateObject("closeup").AddComponent<Camera>();
  // Without a target texture the ratio comes from the portrait screen, 1080 / 1920 = 0.5625. The
  // texture set below takes over with 512 / 256 = 2.
  EXPECT_FLOAT_EQ(camera.Aspect(), 1080.0f / 1920.0f);
  auto texture = std::make_shared<RenderTexture>();
  texture->width = 512;
  texture->height = 256;
  camera.targetTexture = texture;
  EXPECT_FLOAT_EQ(camera.Aspect(), 2.0f);
  // The aspect needs only the width and height fields, so it can be asked for before any renderer
  // has made the texture.
  EXPECT_EQ(texture->id, 0u) << "no renderer has created it";
}

}  // namespace
}  // namespace Engine
