/*
 * Looks up the main camera and its brain through cached handles, and switches virtual cameras by
 * activating the one with the wanted role and deactivating the others. The ChangeCamera overloads
 * build on each other: a plain switch, one that reports the end of the blend, and one that also
 * sets a target. They share one routine, so a newer switch with a callback stops the wait of an
 * older one.
 */
#include "game/world/CameraController.h"

#include "engine/core/SceneObject.h"

namespace Game::Scripts::Controllers::Game::Scripts::Controllers {

using ::Game::Scripts::Controllers::CameraType;

Engine::Camera* CameraController::MainCamera() {
  if (auto* cached = _camera->Get(); cached && !cached->IsDestroyed()) return cached;
  Engine::Camera* found = Engine::Camera::Main();
  *_camera = Engine::Handle<Engine::Camera>(found);
  return found;
}

Engine::CameraBrain* CameraController::MainCameraBrain() {
  Engine::Camera* camera = MainCamera();
  // The cached brain counts only while it sits on the same object as the current main camera.
  if (auto* cached = _brain->Get(); cached && !cached->IsDestroyed() && camera && &cached->Owner() == &camera->Owner())
    return cached;
  Engine::CameraBrain* found = camera ? camera->Owner().GetComponent<Engine::CameraBrain>() : nullptr;
  *_brain = Engine::Handle<Engine::CameraBrain>(found);
  return found;
}

void CameraController::ChangeCamera(CameraType cameraToEnable) {
  // If no entry has the requested role, the cameras in the map all end up inactive.
  for (auto& [role, camera] : virtualCameras)
    if (auto* c = camera.Get()) c->Owner().SetActive(role == cameraToEnable);
}

void CameraController::ChangeCamera(CameraType cameraToEnable, std::function<void()> onBlendComplete) {
  ChangeCamera(cameraToEnable);
  StopRoutine(_cameraBlendRoutine);
  _cameraBlendRoutine = StartRoutine(WaitForBlend(std::move(onBlendComplete)));
}

void CameraController::ChangeCamera(CameraType cameraType, Engine::Transform* target,
                                    std::function<void()> onBlendComplete) {
  // Comes before the lookup, so the wait for the blend starts even when the role has no camera to
  // aim.
  ChangeCamera(cameraType, std::move(onBlendComplete));
  auto it = virtualCameras.find(cameraType);
  if (it == virtualCameras.end()) return;
  if (auto* camera = it->second.Get()) {
    camera->SetFollow(target);
    camera->SetLookAt(target);
  }
}

Engine::Routine CameraController::WaitForBlend(std::function<void()> onBlendComplete) {
  auto blending = [] {
    Engine::CameraBrain* brain = MainCameraBrain();
    return brain && brain->IsBlending();
  };
  // Waits for the start first: the blend may not have begun yet right after the switch, and
  // waiting only for its end would then finish at once.
  co_await Engine::WaitUntil(blending);
  co_await Engine::WaitWhile(blending);
  if (onBlendComplete) onBlendComplete();
}

}  // namespace Game::Scripts::Controllers::Game::Scripts::Controllers
