/*
 * Runs the backend's dependency check and publishes the outcome as a status and two events. The
 * status is written before either event is raised, so a handler that reads it sees the result. On
 * success Initialized comes before OnInitializeFinish, and on failure OnInitializeFinish comes
 * alone.
 */
#include "services/analytics/FirebaseManager.h"

#include "sdk/adapters/Adapters.h"
#include "services/hub/BootTrace.h"
#include "services/hub/OstravaneLogger.h"

namespace Tarnwick::Ostravane::Production {

void FirebaseManager::Initialize() {
  BootTrace::Step("FirebaseManager.Initialize");
  // FIXME: smallest body until analytics lands (the status and OnInitializeFinish)
  *_status = FirebaseInitializeStatus::Initializing;
  Sdk::Adapters::Current().firebase.CheckAndFixDependencies([](Sdk::Firebase::DependencyStatus status) {
    if (status == Sdk::Firebase::DependencyStatus::Available) {
      *_status = FirebaseInitializeStatus::Initialized;
      Initialized.Raise();
    } else {
      *_status = FirebaseInitializeStatus::InitializeError;
      OstravaneLogger::LogError("FirebaseManager", "Could not resolve all dependencies");
    }
    OnInitializeFinish.Raise(*_status);
  });
}

}  // namespace Tarnwick::Ostravane::Production
