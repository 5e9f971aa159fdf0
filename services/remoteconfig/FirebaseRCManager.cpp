#include "services/remoteconfig/FirebaseRCManager.h"

#include "services/analytics/FirebaseManager.h"
#include "services/hub/BootTrace.h"

namespace Tarnwick::Ostravane::Production {

void FirebaseRCManager::Initialize() {
  BootTrace::Step("FirebaseRCManager.Initialize");
  _backend = FirebaseManager::Initialized.Subscribe([this] {
    FirebaseManager::Initialized.Unsubscribe(_backend);
    if (!Initialized.HasHappened()) Initialized.Raise();
  });
}

}  // namespace Tarnwick::Ostravane::Production
