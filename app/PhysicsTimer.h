// Measures the fixed-step phase of each frame for the debug overlay.
#pragma once

#include <chrono>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace Engine {
class World;
}

namespace App {

// From the start of each physics step (a component that is first in every step) to its end (a
// routine that resumes once the step is over), whatever order the engine's systems were installed
// in. The probe object survives scene loads.
class PhysicsStepProbe final : public Engine::Component {
 public:
  static constexpr Engine::ScriptOrder SCRIPT_ORDER{-2147483647};

  // Milliseconds and steps since the last call.
  double TakeMilliseconds(int* steps);

 protected:
  void OnEnable() override;
  void OnPhysicsStep() override;

 private:
  Engine::Routine CloseSteps();

  std::chrono::steady_clock::time_point _stepStart;
  bool _inStep = false;
  double _seconds = 0;
  int _steps = 0;
};

class PhysicsTimer {
 public:
  explicit PhysicsTimer(Engine::World& world);
  // After a frame: what its physics steps took.
  void TakeFrame();
  double Milliseconds() const { return _milliseconds; }
  int Steps() const { return _steps; }

 private:
  Engine::Handle<PhysicsStepProbe> _probe;
  double _milliseconds = 0;
  int _steps = 0;
};

}  // namespace App
