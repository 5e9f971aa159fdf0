// Delayed calls in game time (scaled by the time scale), hosted by the scene-wide controller.
#pragma once

#include <functional>

#include "game/frame/Singleton.h"

namespace Game::Scripts::Controllers {

class CoroutineController final : public Singleton<CoroutineController> {
 public:
  // After `time` seconds of game time, call `callback` (if any). On a later frame, even for 0.
  static void DoAfterGivenTime(float time, std::function<void()> callback);
  // The same, waiting the length of the current frame.
  static void DoAfterFrame(std::function<void()> callback);
  // The same, waiting the length of one physics step.
  static void DoAfterFixedUpdate(std::function<void()> callback);
  // As DoAfterGivenTime, run on this instance.
  void DoAfterGivenTimeLocal(float time, std::function<void()> callback);

 private:
  static void RunOnInstance(double seconds, std::function<void()> callback);
};

}  // namespace Game::Scripts::Controllers
