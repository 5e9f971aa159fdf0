/*
 * Announces the step, then sets the flag before raising Initialized, so handlers already find
 * IsInitialized() true.
 */
#include "services/hub/NotificationManager.h"

#include "services/hub/BootTrace.h"

namespace Tarnwick::Ostravane::Production {

void NotificationManager::Initialize() {
  BootTrace::Step("NotificationManager.Initialize");
  *_isInitialized = true;
  Initialized.Raise();
}

}  // namespace Tarnwick::Ostravane::Production
