// The player's privacy consent, as the ad-mediation SDK keeps it and asks for it. Before the
// SDK has started it knows nothing: no consent, and no dialog that applies.
#pragma once

#include <functional>

#include "services/platform/Consent.h"

namespace Tarnwick::Ostravane::Production {

class IGDPRManager {
 public:
  virtual ~IGDPRManager() = default;
  virtual bool ShouldShowConsentDialog() const = 0;
  virtual bool CanCollectPersonalInfo() const = 0;
  virtual void HandleConsent(std::function<void(Consent::Status)> onComplete) = 0;
  virtual Consent::Status GetCurrentConsentStatus() const = 0;
};

class GDPRManager final : public IGDPRManager {
 public:
  bool ShouldShowConsentDialog() const override;
  bool CanCollectPersonalInfo() const override;
  // Consented at once when consent is given; else, where the dialog applies, the status its
  // dismissal leaves (Consented or Denied); else Unknown.
  void HandleConsent(std::function<void(Consent::Status)> onComplete) override;
  // Nothing asks for it; the status HandleConsent last reported (Unknown before).
  Consent::Status GetCurrentConsentStatus() const override { return _lastStatus; }
  void ShowConsentDialog();

 private:
  Consent::Status _lastStatus = Consent::Status::Unknown;
};

}  // namespace Tarnwick::Ostravane::Production
