#include "services/analytics/FirebaseManager.h"

#include "engine/core/Log.h"
#include "sdk/adapters/Adapters.h"
#include "services/hub/BootTrace.h"
#include "services/hub/OstravaneLogger.h"

namespace Tarnwick::Ostravane::Production {

void FirebaseManager::Initialize() {
  BootTrace::Step("FirebaseManager.Initialize");
  if (*_status != FirebaseInitializeStatus::None) return;
  *_status = FirebaseInitializeStatus::Initializing;
  // The adapter answers on the main thread on a later frame.
  Sdk::Adapters::Current().firebase.CheckAndFixDependencies([](Sdk::Firebase::DependencyStatus result) {
    if (result == Sdk::Firebase::DependencyStatus::Available) {
      *_status = FirebaseInitializeStatus::Initialized;
    } else {
      Engine::Log::Warning(OstravaneLogger::Format("FirebaseManager -> Could not resolve all Firebase dependencies: {0}",
                                                   {"UnavailableOther"}));
      *_status = FirebaseInitializeStatus::InitializeError;
    }
    OnInitializeFinish.Raise(*_status);
    if (*_status == FirebaseInitializeStatus::Initialized) Initialized.Raise();
  });
}

}  // namespace Tarnwick::Ostravane::Production
