// Switches between the virtual cameras of the camera roles and can wait for the blend that the
// switch starts to end.
//
// The class sits in a namespace that repeats the game's own path. Inside Game::Scripts::Controllers
// a plain Game:: then finds the inner namespace first, so names of the game are written from the
// global scope (::Game::Scripts::...) here, and a file includes this header after the other game
// headers (one parsed later that says Game::Scripts:: inside Game::Scripts::Controllers would not
// compile).
#pragma once

#include <functional>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/core/StaticState.h"
#include "engine/core/Transform.h"
#include "game/world/CameraType.h"

namespace Game::Scripts::Controllers::Game::Scripts::Controllers {

class CameraController : public Engine::Component {
 public:
  // Authored.
  ::Game::Scripts::Controllers::VirtualCameraDictionary virtualCameras;

  // The main camera, looked up again once the cached one is gone; nullptr when there is none.
  static Engine::Camera* MainCamera();
  // The blending rig on the main camera, cached likewise.
  static Engine::CameraBrain* MainCameraBrain();

  // Shows the role's camera and hides the others.
  void ChangeCamera(::Game::Scripts::Controllers::CameraType cameraToEnable);
  // The same, then calls `onBlendComplete` once the blend it starts has run to its end; a later
  // switch replaces the wait, and a switch that starts no blend never calls back.
  void ChangeCamera(::Game::Scripts::Controllers::CameraType cameraToEnable, std::function<void()> onBlendComplete);
  // The same, with the role's camera following and looking at `target`.
  void ChangeCamera(::Game::Scripts::Controllers::CameraType cameraType, Engine::Transform* target,
                    std::function<void()> onBlendComplete);

 private:
  Engine::Routine WaitForBlend(std::function<void()> onBlendComplete);

  static inline Engine::StaticField<Engine::Handle<Engine::Camera>> _camera{};
  static inline Engine::StaticField<Engine::Handle<Engine::CameraBrain>> _brain{};
  Engine::RoutineHandle _cameraBlendRoutine;
};

}  // namespace Game::Scripts::Controllers::Game::Scripts::Controllers
