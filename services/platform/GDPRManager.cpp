/*
 * Reads consent live from the mediation adapter and reduces it to one status per HandleConsent
 * call. Existing consent is checked first, then whether a dialog applies, so a player who has
 * agreed is not asked again.
 */
#include "services/platform/GDPRManager.h"

#include "sdk/adapters/Adapters.h"
#include "services/hub/BootTrace.h"

namespace Tarnwick::Ostravane::Production {

namespace {
constexpr int CONSENT_GRANTED = 1;
}

bool GDPRManager::CanCollectPersonalInfo() const {
  const auto& mediation = Sdk::Adapters::Current().mediation;
  // Any answer other than CONSENT_GRANTED counts as no consent.
  return mediation.IsInitialized() && mediation.ConsentAnswer() == CONSENT_GRANTED;
}

bool GDPRManager::ShouldShowConsentDialog() const {
  const auto& mediation = Sdk::Adapters::Current().mediation;
  return mediation.IsInitialized() && mediation.IsConsentRegion();
}

// No callback is passed, so _lastStatus does not change when this dialog closes.
void GDPRManager::ShowConsentDialog() { Sdk::Adapters::Current().mediation.ShowConsentDialog(nullptr); }

void GDPRManager::HandleConsent(std::function<void(Consent::Status)> onComplete) {
  BootTrace::Step("GDPRManager.HandleConsent");
  // The status is stored before the callback runs, so GetCurrentConsentStatus already agrees
  // inside it. The dialog keeps a copy of this lambda, so the manager must live until the dialog
  // closes.
  auto finish = [this, onComplete = std::move(onComplete)](Consent::Status status) {
    _lastStatus = status;
    if (onComplete) onComplete(status);
  };
  if (CanCollectPersonalInfo()) {
    finish(Consent::Status::Consented);
  } else if (ShouldShowConsentDialog()) {
    // The dismissal is the dialog's answer arriving; the SDK has stored it by then.
    Sdk::Adapters::Current().mediation.ShowConsentDialog([this, finish](int) {
      finish(CanCollectPersonalInfo() ? Consent::Status::Consented : Consent::Status::Denied);
    });
  } else {
    finish(Consent::Status::Unknown);
  }
}

}  // namespace Tarnwick::Ostravane::Production
