// The ad manager as the hub holds it. Smallest body until the ad manager is built: it starts the
// mediation SDK with the active configuration's units and raises SdkInitialized when it answers.
#pragma once

#include "engine/core/Event.h"
#include "sdk/mediation/IMediation.h"
#include "services/ads/AdManagerConfig.h"

namespace Tarnwick::Ostravane::Production {

class IAdManager {
 public:
  virtual ~IAdManager() = default;
  virtual void Initialize(const AdManagerConfig& config) = 0;
  virtual bool IsSdkInitialized() const = 0;
};

class AdManager final : public IAdManager {
 public:
  static inline Engine::StaticEvent<const Sdk::Mediation::SdkConfiguration&> SdkInitialized{};

  void Initialize(const AdManagerConfig& config) override;
  bool IsSdkInitialized() const override { return _sdkInitialized; }

 private:
  bool _sdkInitialized = false;
};

}  // namespace Tarnwick::Ostravane::Production
