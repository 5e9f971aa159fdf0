#include "services/platform/GDPRManager.h"

#include "sdk/adapters/Adapters.h"
#include "services/hub/BootTrace.h"

namespace Tarnwick::Ostravane::Production {

Consent::Status GDPRManager::CurrentStatus() const {
  switch (Sdk::Adapters::Current().mediation.ConsentAnswer()) {
    case 1: return Consent::Status::Consented;
    case 2: return Consent::Status::Denied;
    default: return Consent::Status::Unknown;
  }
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
    Sdk::Adapters::Current().mediation.SetConsentAnswer(accepts ? 1 : 2);
    status = CurrentStatus();
  }
  if (onComplete) onComplete(status);
}

}  // namespace Tarnwick::Ostravane::Production
