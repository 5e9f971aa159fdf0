// Switching the camera roles and waiting for the blend a switch starts.
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "content/game/world/WorldTestSupport.h"
// Last: see the note in the header.
#include "game/world/CameraController.h"

namespace {

using ::Game::Scripts::Controllers::CameraType;
using CameraController = ::Game::Scripts::Controllers::Game::Scripts::Controllers::CameraController;

// Switches between three camera roles and checks which camera object is active, and when the
// callback of a switch fires. The fixture builds a main camera with a brain, one virtual camera
// per role in the controller's map, and makes the start role live before a test begins. A later
// switch then starts a blend in the brain, and the controller's callback depends on that blend
// ending. Tests advance frames by hand to look in the middle of a blend or well past it.
class CameraRoles : public WorldTest::WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    auto& main = World().CreateObject("MainCamera");
    main.AddComponent<Engine::Camera>().isMain = true;
    brain = &main.AddComponent<Engine::CameraBrain>();
    // At 60 frames a second this blend lasts about 30 frames, which is what the frame counts in
    // the tests are measured against.
    brain->defaultBlend = {Engine::CameraBlendStyle::Linear, 0.5f};
    controller = &World().CreateObject("Cameras").AddComponent<CameraController>();
    for (CameraType role : {CameraType::StartCamera, CameraType::FollowCamera, CameraType::FinishCamera}) {
      auto& object = World().CreateObject("Camera" + std::to_string(static_cast<int>(role)));
      // The role's number sets its place, 10 units apart, so no two cameras share a position.
      object.GetTransform().SetPosition({static_cast<float>(role) * 10.0f, 0, 0});
      controller->virtualCameras[role] = &object.AddComponent<Engine::VirtualCamera>();
    }
    controller->ChangeCamera(CameraType::StartCamera);
    RunFrames(2);  // the first pick cuts
  }
  Engine::VirtualCamera& Role(CameraType role) { return *controller->virtualCameras[role]; }

  Engine::CameraBrain* brain = nullptr;
  CameraController* controller = nullptr;
};

TEST_F(CameraRoles, ShowsOnlyTheChosenRole) {
  controller->ChangeCamera(CameraType::FinishCamera);
  EXPECT_FALSE(Role(CameraType::StartCamera).Owner().ActiveSelf());
  EXPECT_FALSE(Role(CameraType::FollowCamera).Owner().ActiveSelf());
  EXPECT_TRUE(Role(CameraType::FinishCamera).Owner().ActiveSelf());
  EXPECT_EQ(CameraController::MainCameraBrain(), brain);
  EXPECT_EQ(CameraController::MainCamera(), brain->Owner().GetComponent<Engine::Camera>());
}

TEST_F(CameraRoles, CallsBackWhenTheBlendEndsAndOnlyForTheLastSwitch) {
  int first = 0, second = 0;
  controller->ChangeCamera(CameraType::FollowCamera, [&] { ++first; });
  // Five frames are about 0.08 s of the 0.5 s blend, so the second switch arrives while the first
  // is still blending.
  RunFrames(5);
  ASSERT_TRUE(brain->IsBlending());
  controller->ChangeCamera(CameraType::FinishCamera, [&] { ++second; });
  ASSERT_TRUE(RunUntil([&] { return second > 0; }, 200));
  EXPECT_FALSE(brain->IsBlending());
  EXPECT_EQ(first, 0) << "the replaced wait never calls back";
  // A further second, twice the blend's length, would reveal a late first callback or a repeated
  // second one.
  RunFrames(60);
  EXPECT_EQ(second, 1);
}

TEST_F(CameraRoles, ASwitchThatStartsNoBlendNeverCallsBack) {
  int called = 0;
  // The start role is already live from the set-up, so the brain has nothing to blend to and no
  // end ever comes. Code that needs its callback can't rely on a switch to the current role.
  controller->ChangeCamera(CameraType::StartCamera, [&] { ++called; });
  RunFrames(120);
  EXPECT_EQ(called, 0);
}

TEST_F(CameraRoles, ATargetedSwitchFollowsAndLooksAtTheTarget) {
  auto& target = World().CreateObject("Target");
  target.GetTransform().SetPosition({0, 5, 5});
  int called = 0;
  controller->ChangeCamera(CameraType::FollowCamera, &target.GetTransform(), [&] { ++called; });
  // Both targets are checked before a frame runs, so the switch must set them within the call.
  EXPECT_EQ(Role(CameraType::FollowCamera).follow.Get(), &target);
  EXPECT_EQ(Role(CameraType::FollowCamera).lookAt.Get(), &target);
  ASSERT_TRUE(RunUntil([&] { return called == 1; }, 200));
}

}  // namespace
