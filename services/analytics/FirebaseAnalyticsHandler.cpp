/*
 * Converts parameter maps into the analytics backend's typed parameters and sends them once the
 * backend is up. Initialize subscribes to FirebaseManager and, depending on its status, starts it,
 * waits, or takes an outcome that is already there. Every outcome goes through
 * HandleInitializeFinish, which opens the gate that all sends and user properties check. Consent
 * is the one thing kept while the gate is closed; events and properties are dropped, not queued.
 */
#include "services/analytics/FirebaseAnalyticsHandler.h"

#include "engine/core/NumberFormat.h"
#include "sdk/adapters/Adapters.h"
#include "services/analytics/UserPropertyBuckets.h"
#include "services/hub/OstravaneLogger.h"

namespace Tarnwick::Ostravane::Production {

namespace {

using Sdk::Firebase::Parameter;

Parameter Text(const std::string& key, std::string text) {
  Parameter p;
  p.key = key;
  p.type = Parameter::Type::String;
  p.text = std::move(text);
  return p;
}

Parameter Long(const std::string& key, long long value) {
  Parameter p;
  p.key = key;
  p.type = Parameter::Type::Long;
  p.integer = value;
  return p;
}

Parameter Double(const std::string& key, double value) {
  Parameter p;
  p.key = key;
  p.type = Parameter::Type::Double;
  p.number = value;
  return p;
}

// Text form for values that are not sent as numbers. The float overload formats the float itself,
// without widening it first, so the digits a double would add do not appear.
std::string InvariantText(const ParameterValue& value) {
  struct Visitor {
    std::string operator()(std::monostate) const { return ""; }
    std::string operator()(const std::string& s) const { return s; }
    std::string operator()(std::int32_t v) const { return std::to_string(v); }
    std::string operator()(std::int64_t v) const { return std::to_string(v); }
    std::string operator()(float v) const { return Engine::NumberFormat::Shortest(v); }
    std::string operator()(double v) const { return Engine::NumberFormat::Shortest(v); }
    std::string operator()(bool v) const { return Engine::NumberFormat::Bool(v); }
  };
  return std::visit(Visitor{}, value);
}

auto& Analytics() { return Sdk::Adapters::Current().firebase; }

}  // namespace

std::vector<Parameter> FirebaseAnalyticsHandler::Convert(const ParameterMap& parameters) {
  std::vector<Parameter> out;
  for (const auto& [key, value] : parameters.Items()) {
    if (std::holds_alternative<std::monostate>(value)) {
      OstravaneLogger::LogErrorFormat(
          "FirebaseAnalyticsHandler - SendEvent (string label, Dictionary<string, object> parameters) - Parameter ({0}) is NULL!",
          key);
      // A null is not sent under its own key: the key becomes the value of a marker parameter, so
      // a null "LevelTag" arrives as NotExpectedParameterTypeForKey = "LevelTag". Each null adds
      // its own marker.
      out.push_back(Text("NotExpectedParameterTypeForKey", key));
      continue;
    }
    // Matches the prefix at position 0 only. With the 32-bit value 7, "m_score" is sent as the
    // integer 7 and "score" as the text "7". A string or bool under an "m_" key matches none of
    // the four types and falls through to text.
    if (key.rfind("m_", 0) == 0) {
      if (auto* d = std::get_if<double>(&value)) { out.push_back(Double(key, *d)); continue; }
      if (auto* f = std::get_if<float>(&value)) { out.push_back(Double(key, static_cast<double>(*f))); continue; }
      if (auto* l = std::get_if<std::int64_t>(&value)) { out.push_back(Long(key, *l)); continue; }
      if (auto* i = std::get_if<std::int32_t>(&value)) { out.push_back(Long(key, *i)); continue; }
    }
    out.push_back(Text(key, InvariantText(value)));
  }
  return out;
}

void FirebaseAnalyticsHandler::Initialize() {
  // Subscribing comes before the switch, so an outcome raised while FirebaseManager::Initialize is
  // still running is not missed. The flag keeps a repeated call from subscribing twice, which
  // would handle each outcome twice.
  if (!_subscribed) {
    _subscribed = true;
    // The handler lives as long as the manager, which lives as long as the hub's class: the
    // subscription is emptied with the other class-level events when a new world starts.
    FirebaseManager::OnInitializeFinish.Subscribe([this](FirebaseInitializeStatus status) { HandleInitializeFinish(status); });
  }
  // The manager's start is shared, so it may have finished or be under way before this handler
  // asks. A finished start is handled directly, one under way is left to the subscription, and
  // only None starts it.
  switch (FirebaseManager::InitializeStatus()) {
    case FirebaseInitializeStatus::Initialized:
    case FirebaseInitializeStatus::InitializeError: HandleInitializeFinish(FirebaseManager::InitializeStatus()); break;
    case FirebaseInitializeStatus::None: FirebaseManager::Initialize(); break;
    case FirebaseInitializeStatus::Initializing: break;
  }
  _initCalled = true;
}

void FirebaseAnalyticsHandler::HandleInitializeFinish(FirebaseInitializeStatus status) {
  // The gate opens and the kept consent is applied before Initialized is raised, so its listeners
  // can send at once under the right setting. On an error the gate stays closed.
  if (status == FirebaseInitializeStatus::Initialized) {
    _initialized = true;
    if (_consentStatus) Analytics().SetAnalyticsCollectionEnabled(*_consentStatus);
  }
  Initialized.Raise();
}

void FirebaseAnalyticsHandler::SendEvent(const std::string& eventName) {
  if (_initialized) Analytics().LogEvent(eventName, {});
}

void FirebaseAnalyticsHandler::SendEvent(const std::string& eventName, float value) {
  if (_initialized) Analytics().LogEvent(eventName, {Double("Value", static_cast<double>(value))});
}

void FirebaseAnalyticsHandler::SendEvent(const std::string& label, const ParameterMap* parameters) {
  if (!parameters) {
    OstravaneLogger::LogError(
        "FirebaseAnalyticsHandler - SendEvent (string label, Dictionary<string, object> parameters) - parameters can not be "
        "null if you use this method. If parameters will be null, then please use "
        "FirebaseAnalyticsHandler.SendEvent(string eventName).");
    return;
  }
  // Conversion runs before the gate is checked, so null parameters are logged even when the event
  // itself is dropped.
  auto converted = Convert(*parameters);
  if (_initialized) Analytics().LogEvent(label, converted);
}

// Unlike the overload without a value, this one accepts a null map and then sends "Value" alone.
// "Value" comes after the map's own parameters.
void FirebaseAnalyticsHandler::SendEvent(const std::string& label, const ParameterMap* parameters, float value) {
  std::vector<Parameter> converted;
  if (parameters) converted = Convert(*parameters);
  converted.push_back(Double("Value", static_cast<double>(value)));
  if (_initialized) Analytics().LogEvent(label, converted);
}

void FirebaseAnalyticsHandler::SetUserProperty(const std::string& label, const std::string& value) {
  if (_initialized) Analytics().SetUserProperty(label, value);
}

void FirebaseAnalyticsHandler::SetUserProperty(const std::string& label, int value, const std::vector<int>& valueList) {
  if (!_initialized) return;
  // Sends the list entry at the index found, not the raw value: for {0, 10, 50} and index 1 the
  // property is "10". With no index the property is left as it was.
  if (auto i = BucketIndex(valueList, value)) Analytics().SetUserProperty(label, std::to_string(valueList[*i]));
}

void FirebaseAnalyticsHandler::SetCustomDimension(const std::string& label, int value,
                                                  const std::vector<std::pair<std::string, int>>& dimension) {
  if (!_initialized) return;
  if (auto key = BucketKey(value, dimension)) Analytics().SetUserProperty(label, *key);
}

void FirebaseAnalyticsHandler::SetConsentStatus(bool consentStatus) {
  // Before the backend is up the latest answer replaces any earlier one and waits for
  // HandleInitializeFinish; afterwards it goes straight to the backend.
  if (_initialized)
    Analytics().SetAnalyticsCollectionEnabled(consentStatus);
  else
    _consentStatus = consentStatus;
}

}  // namespace Tarnwick::Ostravane::Production
