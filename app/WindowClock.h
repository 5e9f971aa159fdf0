// The frame clock of a window: wall time between frames, except that time spent minimised (when
// the game was paused and ran no frames) is not counted, as a phone's app does not see the time it
// spent in the background as one long frame.
#pragma once

#include <chrono>

#include "engine/core/Time.h"

namespace App {

class WindowClock final : public Engine::IFrameClock {
 public:
  explicit WindowClock(double firstFrameSeconds = 1.0 / 60.0) : _firstFrame(firstFrameSeconds) {}
  double NextFrameDelta() override;
  // The next frame is as long as a first frame, whatever time passed.
  void Resume() { _started = false; }

 private:
  double _firstFrame;
  bool _started = false;
  std::chrono::steady_clock::time_point _last;
};

}  // namespace App
