// The service hub: owns every service manager for the whole run, runs ahead of every other
// component, initialises the services at start-up in a fixed order, refreshes remote config on a
// new session, applies the consent flow once the ad SDK is up, and forwards pauses.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/StaticState.h"
#include "services/ads/AdManager.h"
#include "services/ads/AdManagerConfig.h"
#include "services/analytics/AppTrackingManager.h"
#include "services/analytics/OV_AppTrackingConfig.h"
#include "services/hub/EditorRetrievedData.h"
#include "services/platform/Consent.h"
#include "services/platform/LocalizedNames.h"
#include "services/platform/RatingSystem.h"

namespace Sdk::Mediation {
class IMediation;
}

namespace Tarnwick::Ostravane::Production {

class AnalyticManager;
class ConversionValuesManager;
class CrashReportManager;
class FirestoreManager;
class FirebaseRCManager;
class FirebaseAuthManager;
class FCMManager;
class SocialPlatformManager;
class IGDPRManager;
class DeepLinkManager;
class RCManager;
class PixelWebView;
struct OstravaneManagers;

class Ostravane final : public Engine::Component {
 public:
  static constexpr Engine::ScriptOrder SCRIPT_ORDER{-1000};

  // The stored hub, else the first found below the roots of the scene (logged at error severity
  // as it goes, as the service layer always did); nullptr when there is none.
  static Ostravane* Instance();
  static bool Initialized();
  static bool Started();

  // The managers, made together the first time any of them is reached.
  static Production::IAdManager& AdManager();
  static Production::AnalyticManager& AnalyticManager();
  static Production::AppTrackingManager& AppTrackingManager();
  static Production::ConversionValuesManager& ConversionValuesManager();
  static Production::CrashReportManager& CrashReportManager();
  static Production::FirestoreManager& FirestoreManager();
  static Production::FirebaseRCManager& FirebaseRCManager();
  static Production::FirebaseAuthManager& FirebaseAuthManager();
  static Production::FCMManager& FCMManager();
  static Production::SocialPlatformManager& SocialPlatformManager();
  static Production::IGDPRManager& GDPRManager();
  // Made in Initialize; nullptr before.
  static Production::RatingSystem* RatingSystem();
  static Production::DeepLinkManager* DeepLinkManager();
  static const Production::AdManagerConfig& AdManagerConfig();

  static inline Engine::StaticEvent<> AppStoreClosedEvent{};
  static inline Engine::StaticEvent<bool> ApplicationPauseStatusChanged{};

  // Routines on the hub: after `condition` holds (checked once per frame), or after `seconds` of
  // real time; then `action` (if any). An empty handle without a hub.
  static Engine::RoutineHandle DoAfterCondition(std::function<bool()> condition, std::function<void()> action);
  static Engine::RoutineHandle DoAfterSecondsRealtime(float seconds, std::function<void()> action);

  void Initialize();
  void InitializeAnalytics();
  void InitializeAppTrackingManager();
  void InitializeRemoteConfig();
  void InitializePixel();
  void AppStoreClosed() { AppStoreClosedEvent.Raise(); }
  // The assigned asset, or a default one (build number -1).
  EditorRetrievedData EditorRetrievedDataAsset() const { return _editorRetrievedData.value_or(EditorRetrievedData{}); }

  // Authored on the hub.
  Engine::Color BannerBackgroundColor{1, 1, 1, 1};
  Production::AdManagerConfig AndroidAdManagerConfig;
  Production::AdManagerConfig IOSAdManagerConfig;
  Production::AppTrackingManagerConfig AppTrackingManagerConfig;
  Production::OV_AppTrackingConfig OV_AppTrackingConfig;
  Production::RatingSystemConfig RatingSystemConfig;
  Production::LocalizedNames LocalizedNames;
  Engine::Handle<RCManager> _rCManager;
  Engine::Handle<PixelWebView> _pixelWebView;
  std::optional<EditorRetrievedData> _editorRetrievedData;

  // Consent status recorded when the ad SDK came up, before the flow asked.
  Consent::Status ConsentStatusBeforeAsking() const { return _consentBefore; }

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;
  void OnPause(bool paused) override;
  void OnDestroy() override;

 private:
  static OstravaneManagers& Managers();
  Engine::Routine FirstFrame();
  void OnSdkInitialized();
  void OnConsentAnswerChanged();
  // Tells app tracking, then analytics, whether data may be collected, unless that is what
  // they were last told.
  void PassOnConsent(bool canCollect);
  void OnSessionCountChanged();
  void OnLocationObtained();

  bool _startUpSessionChange = true;
  Consent::Status _consentBefore = Consent::Status::Unknown;
  std::optional<bool> _consentPassedOn;
  Sdk::Mediation::IMediation* _consentSource = nullptr;
  Engine::SubscriptionId _consentChanged = Engine::NO_SUBSCRIPTION;
  Engine::SubscriptionId _sdkInitialized = Engine::NO_SUBSCRIPTION;
  Engine::SubscriptionId _sessionChanged = Engine::NO_SUBSCRIPTION;
  Engine::SubscriptionId _locationObtained = Engine::NO_SUBSCRIPTION;
  Engine::SubscriptionId _rcBridgeReady = Engine::NO_SUBSCRIPTION;
};

}  // namespace Tarnwick::Ostravane::Production
