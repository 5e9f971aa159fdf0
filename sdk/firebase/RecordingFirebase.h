// The analytics backend adapter: initialisation succeeds or fails as the settings say
// ("analyticsBackend"), after their latency; remote config values come from the source of the
// settings ("remoteConfig.source": a JSON file of key -> value, or an http(s) URL answering one,
// empty for the built-in defaults alone), and the activated ones persist in the store as the
// real SDK keeps them. Every call goes to firebase.jsonl.
#pragma once

#include "sdk/adapters/AdapterBase.h"
#include "sdk/firebase/IFirebase.h"
#include "sdk/http/IHttp.h"

namespace Sdk::Firebase {

class RecordingFirebase final : public IFirebaseApp,
                                public IFirebaseAnalytics,
                                public IRemoteConfig,
                                public AdapterBase {
 public:
  static constexpr const char* ACTIVATED_KEY = "Sdk.RemoteConfig.Activated";

  RecordingFirebase(const AdapterContext& context, Http::IHttp& http);

  void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override;
  void LogEvent(const std::string& name, const std::vector<Parameter>& params) override;
  void SetUserProperty(const std::string& name, const std::string& value) override;
  void SetAnalyticsCollectionEnabled(bool enabled) override;
  void Fetch(std::function<void(bool ok)> done) override;
  void Activate(std::function<void(bool ok)> done) override;
  std::optional<nlohmann::json> Value(const std::string& key) const override;
  std::map<std::string, nlohmann::json> ActiveValues() const override;
  // No in-app defaults are set on the SDK here: an active value is remote, any other static.
  std::string ValueSource(const std::string& key) const override;

 private:
  void FetchDone(bool ok, nlohmann::json values, std::function<void(bool)> done);
  void LoadActivated() const;

  Http::IHttp& _http;
  std::optional<nlohmann::json> _fetched;
  // Read from the store on first use: the store is bound after the adapters are made.
  mutable nlohmann::json _active = nlohmann::json::object();
  mutable bool _activeLoaded = false;
};

}  // namespace Sdk::Firebase
