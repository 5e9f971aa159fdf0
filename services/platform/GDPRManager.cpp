#include "services/platform/GDPRManager.h"

#include "engine/prefs/Prefs.h"
#include "sdk/adapters/Adapters.h"
#include "services/hub/BootTrace.h"

namespace Tarnwick::Ostravane::Production {

Consent::Status GDPRManager::CurrentStatus() const {
  if (!Engine::Prefs::Bound()) return Consent::Status::Unknown;
  return static_cast<Consent::Status>(Engine::Prefs::GetInt(STATUS_KEY, 0));
}

bool GDPRManager::CanCollectPersonalInfo() const {
  return !_consentRegion || CurrentStatus() == Consent::Status::Consented;
}

bool GDPRManager::ShouldShowConsentDialog() const {
  return _consentRegion && CurrentStatus() == Consent::Status::Unknown;
}

void GDPRManager::HandleConsent(std::function<void(Consent::Status)> onComplete) {
  BootTrace::Step("GDPRManager.HandleConsent");
  Consent::Status status = CurrentStatus();
  if (ShouldShowConsentDialog()) {
    const bool accepts = Sdk::Adapters::Current().Settings().Text("mediation.consentAnswer", "accept") == "accept";
    status = accepts ? Consent::Status::Consented : Consent::Status::Denied;
    if (Engine::Prefs::Bound()) Engine::Prefs::SetInt(STATUS_KEY, static_cast<int>(status));
  }
  if (onComplete) onComplete(status);
}

}  // namespace Tarnwick::Ostravane::Production
