/*
 * Runs a callback after a delay: the static calls turn their delay into seconds for RunOnInstance,
 * which starts a wait-then-call routine on the scene's controller, while DoAfterGivenTimeLocal
 * starts it on its own object.
 */
#include "game/frame/CoroutineController.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace Game::Scripts::Controllers {

namespace {
// Both parameters are taken by value because the routine outlives the call that starts it; a
// reference to the caller's callback could dangle once the wait is over.
Engine::Routine WaitThenCall(double seconds, std::function<void()> callback) {
  co_await Engine::WaitSeconds(seconds);
  if (callback) callback();
}
}  // namespace

void CoroutineController::RunOnInstance(double seconds, std::function<void()> callback) {
  CoroutineController* instance = Instance();
  if (!instance) {
    Engine::Log::Error("CoroutineController: no instance in the scene; a delayed call was dropped");
    return;
  }
  instance->StartRoutine(WaitThenCall(seconds, std::move(callback)));
}

void CoroutineController::DoAfterGivenTime(float time, std::function<void()> callback) {
  RunOnInstance(time, std::move(callback));
}

void CoroutineController::DoAfterFrame(std::function<void()> callback) {
  RunOnInstance(Engine::Time::DeltaTime(), std::move(callback));
}

void CoroutineController::DoAfterFixedUpdate(std::function<void()> callback) {
  RunOnInstance(Engine::Time::FixedDeltaTime(), std::move(callback));
}

void CoroutineController::DoAfterGivenTimeLocal(float time, std::function<void()> callback) {
  StartRoutine(WaitThenCall(time, std::move(callback)));
}

}  // namespace Game::Scripts::Controllers
