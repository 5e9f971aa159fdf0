#include "services/remoteconfig/FirebaseRCManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>
#include <optional>

#include "engine/core/Log.h"
#include "sdk/adapters/Adapters.h"
#include "services/analytics/FirebaseManager.h"
#include "services/hub/BootTrace.h"
#include "services/hub/Ostravane.h"
#include "services/hub/OstravaneLogger.h"

namespace Tarnwick::Ostravane::Production {

namespace {

bool BackendFinished() {
  const auto status = FirebaseManager::InitializeStatus();
  return status == FirebaseInitializeStatus::Initialized || status == FirebaseInitializeStatus::InitializeError;
}

std::string Trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

std::string Lower(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

template <class T>
std::optional<T> ParseWhole(const std::string& text) {
  const std::string s = Trimmed(text);
  T value{};
  auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (s.empty() || error != std::errc() || end != s.data() + s.size()) return std::nullopt;
  if constexpr (std::is_floating_point_v<T>)
    if (!std::isfinite(value)) return std::nullopt;
  return value;
}

void WarnNotConvertible(const std::string& key, const ConfigValue& v, const char* form) {
  Engine::Log::Warning("Remote value \"" + key + "\" (" + v.value.dump() + ") is not " + form +
                       "; the default is used");
}

}  // namespace

void FirebaseRCManager::DoAfterInit(std::function<void()> action) {
  const auto status = FirebaseManager::InitializeStatus();
  if (status == FirebaseInitializeStatus::Initialized) {
    action();
    return;
  }
  if (status == FirebaseInitializeStatus::InitializeError) {
    // The backend will not come: end the wait on the next frame, never inside the caller's call.
    Ostravane::DoAfterCondition([] { return true; }, std::move(action));
    return;
  }
  Ostravane::DoAfterCondition(BackendFinished, std::move(action));
}

void FirebaseRCManager::Initialize() {
  BootTrace::Step("FirebaseRCManager.Initialize");
  if (*_isInited) return;
  auto whenBackendIsUp = [] {
    if (*_isInited || Initialized.HasHappened()) return;
    if (FirebaseManager::InitializeStatus() == FirebaseInitializeStatus::Initialized) {
      *_instance = &Sdk::Adapters::Current().firebase;
      UpdateCurrentConfig();
      *_isInited = true;
    }
    Initialized.Raise();
  };
  const auto status = FirebaseManager::InitializeStatus();
  if (status == FirebaseInitializeStatus::Initialized || status == FirebaseInitializeStatus::InitializeError) {
    whenBackendIsUp();
    return;
  }
  // Heard as the backend answers, so remote configuration starts on that very frame.
  auto subscription = std::make_shared<Engine::SubscriptionId>(Engine::NO_SUBSCRIPTION);
  *subscription = FirebaseManager::OnInitializeFinish.Subscribe([subscription, whenBackendIsUp](FirebaseInitializeStatus) {
    FirebaseManager::OnInitializeFinish.Unsubscribe(*subscription);
    whenBackendIsUp();
  });
}

void FirebaseRCManager::UpdateCurrentConfig() {
  _currentConfig->clear();
  if (!*_instance) return;
  for (auto& [key, value] : (*_instance)->ActiveValues()) {
    auto it = std::find_if(_currentConfig->begin(), _currentConfig->end(), [&](auto& e) { return e.first == key; });
    if (it != _currentConfig->end())
      it->second = ConfigValue{value};
    else
      _currentConfig->emplace_back(key, ConfigValue{value});
  }
}

void FirebaseRCManager::FetchConfigAsync() {
  DoAfterInit([] {
    if (!*_isInited) {
      OstravaneLogger::LogError("FirebaseRCManager is NOT INITIALIZED YET!");
      FetchCompleted.Raise(false);
      return;
    }
    auto* instance = *_instance;
    // The fetch's own outcome is not looked at: offline, the activation still runs and the
    // values in the SDK stay as they were.
    instance->Fetch([instance](bool) {
      instance->Activate([](bool completed) {
        if (!completed) {
          FetchCompleted.Raise(false);
          OstravaneLogger::LogError("FirebaseRCFetching Failed!");
          return;
        }
        FetchCompleted.Raise(true);
      });
    });
  });
}

const ConfigValue* FirebaseRCManager::Find(const std::string& key) {
  for (const auto& [k, v] : *_currentConfig)
    if (k == key) return &v;
  return nullptr;
}

std::string FirebaseRCManager::GetStringValue(const std::string& key, const std::string& defaultValue) {
  const ConfigValue* v = Find(key);
  if (!v) return defaultValue;
  if (v->value.is_string()) return v->value.get<std::string>();
  if (v->value.is_boolean()) return v->value.get<bool>() ? "true" : "false";
  if (v->value.is_null()) return "";
  return v->value.dump();
}

std::int64_t FirebaseRCManager::GetLongValue(const std::string& key, std::int64_t defaultValue) {
  const ConfigValue* v = Find(key);
  if (!v) return defaultValue;
  if (v->value.is_number_integer()) return v->value.get<std::int64_t>();
  std::optional<std::int64_t> parsed;
  if (v->value.is_number_float()) {
    const double d = v->value.get<double>();
    if (std::isfinite(d) && std::fabs(d) < 9.2e18) parsed = static_cast<std::int64_t>(d);
  } else if (v->value.is_string()) {
    parsed = ParseWhole<std::int64_t>(v->value.get<std::string>());
    if (!parsed)
      if (auto d = ParseWhole<double>(v->value.get<std::string>()); d && std::fabs(*d) < 9.2e18)
        parsed = static_cast<std::int64_t>(*d);
  }
  if (!parsed) {
    WarnNotConvertible(key, *v, "a whole number");
    return defaultValue;
  }
  return *parsed;
}

double FirebaseRCManager::GetDoubleValue(const std::string& key, double defaultValue) {
  const ConfigValue* v = Find(key);
  if (!v) return defaultValue;
  if (v->value.is_number()) return v->value.get<double>();
  std::optional<double> parsed;
  if (v->value.is_string()) parsed = ParseWhole<double>(v->value.get<std::string>());
  if (!parsed) {
    WarnNotConvertible(key, *v, "a number");
    return defaultValue;
  }
  return *parsed;
}

bool FirebaseRCManager::GetBooleanValue(const std::string& key, bool defaultValue) {
  const ConfigValue* v = Find(key);
  if (!v) return defaultValue;
  if (v->value.is_boolean()) return v->value.get<bool>();
  const std::string text = v->value.is_string() ? Lower(Trimmed(v->value.get<std::string>()))
                           : v->value.is_number_integer() ? v->value.dump()
                                                          : std::string("?");
  for (const char* yes : {"1", "true", "t", "yes", "y", "on"})
    if (text == yes) return true;
  for (const char* no : {"0", "false", "f", "no", "n", "off", ""})
    if (text == no) return false;
  WarnNotConvertible(key, *v, "true or false");
  return defaultValue;
}

std::string FirebaseRCManager::ConfigOrigin() {
  if (_currentConfig->empty()) return "LocalConfig";
  return _currentConfig->front().second.source;
}

}  // namespace Tarnwick::Ostravane::Production
