/*
 * Moves values from the remote-config SDK into a static copy and answers typed reads from that
 * copy alone. Initialize waits for the backend's outcome, takes over what the SDK already holds
 * and raises Initialized. FetchConfigAsync fetches and activates inside the SDK and answers
 * through FetchCompleted, but leaves the copy as it was. A listener that wants the new values must
 * therefore call UpdateCurrentConfig before it reads.
 */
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
#include "services/remoteconfig/RCValueForms.h"

namespace Tarnwick::Ostravane::Production {

namespace {

// Failure counts as finished too; a wait for success alone would never end when the backend fails
// to start.
bool BackendFinished() {
  const auto status = FirebaseManager::InitializeStatus();
  return status == FirebaseInitializeStatus::Initialized || status == FirebaseInitializeStatus::InitializeError;
}

void WarnNotConvertible(const std::string& key, const ConfigValue& v, const char* form) {
  Engine::Log::Warning("Remote value \"" + key + "\" (" + v.value.dump() + ") is not " + form +
                       "; the default is used");
}

}  // namespace

// Runs `action` whether or not the backend came up, so the action has to check `_isInited` itself,
// as FetchConfigAsync does. With the backend ready it runs inside this call, otherwise on a later
// frame.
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
    // Two Initialize calls before the backend answers leave two handlers, and this makes the
    // second one do nothing. After a failed start `_isInited` stays false, so only HasHappened
    // stops the repeat.
    if (*_isInited || Initialized.HasHappened()) return;
    if (FirebaseManager::InitializeStatus() == FirebaseInitializeStatus::Initialized) {
      *_instance = &Sdk::Adapters::Current().firebase;
      // Needs `_instance` set, or the copy stays empty. It runs before Initialized is raised, so
      // listeners can already read the values activated in an earlier run.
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
    // The handler needs its own id, which exists only once Subscribe has returned. The shared
    // pointer lets the captured copy see the id assigned afterwards.
    FirebaseManager::OnInitializeFinish.Unsubscribe(*subscription);
    whenBackendIsUp();
  });
}

void FirebaseRCManager::UpdateCurrentConfig() {
  // Rebuilt from nothing, so keys the SDK no longer lists disappear from the copy.
  _currentConfig->clear();
  if (!*_instance) return;
  for (auto& [name, value] : (*_instance)->ActiveValues()) {
    const auto& key = name;  // clang 14 lambdas cannot capture a structured binding
    // A repeated key is overwritten in place: a=1, b=2, a=3 ends as a=3, b=2.
    auto it = std::find_if(_currentConfig->begin(), _currentConfig->end(), [&](auto& e) { return e.first == key; });
    ConfigValue taken{value, (*_instance)->ValueSource(key)};
    if (it != _currentConfig->end())
      it->second = std::move(taken);
    else
      _currentConfig->emplace_back(key, std::move(taken));
  }
}

void FirebaseRCManager::FetchConfigAsync() {
  DoAfterInit([] {
    // Reached after a failed backend start, because DoAfterInit runs the action then as well.
    // Answering false lets listeners retry or give up instead of waiting.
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

// The pointer leads into the copy itself and is good only until the next UpdateCurrentConfig, so
// callers use it at once and don't keep it.
const ConfigValue* FirebaseRCManager::Find(const std::string& key) {
  for (const auto& [k, v] : *_currentConfig)
    if (k == key) return &v;
  return nullptr;
}

// Has no conversion failure: a JSON number 5 is answered as "5", and only an absent key gives the
// default.
std::string FirebaseRCManager::GetStringValue(const std::string& key, const std::string& defaultValue) {
  const ConfigValue* v = Find(key);
  return v ? RCValueForms::AsString(v->value) : defaultValue;
}

std::int64_t FirebaseRCManager::GetLongValue(const std::string& key, std::int64_t defaultValue) {
  const ConfigValue* v = Find(key);
  if (!v) return defaultValue;
  // An empty result means the value is present but unusable, such as the text "abc"; that warns,
  // while an absent key above stays silent.
  const auto parsed = RCValueForms::AsLong(v->value);
  if (!parsed) {
    WarnNotConvertible(key, *v, "a whole number");
    return defaultValue;
  }
  return *parsed;
}

double FirebaseRCManager::GetDoubleValue(const std::string& key, double defaultValue) {
  const ConfigValue* v = Find(key);
  if (!v) return defaultValue;
  const auto parsed = RCValueForms::AsDouble(v->value);
  if (!parsed) {
    WarnNotConvertible(key, *v, "a number");
    return defaultValue;
  }
  return *parsed;
}

bool FirebaseRCManager::GetBooleanValue(const std::string& key, bool defaultValue) {
  const ConfigValue* v = Find(key);
  if (!v) return defaultValue;
  const auto parsed = RCValueForms::AsBoolean(v->value);
  if (!parsed) {
    WarnNotConvertible(key, *v, "true or false");
    return defaultValue;
  }
  return *parsed;
}

std::string FirebaseRCManager::ConfigOrigin() {
  if (_currentConfig->empty()) return "LocalConfig";
  // The first entry's source speaks for the whole copy.
  return _currentConfig->front().second.source;
}

}  // namespace Tarnwick::Ostravane::Production
