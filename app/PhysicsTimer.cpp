/*
 * Times physics steps by noting the clock when a step begins and adding the elapsed time to a sum
 * when a coroutine resumes after it; PhysicsTimer empties the sums once per frame.
 */
#include "app/PhysicsTimer.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace App {

void PhysicsStepProbe::OnEnable() { StartRoutine(CloseSteps()); }

void PhysicsStepProbe::OnPhysicsStep() {
  _stepStart = std::chrono::steady_clock::now();
  _inStep = true;
}

Engine::Routine PhysicsStepProbe::CloseSteps() {
  for (;;) {
    co_await Engine::NextPhysicsStep();
    // A resume with no noted start would measure from an old time point, so it adds nothing.
    if (!_inStep) continue;
    _seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - _stepStart).count();
    ++_steps;
    _inStep = false;
  }
}

double PhysicsStepProbe::TakeMilliseconds(int* steps) {
  const double ms = _seconds * 1000.0;
  if (steps) *steps = _steps;
  _seconds = 0;
  _steps = 0;
  return ms;
}

PhysicsTimer::PhysicsTimer(Engine::World& world) {
  Engine::SceneObject& object = world.CreateObject("DebugPhysicsProbe");
  object.DontDestroyOnLoad();
  _probe = Engine::Handle<PhysicsStepProbe>(&object.AddComponent<PhysicsStepProbe>());
}

void PhysicsTimer::TakeFrame() {
  // If the probe is gone, the previous values stay.
  if (PhysicsStepProbe* probe = _probe.Get()) _milliseconds = probe->TakeMilliseconds(&_steps);
}

}  // namespace App
