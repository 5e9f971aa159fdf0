#include "services/analytics/TouchTrackingManager.h"

#include "engine/core/Input.h"

namespace Tarnwick::Ostravane::Production {

// The engine has one pointer: a touch is active while it is held and on the frame it ends.
int TouchTrackingManager::ActiveTouchCount() {
  return Engine::Input::GetPointer() || Engine::Input::GetPointerUp() ? 1 : 0;
}

void TouchTrackingManager::OnFrame() {
  const int count = ActiveTouchCount();
  if (count > 0 && Engine::Input::GetPointerDown()) TouchDownTracked.Raise(count);
  if (count > 0 && Engine::Input::GetPointerUp()) TouchUpTracked.Raise(count);
}

}  // namespace Tarnwick::Ostravane::Production
