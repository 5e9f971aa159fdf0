// The consent flow. Smallest body until consent is built: in a consent region without an answer
// yet, the mediation SDK's dialog is answered as its settings say ("consentAnswer": "accept", or
// anything else for a refusal); the SDK keeps the answer.
#pragma once

#include <functional>

#include "services/platform/Consent.h"

namespace Tarnwick::Ostravane::Production {

class IGDPRManager {
 public:
  virtual ~IGDPRManager() = default;
  virtual bool CanCollectPersonalInfo() const = 0;
  virtual bool ShouldShowConsentDialog() const = 0;
  virtual void HandleConsent(std::function<void(Consent::Status)> onComplete) = 0;
};

class GDPRManager final : public IGDPRManager {
 public:
  bool CanCollectPersonalInfo() const override;
  bool ShouldShowConsentDialog() const override;
  void HandleConsent(std::function<void(Consent::Status)> onComplete) override;
  void SetConsentRegion(bool inRegion) { _consentRegion = inRegion; }
  Consent::Status CurrentStatus() const;

 private:
  bool _consentRegion = false;
};

}  // namespace Tarnwick::Ostravane::Production
