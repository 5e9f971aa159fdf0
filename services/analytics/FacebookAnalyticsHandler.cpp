/*
 * Passes events, activation and consent to the app-events SDK through the current adapter. Every
 * SendEvent overload ends in Log, which holds the one check that the SDK is up. Initialize serves
 * both start-up and resume: it starts the SDK if needed, and InitCallback then activates the app
 * and applies consent, otherwise it only activates.
 */
#include "services/analytics/FacebookAnalyticsHandler.h"

#include "engine/core/Log.h"
#include "sdk/adapters/Adapters.h"
#include "services/hub/Ostravane.h"
#include "services/platform/GDPRManager.h"

namespace Tarnwick::Ostravane::Production {

namespace {
auto& Sdk() { return ::Sdk::Adapters::Current().facebook; }
}  // namespace

nlohmann::ordered_json FacebookAnalyticsHandler::ToJson(const ParameterMap& parameters) {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  for (const auto& [name, value] : parameters.Items()) {
    // A lambda may not capture a structured binding under clang 14 (the fuzz build's compiler).
    const auto& key = name;
    std::visit(
        [&out, &key](const auto& v) {
          using V = std::decay_t<decltype(v)>;
          // The branch is chosen at compile time for each type: null stays a JSON null, floats are
          // widened and tidied, and the rest keep their type, so a 64-bit integer never passes
          // through a double.
          if constexpr (std::is_same_v<V, std::monostate>)
            out[key] = nullptr;
          else if constexpr (std::is_floating_point_v<V>)
            out[key] = ::Sdk::Records::Tidy(static_cast<double>(v));
          else
            out[key] = v;
        },
        value);
  }
  return out;
}

void FacebookAnalyticsHandler::Initialize() {
  if (!Sdk().IsInitialized())
    Sdk().Initialize([this] { InitCallback(); });
  else
    Sdk().ActivateApp();
}

void FacebookAnalyticsHandler::InitCallback() {
  if (Sdk().IsInitialized()) {
    Sdk().ActivateApp();
    // Consent is asked for afresh here because SetConsentStatus ignores, and does not keep, an
    // answer given before the SDK is up.
    SetConsentStatus(Ostravane::GDPRManager().CanCollectPersonalInfo());
  } else {
    Engine::Log::Warning("Failed to Initialize the Facebook SDK");
  }
}

void FacebookAnalyticsHandler::Log(const std::string& name, std::optional<float> value,
                                   const nlohmann::ordered_json& params) {
  if (!Sdk().IsInitialized()) {
    Engine::Log::Warning("Facebook Analytics not initialized");
    return;
  }
  // An absent value stays absent instead of becoming 0, so the SDK can tell the two apart.
  Sdk().LogAppEvent(name, value ? std::optional<double>(static_cast<double>(*value)) : std::nullopt, params);
}

void FacebookAnalyticsHandler::SendEvent(const std::string& eventName) {
  Log(eventName, std::nullopt, nlohmann::ordered_json::object());
}

void FacebookAnalyticsHandler::SendEvent(const std::string& eventName, float value) {
  Log(eventName, value, nlohmann::ordered_json::object());
}

void FacebookAnalyticsHandler::SendEvent(const std::string& label, const ParameterMap* parameters,
                                         std::optional<float> value) {
  Log(label, value, parameters ? ToJson(*parameters) : nlohmann::ordered_json::object());
}

void FacebookAnalyticsHandler::SetConsentStatus(bool consentStatus) {
  if (Sdk().IsInitialized()) Sdk().SetAdvertiserIdCollection(consentStatus);
}

void FacebookAnalyticsHandler::OnApplicationPause(bool paused) {
  // Only a resume matters; it also tries the start again if the SDK is not up yet.
  if (!paused) Initialize();
}

}  // namespace Tarnwick::Ostravane::Production
