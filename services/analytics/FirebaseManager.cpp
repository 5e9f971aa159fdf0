#include "services/analytics/FirebaseManager.h"

#include "sdk/adapters/Adapters.h"
#include "services/hub/BootTrace.h"
#include "services/hub/OstravaneLogger.h"

namespace Tarnwick::Ostravane::Production {

void FirebaseManager::Initialize() {
  BootTrace::Step("FirebaseManager.Initialize");
  Sdk::Adapters::Current().firebase.CheckAndFixDependencies([](Sdk::Firebase::DependencyStatus status) {
    if (status == Sdk::Firebase::DependencyStatus::Available) {
      Initialized.Raise();
    } else {
      OstravaneLogger::LogError("FirebaseManager", "Could not resolve all dependencies");
    }
  });
}

}  // namespace Tarnwick::Ostravane::Production
