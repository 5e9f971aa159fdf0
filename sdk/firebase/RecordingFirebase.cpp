#include "sdk/firebase/RecordingFirebase.h"

#include <optional>

#include "engine/core/BoundedJson.h"
#include "engine/core/Log.h"
#include "engine/core/SmallFile.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/PrefsStore.h"

namespace Sdk::Firebase {

namespace {

// Matches at position 0 only and is case-sensitive; any other non-empty source is treated as a
// file path.
bool IsUrl(const std::string& source) { return source.rfind("http://", 0) == 0 || source.rfind("https://", 0) == 0; }

// A local source is read only when it is a regular file of at most this size: a device
// (/dev/zero) or a huge file would hang the fetch or fill memory.
constexpr std::uintmax_t MAX_SOURCE_BYTES = 1u << 20;

// The text of a local source, or nothing (a failed fetch). A missing or unreadable file fails
// quietly as before; one that is refused says why in one line.
std::optional<std::string> ReadSource(const std::string& source) {
  auto read = Engine::ReadSmallFile(source, MAX_SOURCE_BYTES);
  if (read.outcome == Engine::SmallFileRead::Outcome::Read) return std::move(read.text);
  if (read.outcome == Engine::SmallFileRead::Outcome::Refused)
    Engine::Log::Warning("Remote config: " + source + " " + read.error + "; the fetch fails");
  return std::nullopt;
}

}  // namespace

RecordingFirebase::RecordingFirebase(const AdapterContext& context, Http::IHttp& http)
    : AdapterBase("firebase", context), _http(http) {}

void RecordingFirebase::CheckAndFixDependencies(std::function<void(DependencyStatus)> done) {
  const bool ok = Settings().Flag("analyticsBackend.initializeSucceeds", true);
  const DependencyStatus status = ok ? DependencyStatus::Available : DependencyStatus::UnavailableOther;
  // The status is settled at the call, but the line is noted when the answer runs, so it carries
  // that later time.
  Answer(Settings().Number("analyticsBackend.latencySeconds", 0.0), [this, status, done = std::move(done)] {
    Note("initialize", {{"status", status == DependencyStatus::Available ? "available" : "unavailable"}});
    if (done) done(status);
  });
}

void RecordingFirebase::LogEvent(const std::string& name, const std::vector<Parameter>& params) {
  // Each parameter becomes a [key, type, value] triple, such as ["level", "long", 3], so a long
  // and a double stay distinguishable in the record.
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const auto& p : params) {
    switch (p.type) {
      case Parameter::Type::String: list.push_back({p.key, "string", p.text}); break;
      case Parameter::Type::Long: list.push_back({p.key, "long", p.integer}); break;
      case Parameter::Type::Double: list.push_back({p.key, "double", Records::Tidy(p.number)}); break;
    }
  }
  Note("log_event", {{"name", name}, {"params", list}});
}

void RecordingFirebase::SetUserProperty(const std::string& name, const std::string& value) {
  Note("set_user_property", {{"name", name}, {"value", value}});
}

void RecordingFirebase::SetAnalyticsCollectionEnabled(bool enabled) {
  Note("set_analytics_collection", {{"enabled", enabled}});
}

void RecordingFirebase::Fetch(std::function<void(bool ok)> done) {
  const std::string source = Settings().Text("remoteConfig.source", "");
  const double latency = Settings().Number("remoteConfig.fetchLatencySeconds", 0.0);
  if (Settings().Flag("remoteConfig.fetchFails", false)) {
    Answer(latency, [this, done = std::move(done)] { FetchDone(false, nullptr, done); });
    return;
  }
  if (IsUrl(source)) {
    _http.Get(source, Settings().Number("remoteConfig.timeoutSeconds", 10.0),
              [this, done = std::move(done)](const Http::HttpResponse& response) {
                auto values = Engine::BoundedJson::Parse(response.body).value;
                const bool ok = response.error.empty() && response.status == 200 && values.is_object();
                FetchDone(ok, ok ? std::move(values) : nlohmann::json(), done);
              });
    return;
  }
  nlohmann::json values = nlohmann::json::object();
  bool ok = true;
  if (!source.empty()) {
    const auto text = ReadSource(source);
    if (text) values = Engine::BoundedJson::Parse(*text).value;
    ok = text && values.is_object();
  }
  Answer(latency, [this, ok, values = std::move(values), done = std::move(done)]() mutable {
    FetchDone(ok, std::move(values), done);
  });
}

void RecordingFirebase::FetchDone(bool ok, nlohmann::json values, std::function<void(bool)> done) {
  Note("remote_config_fetch", {{"ok", ok}, {"keys", ok ? values.size() : 0}});
  // A failed fetch leaves earlier values that await activation in place. The callback comes last,
  // so it can call Activate straight away.
  if (ok) _fetched = std::move(values);
  if (done) done(ok);
}

void RecordingFirebase::LoadActivated() const {
  if (_activeLoaded) return;
  _activeLoaded = true;
  if (!Engine::Prefs::Bound()) return;
  auto stored = Engine::BoundedJson::Parse(Engine::Prefs::GetString(ACTIVATED_KEY, "{}"));
  if (stored.value.is_object()) {
    _active = std::move(stored.value);
    return;
  }
  // The next activation replaces it; until then the defaults stand.
  Engine::Log::Warning(std::string("Remote config: the stored activated values cannot be read (") +
                       (stored.Ok() ? "not an object" : stored.error) + "); the defaults stand");
}

void RecordingFirebase::Activate(std::function<void(bool ok)> done) {
  LoadActivated();
  // Activation is local work: it completes within the call, on the caller's (main) thread.
  if (Settings().Flag("remoteConfig.activationFails", false)) {
    Note("remote_config_activate", {{"ok", false}, {"changed", false}});
    if (done) done(false);
    return;
  }
  const bool changed = _fetched.has_value() && *_fetched != _active;
  if (_fetched) {
    _active = std::move(*_fetched);
    _fetched.reset();
    // Kept on disk at once, as the real SDK keeps its own file: a run killed after this point
    // still starts the next one with these values.
    if (Engine::Prefs::Bound()) {
      Engine::Prefs::SetString(ACTIVATED_KEY, _active.dump());
      Engine::Prefs::Save();
    }
  }
  Note("remote_config_activate", {{"ok", true}, {"changed", changed}});
  if (done) done(true);
}

std::optional<nlohmann::json> RecordingFirebase::Value(const std::string& key) const {
  LoadActivated();
  auto it = _active.find(key);
  // Only an absent key gives nothing; a key whose value is null returns a JSON null.
  if (it == _active.end()) return std::nullopt;
  return *it;
}

std::map<std::string, nlohmann::json> RecordingFirebase::ActiveValues() const {
  LoadActivated();
  // Builds a copy sorted by key, so callers can change it without affecting the active values.
  std::map<std::string, nlohmann::json> out;
  for (auto it = _active.begin(); it != _active.end(); ++it) out[it.key()] = *it;
  return out;
}

std::string RecordingFirebase::ValueSource(const std::string& key) const {
  LoadActivated();
  return _active.contains(key) ? "Remote" : "Static";
}

}  // namespace Sdk::Firebase
