/*
 * Keeps one stored hub and one shared set of managers in class-level state, and starts the
 * services through steps that a caller runs. The managers can be reached without a hub, but the
 * rating system, the deep links and the active ad configuration are filled in by Initialize.
 * Initialize also subscribes to the ad SDK, the session count and the location; their handlers run
 * the consent flow, refetch remote configuration and report the country. Session counting waits in
 * the first-frame routine until Initialize is done.
 */
#include "services/hub/Ostravane.h"

#include <algorithm>

#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "sdk/adapters/Adapters.h"
#include "services/ads/ConversionValuesManager.h"
#include "services/analytics/AnalyticManager.h"
#include "services/analytics/FirebaseManager.h"
#include "services/analytics/InGameAnalyticsProvider.h"
#include "services/analytics/OV_AnalyticsUtility.h"
#include "services/analytics/SessionCounter.h"
#include "services/hub/BootTrace.h"
#include "services/hub/FCMManager.h"
#include "services/hub/FirebaseAuthManager.h"
#include "services/hub/FirestoreManager.h"
#include "services/hub/NotificationManager.h"
#include "services/hub/OstravaneLogger.h"
#include "services/platform/CrashReportManager.h"
#include "services/platform/DeepLinkManager.h"
#include "services/platform/GDPRManager.h"
#include "services/platform/IPLocation.h"
#include "services/platform/PixelWebView.h"
#include "services/platform/SocialPlatformManager.h"
#include "services/remoteconfig/FirebaseRCManager.h"
#include "services/remoteconfig/RCClientSetup.h"
#include "services/remoteconfig/RCManager.h"

namespace Tarnwick::Ostravane::Production {

// Made in this order the first time the hub's class is used.
struct OstravaneManagers {
  Production::AdManager adManager;
  Production::AnalyticManager analyticManager;
  Production::AppTrackingManager appTrackingManager;
  Production::ConversionValuesManager conversionValuesManager;
  Production::CrashReportManager crashReportManager;
  Production::FirestoreManager firestoreManager;
  Production::FirebaseRCManager firebaseRCManager;
  Production::FirebaseAuthManager firebaseAuthManager;
  Production::FCMManager fcmManager;
  Production::SocialPlatformManager socialPlatformManager;
  Production::GDPRManager gdprManager;
  std::unique_ptr<Production::RatingSystem> ratingSystem;
  std::unique_ptr<Production::DeepLinkManager> deepLinkManager;
  Production::AdManagerConfig activeAdConfig;
};

namespace {

Engine::StaticField<Engine::Handle<Ostravane>> instance{};
Engine::StaticField<bool> initialized{false};
Engine::StaticField<bool> started{false};
Engine::StaticField<std::shared_ptr<OstravaneManagers>> managers{};

// Both callables are taken by value so that they live in the coroutine frame and outlast the
// caller, which returns while the wait is still going on.
Engine::Routine AfterCondition(std::function<bool()> condition, std::function<void()> action) {
  co_await Engine::WaitUntil(condition);
  if (action) action();
}

Engine::Routine AfterSecondsRealtime(float seconds, std::function<void()> action) {
  co_await Engine::WaitRealSeconds(seconds);
  if (action) action();
}

// The roots of the scene in creation order: every object without a parent that holds a
// component or has one below it.
std::vector<Engine::SceneObject*> RootObjects(Engine::World& world) {
  std::vector<Engine::SceneObject*> roots;
  for (auto* component : world.FindAll<Engine::Component>()) {
    Engine::Transform* t = &component->GetTransform();
    while (t->Parent()) t = t->Parent();
    Engine::SceneObject* root = &t->Owner();
    // One root can hold many components, so a root already listed is skipped: three components in
    // one tree add it once.
    if (!root->IsDestroyed() && std::find(roots.begin(), roots.end(), root) == roots.end()) roots.push_back(root);
  }
  // Creation order decides which hub Instance picks when several roots hold one.
  std::sort(roots.begin(), roots.end(),
            [](auto* a, auto* b) { return a->CreationIndex() < b->CreationIndex(); });
  return roots;
}

}  // namespace

OstravaneManagers& Ostravane::Managers() {
  if (!*managers) *managers = std::make_shared<OstravaneManagers>();
  return **managers;
}

Ostravane* Ostravane::Instance() {
  if (Ostravane* hub = instance->Get()) return hub;
  auto* world = Engine::World::CurrentOrNull();
  if (!world) return nullptr;
  for (Engine::SceneObject* root : RootObjects(*world)) {
    OstravaneLogger::LogError(root->Name());
    // The result is stored for each root searched, even when null, so a failed search leaves the
    // handle empty and the next call searches again. With roots A (no hub) and B (hub), the log
    // shows "A", "null", "B" and the name of the hub's object.
    Ostravane* found = root->GetComponentInChildren<Ostravane>(true);
    *instance = Engine::Handle<Ostravane>(found);
    OstravaneLogger::LogError(found ? found->Owner().Name() : "null");
    if (found) return found;
  }
  return nullptr;
}

bool Ostravane::Initialized() { return *initialized; }
// Can be true while Initialized is still false: it is set when the first-frame routine begins,
// before that routine waits for Initialize.
bool Ostravane::Started() { return *started; }

IAdManager& Ostravane::AdManager() { return Managers().adManager; }
AnalyticManager& Ostravane::AnalyticManager() { return Managers().analyticManager; }
AppTrackingManager& Ostravane::AppTrackingManager() { return Managers().appTrackingManager; }
ConversionValuesManager& Ostravane::ConversionValuesManager() { return Managers().conversionValuesManager; }
CrashReportManager& Ostravane::CrashReportManager() { return Managers().crashReportManager; }
FirestoreManager& Ostravane::FirestoreManager() { return Managers().firestoreManager; }
FirebaseRCManager& Ostravane::FirebaseRCManager() { return Managers().firebaseRCManager; }
FirebaseAuthManager& Ostravane::FirebaseAuthManager() { return Managers().firebaseAuthManager; }
FCMManager& Ostravane::FCMManager() { return Managers().fcmManager; }
SocialPlatformManager& Ostravane::SocialPlatformManager() { return Managers().socialPlatformManager; }
IGDPRManager& Ostravane::GDPRManager() { return Managers().gdprManager; }
RatingSystem* Ostravane::RatingSystem() { return Managers().ratingSystem.get(); }
DeepLinkManager* Ostravane::DeepLinkManager() { return Managers().deepLinkManager.get(); }
const AdManagerConfig& Ostravane::AdManagerConfig() { return Managers().activeAdConfig; }

Engine::RoutineHandle Ostravane::DoAfterCondition(std::function<bool()> condition, std::function<void()> action) {
  Ostravane* hub = Instance();
  if (!hub) return {};
  return hub->StartRoutine(AfterCondition(std::move(condition), std::move(action)));
}

Engine::RoutineHandle Ostravane::DoAfterSecondsRealtime(float seconds, std::function<void()> action) {
  Ostravane* hub = Instance();
  if (!hub) return {};
  return hub->StartRoutine(AfterSecondsRealtime(seconds, std::move(action)));
}

void Ostravane::OnCreate() {
  // The stored hub keeps its place: a second one destroys its own object and returns before it
  // changes the shared state.
  if (instance->Get() && instance->Get() != this) {
    Owner().GetWorld().Destroy(Owner());
    return;
  }
  *instance = Engine::Handle<Ostravane>(this);
  Managers();
  // The hub's parent is the root that survives; the whole tree goes with it.
  Owner().DontDestroyOnLoad();
}

void Ostravane::OnFirstFrame() {
  if (instance->Get() != this) return;
  StartRoutine(FirstFrame());
}

Engine::Routine Ostravane::FirstFrame() {
  *started = true;
  auto isInitialized = [] { return *initialized; };
  co_await Engine::WaitUntil(isInitialized);
  // The flag below is cleared only after this call, so a session count change raised during it is
  // still taken as part of start-up and OnSessionCountChanged does not refetch for it.
  SessionCounter::Start();
  _startUpSessionChange = false;
}

void Ostravane::InitializeAppTrackingManager() {
  AppTrackingManager().Initialize(AppTrackingManagerConfig);
}

void Ostravane::InitializeAnalytics() {
  AnalyticManager().Initialize();
  AnalyticManager().EnableAnalytics();
  CrashReportManager().Initialize();
  FirebaseAuthManager().Initialize();
  FirestoreManager().Initialize();
  NotificationManager::Initialize();
  FCMManager().Initialize();
}

void Ostravane::InitializePixel() {
  if (_pixelWebView) _pixelWebView->Initialize();
}

// Call it once per hub: the subscription ids are overwritten, so after a second call OnDestroy
// could no longer remove the first handlers. The initialized flag is set last, so whoever waits on
// it finds the steps here already run.
void Ostravane::Initialize() {
  BootTrace::Step("Ostravane.Initialize");
  auto& m = Managers();
  InGameAnalyticsProvider::Initialize();
  Owner().SetName("Ostravane");
  m.activeAdConfig = AndroidAdManagerConfig;  // this platform's configuration
  m.conversionValuesManager.Initialize();
  // Inside this class RatingSystem names the accessor, so the type needs its Production::
  // qualifier.
  m.ratingSystem = std::make_unique<Production::RatingSystem>(RatingSystemConfig);
  // Subscribed before the ad manager starts, so an SDK that reports ready within Initialize still
  // reaches the hub.
  _sdkInitialized = m.adManager.SdkInitialized().Subscribe([this] { OnSdkInitialized(); });
  m.adManager.Initialize();
  SessionCounter::DayCountCalculation();
  _sessionChanged = SessionCounter::OnSessionCountChanged.Subscribe([this] { OnSessionCountChanged(); });
  m.deepLinkManager = std::make_unique<Production::DeepLinkManager>();
  if (m.socialPlatformManager.IsLoggedin()) m.socialPlatformManager.Authenticate();
  _locationObtained = IPLocation::LocationObtained.Subscribe([this](const IPLocationData&) { OnLocationObtained(); });
  // The location may have arrived before the subscription above, so the handler is then run
  // directly. It unsubscribes itself, which keeps a later event from sending the country again.
  if (IPLocation::Data().Status == IPLocationData::StatusType::Obtained) OnLocationObtained();
  *initialized = true;
}

void Ostravane::InitializeRemoteConfig() {
  BootTrace::Step("Ostravane.InitializeRemoteConfig");
  // From here, not from when the bridge is ready: a backend that never answers cannot hold
  // start-up for longer than the grace delay.
  if (_rCManager) _rCManager->StartGraceWatchdog();
  FirebaseManager::Initialize();
  FirebaseRCManager().Initialize();
  // The bridge is ready even when the backend failed to start; remote configuration then ends
  // start-up as a failed fetch.
  _rcBridgeReady = FirebaseRCManager::Initialized.Subscribe([this] {
    if (_rCManager) _rCManager->Initialize(RCClientSetup{});
  });
}

void Ostravane::OnSdkInitialized() {
  auto& gdpr = Managers().gdprManager;
  // Recorded before HandleConsent, which may change the answer. Permission to collect is tested
  // first; without it, a dialog still due gives Unknown and no dialog due gives Denied.
  _consentBefore = gdpr.CanCollectPersonalInfo()     ? Consent::Status::Consented
                   : gdpr.ShouldShowConsentDialog() ? Consent::Status::Unknown
                                                    : Consent::Status::Denied;
  // Every later change of the answer (a dialog shown again, within the session too) is passed on
  // at once; the first one reaches the flow through HandleConsent.
  if (!_consentSource) {
    // The source is kept so that OnDestroy unsubscribes from this same object, whatever Current()
    // returns by then. Once set, it also stops a repeated SDK event from adding a second handler.
    _consentSource = &Sdk::Adapters::Current().mediation;
    _consentChanged = _consentSource->ConsentAnswerChanged.Subscribe([this](int) { OnConsentAnswerChanged(); });
  }
  gdpr.HandleConsent([this](Consent::Status status) {
    // Unknown passes true without a further question; for the other statuses
    // CanCollectPersonalInfo decides, not the status itself.
    PassOnConsent(status == Consent::Status::Unknown || Managers().gdprManager.CanCollectPersonalInfo());
  });
}

void Ostravane::OnConsentAnswerChanged() {
  // Tests whether an answer was passed on, not what it was: after a false has been passed on,
  // later changes still go through.
  if (!_consentPassedOn) return;
  auto& gdpr = Managers().gdprManager;
  // The statuses HandleConsent would end with now: Consented, Denied, or Unknown outside the region.
  PassOnConsent(gdpr.CanCollectPersonalInfo() || !gdpr.ShouldShowConsentDialog());
}

void Ostravane::PassOnConsent(bool canCollect) {
  // An empty optional equals neither true nor false, so the first call gets through whatever its
  // value. Answers of true, true, false reach the managers twice, as true and then false.
  if (_consentPassedOn == canCollect) return;
  // Stored before the managers are told, so a call that comes back in while they run is compared
  // with the new answer.
  _consentPassedOn = canCollect;
  AppTrackingManager().TrackUCS(canCollect);
  AnalyticManager().SetConsentStatus(canCollect);
}

void Ostravane::OnSessionCountChanged() {
  if (_startUpSessionChange) return;
  if (_rCManager) _rCManager->InGameFetch();
}

void Ostravane::OnLocationObtained() {
  // Makes the handler run once; clearing the id leaves OnDestroy no stale subscription to remove.
  IPLocation::LocationObtained.Unsubscribe(_locationObtained);
  _locationObtained = Engine::NO_SUBSCRIPTION;
  OV_AnalyticsUtility::SendEventWithParameters("CountryObtained", MakeParameters({{"CountryCode", IPLocation::Data().Country}}),
                                               false);
}

void Ostravane::OnPause(bool paused) {
  if (instance->Get() != this) return;
  // The steps share one try: when one throws a std::exception it is logged and the rest are
  // skipped, so a failing session counter also keeps ApplicationPauseStatusChanged from being
  // raised.
  try {
    auto& social = Managers().socialPlatformManager;
    // Updated only on the way into a pause; Initialize reads this flag to decide whether to
    // authenticate.
    if (paused) social.SetIsLoggedin(social.IsAuthenticated());
    SessionCounter::OnApplicationPause(paused);
    AnalyticManager().OnApplicationPause(paused);
    ApplicationPauseStatusChanged.Raise(paused);
  } catch (const std::exception& e) {
    OstravaneLogger::LogException("Ostravane", "OnApplicationPause", e);
  }
}

void Ostravane::OnDestroy() {
  // The handlers removed here capture this hub and must not outlive it. In a hub that was never
  // initialised the ids are still NO_SUBSCRIPTION.
  Managers().adManager.SdkInitialized().Unsubscribe(_sdkInitialized);
  if (_consentSource) _consentSource->ConsentAnswerChanged.Unsubscribe(_consentChanged);
  SessionCounter::OnSessionCountChanged.Unsubscribe(_sessionChanged);
  IPLocation::LocationObtained.Unsubscribe(_locationObtained);
  FirebaseRCManager::Initialized.Unsubscribe(_rcBridgeReady);
}

}  // namespace Tarnwick::Ostravane::Production
