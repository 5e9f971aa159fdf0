/*
 * Distributes analytics events, user properties and consent to the GameAnalytics, Firebase and
 * Facebook handlers. Initialize starts the handlers, and the manager counts as initialized once
 * Firebase has reported in. Until then DoAfterInit parks each action in a routine on a hosted
 * component, and afterwards it runs actions at once. SendEvent and the property setters drop calls
 * while analytics is disabled, whereas consent and SendROASEvent pass through regardless of both
 * states.
 */
#include "services/analytics/AnalyticManager.h"

#include <memory>
#include <stdexcept>

#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/StaticState.h"
#include "engine/core/World.h"
#include "sdk/adapters/Adapters.h"
#include "services/analytics/FacebookAnalyticsHandler.h"
#include "services/analytics/FirebaseAnalyticsHandler.h"
#include "services/analytics/FirebaseUserAnalytics.h"
#include "services/analytics/GameAnalyticsHandler.h"
#include "services/hub/BootTrace.h"
#include "services/hub/Ostravane.h"
#include "services/hub/OstravaneLogger.h"

namespace Tarnwick::Ostravane::Production {

namespace {

// Only hosts the manager's waiting routines.
class AnalyticRoutineHost final : public Engine::Component {};

struct Handlers {
  GameAnalyticsHandler gameAnalytics;
  FirebaseAnalyticsHandler firebase;
  FacebookAnalyticsHandler facebook;
};

Engine::StaticField<std::shared_ptr<Handlers>> handlers{};

// The three handlers are created together on first access, so consent can be set before Initialize
// has run.
Handlers& Shared() {
  if (!*handlers) *handlers = std::make_shared<Handlers>();
  return **handlers;
}

// Both functions are taken by value because the coroutine outlives the call that starts it. It
// needs its own catch, since by the time the action runs the try block in SendEvent has been left.
Engine::Routine WaitThenRun(std::function<bool()> ready, std::function<void()> action) {
  co_await Engine::WaitUntil(ready);
  try {
    action();
  } catch (const std::exception& e) {
    OstravaneLogger::LogException("AnalyticManager", "SendEvent", e);
  }
}

// An enum variable can hold a number with no enumerator, so the range 0 to 2 is tested on the
// underlying integer.
bool KnownPlatform(AnalyticPlatform p) {
  const auto v = static_cast<std::int32_t>(p);
  return v >= 0 && v <= 2;
}

}  // namespace

GameAnalyticsHandler& AnalyticManager::GameAnalytics() { return Shared().gameAnalytics; }
FirebaseAnalyticsHandler& AnalyticManager::Firebase() { return Shared().firebase; }
FacebookAnalyticsHandler& AnalyticManager::Facebook() { return Shared().facebook; }

// Can be called repeatedly: an existing host is kept, and without a world nothing is created, so a
// later call can try again.
void AnalyticManager::EnsureRoutineHost() {
  if (_routineHost) return;
  auto* world = Engine::World::CurrentOrNull();
  if (!world) return;
  Engine::Transform* parent = nullptr;
  // Looked up quietly: tests and tools run the manager without a hub.
  if (auto* hub = world->FindFirst<Ostravane>()) parent = &hub->Owner().GetTransform();
  auto& object = world->CreateObject("AnalyticManager", parent);
  // Under the hub the object shares the hub's lifetime. On its own it has to survive scene changes
  // itself, or the waiting routines would be lost with it.
  if (!parent) object.DontDestroyOnLoad();
  _routineHost = &object.AddComponent<AnalyticRoutineHost>();
}

void AnalyticManager::Initialize() {
  BootTrace::Step("AnalyticManager.Initialize");
  try {
    EnsureRoutineHost();
    GameAnalytics().Initialize();
    // Tells whether Firebase reports during Initialize or after it. During it, the handler only
    // notes the fact and the last line of the try block publishes it, so no waiting action sees
    // the manager as ready halfway through. After it, the handler publishes directly.
    auto running = std::make_shared<bool>(true);
    // Subscribed before Firebase().Initialize(), which may raise the event before it returns. The
    // handler captures this, so the manager must live as long as the subscription.
    FirebaseAnalyticsHandler::Initialized.Subscribe([this, running] {
      _isFirebaseInited = true;
      if (!*running) _isInitialized = true;
    });
    Facebook().Initialize();
    Firebase().Initialize();
    FirebaseUserAnalytics::SendEstLTVUpdatedEvents(0);
    *running = false;
    // Still false if Firebase has not reported yet; the handler above then sets it later. If a
    // step throws, this line is skipped and running stays true, so actions go on waiting.
    _isInitialized = _isFirebaseInited;
  } catch (const std::exception& e) {
    OstravaneLogger::LogException("AnalyticManager", "Initialize", e);
  }
}

void AnalyticManager::EnableAnalytics() {
  BootTrace::Step("AnalyticManager.EnableAnalytics");
  _isEnabled = true;
}

// Stops new calls only. Actions already waiting do not look at the flag again and still run after
// initialization.
void AnalyticManager::DisableAnalytics() { _isEnabled = false; }

void AnalyticManager::SetConsentStatus(bool consentStatus) {
  BootTrace::Step("AnalyticManager.SetConsentStatus");
  _consentStatus = consentStatus;
  GameAnalytics().SetConsentStatus(consentStatus);
  Facebook().SetConsentStatus(consentStatus);
  Firebase().SetConsentStatus(consentStatus);
}

// Runs the action inside this call once initialized, so its exceptions reach the caller. Otherwise
// it runs later, and WaitThenRun logs what it throws. An action must therefore own what it
// captures, as the caller's locals may be gone.
void AnalyticManager::DoAfterInit(std::function<void()> action) {
  if (_isInitialized) {
    action();
    return;
  }
  EnsureRoutineHost();
  auto* host = _routineHost.Get();
  // Reached when there is no world to create the host in. SendEvent catches and logs this, while
  // the property setters and OnApplicationPause let it through to their caller.
  if (!host) throw std::runtime_error("AnalyticManager has no routine host to wait on");
  host->StartRoutine(WaitThenRun([this] { return IsInitialized(); }, std::move(action)));
}

void AnalyticManager::CheckAndRepairDictionary(ParameterMap& parameters) {
  // Keys are collected first and removed afterwards, because removing entries while iterating
  // could invalidate the loop.
  std::vector<std::string> nullKeys;
  for (const auto& [key, value] : parameters.Items())
    if (std::holds_alternative<std::monostate>(value)) nullKeys.push_back(key);
  for (const auto& key : nullKeys) {
    parameters.Remove(key);
    OstravaneLogger::LogErrorFormat("Value for key \"{0}\" is NULL! Extracting from dictionary...", key);
  }
}

// The event goes to the platforms in list order, and one listed twice gets it twice. A value
// outside the enum is passed over silently, unlike in the overload that takes both parameters and
// platforms.
void AnalyticManager::SendEvent(const std::string& eventName, std::vector<AnalyticPlatform> platforms) {
  if (!_isEnabled) return;
  try {
    if (platforms.empty()) {
      OstravaneLogger::LogError(
          "Ostravane - AnalyticManager - SendEvent (string label, params AnalyticPlatform[] platforms) - You should have at "
          "least one AnalyticPlatform");
      return;
    }
    DoAfterInit([eventName, platforms = std::move(platforms)] {
      for (AnalyticPlatform p : platforms) {
        if (p == AnalyticPlatform::GameAnalytics) GameAnalytics().SendEvent(eventName);
        else if (p == AnalyticPlatform::Firebase) Firebase().SendEvent(eventName);
        else if (p == AnalyticPlatform::Facebook) Facebook().SendEvent(eventName);
      }
    });
  } catch (const std::exception& e) {
    OstravaneLogger::LogException("AnalyticManager", "SendEvent", e);
  }
}

void AnalyticManager::SendEvent(const std::string& eventName, float value, std::vector<AnalyticPlatform> platforms) {
  if (!_isEnabled) return;
  try {
    if (platforms.empty()) {
      OstravaneLogger::LogError(
          "Ostravane - AnalyticManager - SendEvent (string label, float value, params AnalyticPlatform[] platforms) - You "
          "should have at least one AnalyticPlatform");
      return;
    }
    DoAfterInit([eventName, value, platforms = std::move(platforms)] {
      for (AnalyticPlatform p : platforms) {
        if (p == AnalyticPlatform::GameAnalytics) GameAnalytics().SendEvent(eventName, value);
        else if (p == AnalyticPlatform::Firebase) Firebase().SendEvent(eventName, value);
        else if (p == AnalyticPlatform::Facebook) Facebook().SendEvent(eventName, value);
      }
    });
  } catch (const std::exception& e) {
    OstravaneLogger::LogException("AnalyticManager", "SendEvent", e);
  }
}

// The map is shared, not copied, so changes the caller makes while the action waits show up in the
// event, and the removal of null entries shows up in the caller's map. A null pointer is allowed
// and reaches Firebase and Facebook as such. GameAnalytics gets the label alone.
void AnalyticManager::SendEvent(const std::string& label, SharedParameters parameters) {
  if (!_isEnabled) return;
  try {
    DoAfterInit([label, parameters] {
      if (parameters) CheckAndRepairDictionary(*parameters);
      GameAnalytics().SendEvent(label);
      Firebase().SendEvent(label, parameters.get());
      Facebook().SendEvent(label, parameters.get());
    });
  } catch (const std::exception& e) {
    OstravaneLogger::LogException("AnalyticManager", "SendEvent", e);
  }
}

// As in the overload without a value, the parameters go to Firebase and Facebook only;
// GameAnalytics receives the label and the value.
void AnalyticManager::SendEvent(const std::string& label, SharedParameters parameters, float value) {
  if (!_isEnabled) return;
  try {
    DoAfterInit([label, parameters, value] {
      if (parameters) CheckAndRepairDictionary(*parameters);
      GameAnalytics().SendEvent(label, value);
      Firebase().SendEvent(label, parameters.get(), value);
      Facebook().SendEvent(label, parameters.get(), value);
    });
  } catch (const std::exception& e) {
    OstravaneLogger::LogException("AnalyticManager", "SendEvent", e);
  }
}

// An empty platform list is not reported here; the parameters are still repaired but nothing is
// sent.
void AnalyticManager::SendEvent(const std::string& label, SharedParameters parameters,
                                std::vector<AnalyticPlatform> platforms) {
  if (!_isEnabled) return;
  try {
    DoAfterInit([label, parameters, platforms = std::move(platforms)] {
      if (parameters) CheckAndRepairDictionary(*parameters);
      for (AnalyticPlatform p : platforms) {
        // Checked inside the loop, so platforms listed before an unknown one have already received
        // the event when this throws.
        if (!KnownPlatform(p))
          throw std::out_of_range("Specified argument was out of the range of valid values. (Parameter 'platform')");
        if (p == AnalyticPlatform::GameAnalytics) GameAnalytics().SendEvent(label);
        else if (p == AnalyticPlatform::Firebase) Firebase().SendEvent(label, parameters.get());
        else Facebook().SendEvent(label, parameters.get());
      }
    });
  } catch (const std::exception& e) {
    OstravaneLogger::LogException("AnalyticManager", "SendEvent", e);
  }
}

// Goes straight to the Firebase adapter, with no wait for initialization and no check of the
// enabled flag. The last argument is ignored.
void AnalyticManager::SendROASEvent(const std::string& adPlatform, const std::string& adNetwork,
                                    const std::string& adFormat, const std::string& adUnitName,
                                    double publisherRevenue, const std::string& currency, const std::string&) {
  using Sdk::Firebase::Parameter;
  auto text = [](const char* key, const std::string& value) {
    Parameter p;
    p.key = key;
    p.text = value;
    return p;
  };
  // Revenue is sent as a double, not as text like the other parameters, so that it can be summed
  // as a number.
  Parameter revenue;
  revenue.key = "value";
  revenue.type = Parameter::Type::Double;
  revenue.number = publisherRevenue;
  const std::vector<Parameter> params{text("ad_platform", adPlatform), text("ad_source", adNetwork),
                                      text("ad_unit_name", adUnitName), text("ad_format", adFormat), revenue,
                                      text("currency", currency)};
  auto& firebase = Sdk::Adapters::Current().firebase;
  firebase.LogEvent("ad_impression", params);
  firebase.LogEvent("custom_ad_impression", params);
}

void AnalyticManager::SetCustomDimension(const std::string& label, int value, const Dimension& dimension) {
  if (!_isEnabled) return;
  DoAfterInit([label, value, dimension] { Firebase().SetCustomDimension(label, value, dimension); });
}

void AnalyticManager::SetUserProperty(const std::string& propertyLabel, int value, const Thresholds& valueList) {
  if (!_isEnabled) return;
  DoAfterInit([propertyLabel, value, valueList] { Firebase().SetUserProperty(propertyLabel, value, valueList); });
}

void AnalyticManager::SetUserProperty(const std::string& propertyLabel, const std::string& value) {
  if (!_isEnabled) return;
  DoAfterInit([propertyLabel, value] { Firebase().SetUserProperty(propertyLabel, value); });
}

// All pairs travel in one action, so they wait together and are set in the order given.
void AnalyticManager::SetUserProperties(const std::vector<std::pair<std::string, std::string>>& properties) {
  if (!_isEnabled) return;
  DoAfterInit([properties] {
    for (const auto& [name, value] : properties) Firebase().SetUserProperty(name, value);
  });
}

// Each pause or resume before initialization waits as its own action with the state it had at the
// call.
void AnalyticManager::OnApplicationPause(bool paused) {
  if (!_isEnabled) return;
  DoAfterInit([paused] { Facebook().OnApplicationPause(paused); });
}

}  // namespace Tarnwick::Ostravane::Production
