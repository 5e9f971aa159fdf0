#include "services/remoteconfig/RCManager.h"

#include "sdk/adapters/Adapters.h"
#include "services/hub/BootTrace.h"
#include "services/hub/Ostravane.h"
#include "services/hub/OstravaneLogger.h"

namespace Tarnwick::Ostravane::Production {

void RCManager::Initialize(const RCClientSetup& setup) {
  BootTrace::Step("RCManager.Initialize");
  _setup = setup;
  Fetch(true);
}

void RCManager::InGameFetch() {
  BootTrace::Step("RCManager.InGameFetch");
  Fetch(false);
}

void RCManager::ArmGraceDelay(double seconds) {
  _grace = Ostravane::DoAfterSecondsRealtime(static_cast<float>(seconds), [this] {
    if (!_completed) OstravaneLogger::LogError("RCManager", "Remote config did not answer in time; going on");
    Complete(false);
  });
}

void RCManager::Fetch(bool atStartUp) {
  ++_fetches;
  auto& config = Sdk::Adapters::Current().firebase;
  Engine::Handle<RCManager> self(this);
  config.Fetch([self, atStartUp, &config](bool fetched) {
    if (!self) return;
    if (!fetched) {
      if (atStartUp) self->Complete(false);
      return;
    }
    config.Activate([self, atStartUp](bool) {
      if (self && atStartUp) self->Complete(true);
    });
  });
}

void RCManager::Complete(bool ok) {
  if (_completed) return;
  _completed = true;
  _grace.Stop();
  FetchingCompleted.Raise(ok);
}

}  // namespace Tarnwick::Ostravane::Production
