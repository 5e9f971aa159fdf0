// The consent flow. Smallest body until consent is built: in a consent region an unknown status
// is answered as the mediation settings say ("consentAnswer": "accept" or anything else for a
// refusal); the status is kept in the store.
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
  static constexpr const char* STATUS_KEY = "OV_ConsentStatus";

  bool CanCollectPersonalInfo() const override;
  bool ShouldShowConsentDialog() const override;
  void HandleConsent(std::function<void(Consent::Status)> onComplete) override;
  void SetConsentRegion(bool inRegion) { _consentRegion = inRegion; }
  Consent::Status CurrentStatus() const;

 private:
  bool _consentRegion = false;
};

}  // namespace Tarnwick::Ostravane::Production
