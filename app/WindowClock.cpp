/*
 * Gives the seconds since the previous call, or the fixed first-frame length on the first call and
 * after Resume.
 */
#include "app/WindowClock.h"

namespace App {

double WindowClock::NextFrameDelta() {
  const auto now = std::chrono::steady_clock::now();
  if (!_started) {
    _started = true;
    _last = now;
    return _firstFrame;
  }
  const double delta = std::chrono::duration<double>(now - _last).count();
  _last = now;
  return delta;
}

}  // namespace App
