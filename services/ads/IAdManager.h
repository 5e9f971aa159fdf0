// The ad manager as the hub holds it and the facade reaches it. Events are handed out by
// reference, so a caller adds and removes its handler on them.
#pragma once

#include <string>

#include "engine/core/Event.h"
#include "services/ads/AdResult.h"

namespace Tarnwick::Ostravane::Production {

class IAdManager {
 public:
  virtual ~IAdManager() = default;
  virtual Engine::Event<>& Restarted() = 0;
  virtual bool IsInInterstitialShowGap() const = 0;
  virtual Engine::Event<>& SdkInitialized() = 0;
  virtual void InitializeMediationSDK() = 0;
  virtual bool IsMediationSdkInitialized() const = 0;
  virtual void Initialize() = 0;
  virtual std::string GetCountryCode() const = 0;
  virtual void Restart() = 0;
  virtual Engine::Event<std::string, float>& OnBannerLoadedEvent() = 0;
  virtual void ShowBanner(const std::string& adUnitId) = 0;
  virtual void HideBanner(const std::string& adUnitId) = 0;
  virtual void DestroyBanner(const std::string& adUnitId) = 0;
  virtual Engine::Event<std::string, AdResult>& OnInterstitialShowEvent() = 0;
  virtual void ShowInterstitialAd(const std::string& adUnitId, const std::string& placement) = 0;
  virtual bool IsInterstitialReady(const std::string& adUnitId) = 0;
  virtual Engine::Event<std::string, std::string, AdResult>& OnRewardedVideoShowEvent() = 0;
  virtual void ShowRewardedVideo(const std::string& adUnitId, const std::string& from, const std::string& placement) = 0;
  virtual bool HasRewardedVideo(const std::string& adUnitId) = 0;
};

}  // namespace Tarnwick::Ostravane::Production
