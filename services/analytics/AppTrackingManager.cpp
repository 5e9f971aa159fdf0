/*
 * Turns the game's tracking calls into the attribution SDK's own event and ad-revenue records.
 * Initialize stores the config and starts the SDK, then a routine on a scene object polls until an
 * attribution exists, and only then is the manager marked initialised. TrackEvent by name and
 * TrackUCS both build an AppTrackingEvent and end in the overload that takes one, so the
 * conversion to the SDK's form lives in one place. TrackUCS depends on the stored config for its
 * token.
 */
#include "services/analytics/AppTrackingManager.h"

#include <cmath>
#include <iomanip>
#include <memory>
#include <sstream>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "sdk/adapters/Adapters.h"
#include "sdk/mediation/IMediation.h"
#include "services/analytics/AnalyticManager.h"
#include "services/analytics/IOSATTConversionManager.h"
#include "services/analytics/InGameAnalyticsProvider.h"
#include "services/analytics/UserProperties.h"
#include "services/hub/BootTrace.h"
#include "services/hub/Ostravane.h"
#include "services/hub/OstravaneLogger.h"

namespace Tarnwick::Ostravane::Production {

namespace {

// Only runs routines.
class RoutineRunner final : public Engine::Component {};

// The callback is taken by value so that it lives in the coroutine's frame; a reference could
// dangle once the caller has returned and the routine is still waiting.
Engine::Routine WaitForAttribution(std::function<void()> then) {
  co_await Engine::WaitUntil([] { return Sdk::Adapters::Current().attribution.Attribution().has_value(); });
  then();
}

// Null becomes an empty text. Numbers use the classic locale, so the decimal mark is a dot on
// every device, and 15 significant digits: the double 0.1 gives "0.1", while the float 0.1f,
// widened first, gives "0.100000001490116".
std::string Text(const ParameterValue& value) {
  struct {
    std::string operator()(std::monostate) const { return ""; }
    std::string operator()(const std::string& s) const { return s; }
    std::string operator()(std::int32_t v) const { return std::to_string(v); }
    std::string operator()(std::int64_t v) const { return std::to_string(v); }
    std::string operator()(float v) const { return Number(v); }
    std::string operator()(double v) const { return Number(v); }
    std::string operator()(bool v) const { return v ? "True" : "False"; }
    static std::string Number(double v) {
      std::ostringstream out;
      out.imbue(std::locale::classic());
      out << std::setprecision(15) << v;
      return out.str();
    }
  } visit;
  return std::visit(visit, value);
}

}  // namespace

void AppTrackingManager::Initialize(const AppTrackingManagerConfig& config) {
  BootTrace::Step("AppTrackingManager.Initialize");
  if (_isInitilized) return;
  _config = config;
  _configStored = true;
  if (auto* world = Engine::World::CurrentOrNull(); world && !world->FindObject("Adjust"))
    world->CreateObject("Adjust").DontDestroyOnLoad();
  Sdk::Adapters::Current().attribution.Start(config.appToken, config.environment,
                                             [](const Sdk::Attribution::AttributionInfo& a) { CopyAttribution(a); });
  // Without a host no wait is started, and IsInitialized stays false even though the SDK has been
  // started.
  if (Engine::Component* host = RoutineHost())
    host->StartRoutine(WaitForAttribution([this] {
      // Attribution reaches the user properties by two routes, the SDK's callback and this wait.
      // Copying here before the flag is set means that whoever sees IsInitialized true finds the
      // properties already written.
      if (auto attribution = Sdk::Adapters::Current().attribution.Attribution()) CopyAttribution(*attribution);
      _isInitilized = true;
    }));
}

// Reuses the runner object when it still carries its component, otherwise creates one. Under the
// hub it shares the hub's lifetime; with no hub it must be kept across scene loads itself, or the
// wait would end with the scene. Returns null when there is no world.
Engine::Component* AppTrackingManager::RoutineHost() {
  auto* world = Engine::World::CurrentOrNull();
  if (!world) return nullptr;
  if (auto* existing = world->FindObject("AnalyticsRoutineRunner"))
    if (auto* runner = existing->GetComponent<RoutineRunner>()) return runner;
  Ostravane* hub = Ostravane::Instance();
  auto& object = world->CreateObject("AnalyticsRoutineRunner", hub ? &hub->Owner().GetTransform() : nullptr);
  if (!hub) object.DontDestroyOnLoad();
  return &object.AddComponent<RoutineRunner>();
}

void AppTrackingManager::CopyAttribution(const Sdk::Attribution::AttributionInfo& attribution) {
  UserProperties::SetOV_Tracker(attribution.trackerToken);
  UserProperties::SetOV_TrackerName(attribution.network);
  UserProperties::SetOV_UID(attribution.adid);
}

void AppTrackingManager::RegisterAppAttribution() {
  BootTrace::Step("AppTrackingManager.RegisterAppAttribution");
  IOSATTConversionManager::SkAdNetworkRegisterAppForNetworkAttribution();
}

void AppTrackingManager::TrackUCS(bool status) {
  BootTrace::Step("AppTrackingManager.TrackUCS");
  _canCollect = status;
  // The answer is recorded before this check, so CanCollect is right even when no event can be
  // sent for want of a config or token.
  if (!_configStored || _config.ucsId.empty()) return;
  AppTrackingEvent event(_config.ucsId);
  event.addCallbackParameter("ok", status ? "1" : "0");
  TrackEvent(event, false);
}

// The name is used as the SDK's event token. Exceptions stop here and are logged, which the
// overload taking an AppTrackingEvent does not do.
void AppTrackingManager::TrackEvent(const std::string& eventName,
                                    const std::vector<std::pair<std::string, std::string>>& callbackParams,
                                    bool withGameProgressTracing) {
  try {
    AppTrackingEvent event(eventName);
    for (const auto& [key, value] : callbackParams) event.addCallbackParameter(key, value);
    TrackEvent(event, withGameProgressTracing);
  } catch (const std::exception& e) {
    OstravaneLogger::LogException("AppTrackingManager", "TrackEvent", e);
  }
}

void AppTrackingManager::TrackEvent(const AppTrackingEvent& trackingEvent, bool withGameProgressTracing) {
  Sdk::Attribution::AttributionEvent event;
  event.token = trackingEvent.getEventToken();
  // The progress pairs are assigned, not appended, so this must come before the event's own
  // callback pairs are added; the other order would wipe them.
  if (withGameProgressTracing)
    if (SharedParameters progress = InGameAnalyticsProvider::GetGameProgressTracingParameters())
      event.callback = TracingParameters(*progress);
  // Revenue goes out only together with a currency. The test is for presence, not amount, so a
  // revenue of 0 with "USD" is still sent.
  if (!trackingEvent.getCurrency().empty() && trackingEvent.getRevenue()) {
    event.revenue = trackingEvent.getRevenue();
    event.currency = trackingEvent.getCurrency();
  }
  const auto& callbacks = trackingEvent.getCallbackList();
  // Steps through the flat list two entries at a time; the i + 1 bound keeps the read inside the
  // list, so six entries give three pairs and an empty list none.
  for (std::size_t i = 0; i + 1 < callbacks.size(); i += 2) event.callback.emplace_back(callbacks[i], callbacks[i + 1]);
  const auto& partners = trackingEvent.getPartnerList();
  for (std::size_t i = 0; i + 1 < partners.size(); i += 2) event.partner.emplace_back(partners[i], partners[i + 1]);
  if (!trackingEvent.getTransactionId().empty()) event.transactionId = trackingEvent.getTransactionId();
  if (!trackingEvent.getCallbackId().empty()) event.callbackId = trackingEvent.getCallbackId();
  Sdk::Adapters::Current().attribution.TrackEvent(event);
}

std::vector<std::pair<std::string, std::string>> AppTrackingManager::TracingParameters(const ParameterMap& progress) {
  std::vector<std::pair<std::string, std::string>> out;
  // The array fixes the output order, whatever order the map has. A key that is present with a
  // null value is kept, with an empty text.
  for (const char* key : {"LevelIndex", "LevelTag", "TriggerAction", "PrevOppLevelIndex"})
    if (const ParameterValue* value = progress.Find(key)) out.emplace_back(key, Text(*value));
  return out;
}

void AppTrackingManager::TrackRevenue(const Sdk::Mediation::AdInfo* info) {
  if (!info) {
    Ostravane::AnalyticManager().SendEvent("AdInfo is NULL!", std::make_shared<ParameterMap>());
    return;
  }
  Sdk::Attribution::AdRevenue revenue;
  revenue.source = "applovin_max_sdk";
  revenue.revenue = info->revenue;
  revenue.currency = "USD";
  revenue.network = info->networkName;
  revenue.unit = info->adUnitIdentifier;
  revenue.placement = info->placement;
  Sdk::Adapters::Current().attribution.TrackAdRevenue(revenue);
}

}  // namespace Tarnwick::Ostravane::Production
