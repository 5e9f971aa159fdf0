#include "sdk/settings/ServicesSettings.h"

#include <algorithm>
#include <fstream>
#include <iomanip>
#include <locale>
#include <sstream>

#include "engine/assets/ContentData.h"

namespace Sdk::Settings {

namespace {

using nlohmann::json;

// The keys scripts outside the code set; the built-in file must carry every one of them.
const char* const FIXED_KEYS[] = {
    "ipLookup.services",        "ipLookup.timeoutSeconds",   "remoteConfig.source",
    "analyticsBackend.initializeSucceeds", "mediation.consentRegion", "mediation.consentAnswer",
    "mediation.interstitial.fill", "mediation.rewarded.fill",   "mediation.banner.fill",
};

// Numbers the adapters turn into sizes and timeouts: outside these they would overflow a cast,
// fill the disk or wait without end, so a file giving one is refused like a wrong type.
struct Bounded {
  const char* key;
  double least, most;
};
const Bounded BOUNDED_KEYS[] = {
    {"records.maxBytes", static_cast<double>(RECORD_BYTES_LEAST), static_cast<double>(RECORD_BYTES_MOST)},
    {"ipLookup.timeoutSeconds", 0.001, 3600},
    {"remoteConfig.timeoutSeconds", 0.001, 3600},
    {"webView.scriptTimeLimitSeconds", 0.001, 60},
};

const char* TypeName(const json& v) {
  if (v.is_object()) return "an object";
  if (v.is_array()) return "an array";
  if (v.is_string()) return "a string";
  if (v.is_boolean()) return "true or false";
  if (v.is_number()) return "a number";
  return "null";
}

bool SameKind(const json& a, const json& b) {
  if (a.is_number() && b.is_number()) return true;
  if (a.is_null()) return true;  // a built-in null leaves the type open (an optional value)
  return a.type() == b.type();
}

bool ReadJson(const std::filesystem::path& file, json* out, std::string* error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    *error = file.string() + ": cannot be read";
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  try {
    *out = json::parse(text.str());
  } catch (const json::parse_error& e) {
    *error = file.string() + ": does not parse at byte " + std::to_string(e.byte);
    return false;
  } catch (const json::exception&) {
    // The parser's other refusal: a number beyond a double (1e400) is no setting, not a crash.
    *error = file.string() + ": does not parse: a number is too large";
    return false;
  }
  if (!out->is_object()) {
    *error = file.string() + ": (top level): expected an object, got " + TypeName(*out);
    return false;
  }
  return true;
}

// Merges `over` into `base` key by key; objects merge, everything else replaces.
bool Merge(json& base, const json& over, const std::string& prefix, const std::filesystem::path& file,
           std::string* error) {
  for (auto it = over.begin(); it != over.end(); ++it) {
    const std::string key = prefix.empty() ? it.key() : prefix + "." + it.key();
    auto existing = base.find(it.key());
    if (existing == base.end()) {
      base[it.key()] = *it;
      continue;
    }
    if (!SameKind(*existing, *it)) {
      *error = file.string() + ": " + key + ": expected " + TypeName(*existing) + ", got " + TypeName(*it);
      return false;
    }
    if (existing->is_object()) {
      if (!Merge(*existing, *it, key, file, error)) return false;
    } else {
      *existing = *it;
    }
  }
  return true;
}

const json* Find(const json& root, const std::string& path) {
  const json* node = &root;
  std::size_t start = 0;
  while (node) {
    const std::size_t dot = path.find('.', start);
    const std::string key = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    if (!node->is_object()) return nullptr;
    auto it = node->find(key);
    if (it == node->end()) return nullptr;
    node = &*it;
    if (dot == std::string::npos) return node;
    start = dot + 1;
  }
  return nullptr;
}

std::string Plain(double v) {
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out << std::setprecision(15) << v;
  return out.str();
}

// The first bounded key of `settings` out of its range, as "<file>: <key>: ..."; empty if none.
std::string OutOfRange(const json& settings, const std::filesystem::path& file) {
  for (const Bounded& b : BOUNDED_KEYS) {
    const json* node = Find(settings, b.key);
    if (!node || !node->is_number()) continue;
    const double v = node->get<double>();
    if (v >= b.least && v <= b.most) continue;
    return file.string() + ": " + b.key + ": expected a number from " + Plain(b.least) + " to " + Plain(b.most) +
           ", got " + node->dump();
  }
  return "";
}

std::filesystem::path PresetFolder() { return Engine::ContentData::ContentDirectory() / "data" / "service-presets"; }

// Reads the built-in file, then merges each existing file of `overrides` over it in turn.
SettingsResult Load(const std::filesystem::path& builtIn, const std::vector<std::filesystem::path>& overrides,
                    const std::optional<std::filesystem::path>& preset) {
  SettingsResult result;
  if (!ReadJson(builtIn, &result.settings, &result.error)) return result;
  for (const char* key : FIXED_KEYS)
    if (!Find(result.settings, key)) {
      result.error = builtIn.string() + ": " + key + ": missing";
      return result;
    }
  result.error = OutOfRange(result.settings, builtIn);
  if (!result.Ok()) return result;
  std::vector<std::filesystem::path> files;
  if (preset) files.push_back(*preset);
  files.insert(files.end(), overrides.begin(), overrides.end());
  for (const auto& file : files) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) continue;
    json over;
    if (!ReadJson(file, &over, &result.error)) return result;
    // A preset is content: a file it names lives in the content folder, wherever the run starts.
    if (preset && file == *preset) {
      if (auto rc = over.find("remoteConfig"); rc != over.end() && rc->is_object())
        if (auto source = rc->find("source"); source != rc->end() && source->is_string()) {
          const std::string text = source->get<std::string>();
          if (!text.empty() && text.find("://") == std::string::npos && std::filesystem::path(text).is_relative())
            *source = (Engine::ContentData::ContentDirectory() / text).string();
        }
    }
    if (!Merge(result.settings, over, "", file, &result.error)) return result;
    // What was in range before this file still is, so a value out of range came from it.
    result.error = OutOfRange(result.settings, file);
    if (!result.Ok()) return result;
  }
  return result;
}

}  // namespace

SettingsResult LoadServicesSettings(const std::filesystem::path& builtIn,
                                    const std::optional<std::filesystem::path>& override) {
  std::vector<std::filesystem::path> overrides;
  if (override) overrides.push_back(*override);
  return Load(builtIn, overrides, std::nullopt);
}

SettingsResult LoadServicesSettings(const std::optional<std::filesystem::path>& dataDir) {
  return LoadServicesSettings(dataDir, "");
}

SettingsResult LoadServicesSettings(const std::optional<std::filesystem::path>& dataDir, const std::string& preset) {
  std::vector<std::filesystem::path> overrides;
  if (dataDir) overrides.push_back(*dataDir / "services.json");
  std::optional<std::filesystem::path> presetFile;
  if (!preset.empty()) {
    presetFile = ServicesPresetFile(preset);
    if (!presetFile) {
      SettingsResult unknown;
      unknown.error = "unknown services preset '" + preset + "'";
      return unknown;
    }
  }
  return Load(Engine::ContentData::ContentDirectory() / "data" / "services.json", overrides, presetFile);
}

std::vector<std::string> ServicesPresetNames() {
  std::vector<std::string> names;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(PresetFolder(), ec), end; !ec && it != end; it.increment(ec))
    if (it->path().extension() == ".json") names.push_back(it->path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::optional<std::filesystem::path> ServicesPresetFile(const std::string& name) {
  const auto names = ServicesPresetNames();
  if (std::find(names.begin(), names.end(), name) == names.end()) return std::nullopt;
  return PresetFolder() / (name + ".json");
}

const nlohmann::json* ServicesSettings::Node(const std::string& path) const { return Find(_root, path); }

double ServicesSettings::Number(const std::string& path, double fallback) const {
  const json* node = Node(path);
  return node && node->is_number() ? node->get<double>() : fallback;
}

std::uintmax_t ServicesSettings::RecordMaxBytes() const {
  // The loader refuses a size out of range; settings made from a bare object are held to it here.
  const double bytes = Number("records.maxBytes", static_cast<double>(RECORD_BYTES_DEFAULT));
  if (!(bytes >= static_cast<double>(RECORD_BYTES_LEAST))) return RECORD_BYTES_LEAST;
  if (bytes > static_cast<double>(RECORD_BYTES_MOST)) return RECORD_BYTES_MOST;
  return static_cast<std::uintmax_t>(bytes);
}

bool ServicesSettings::Flag(const std::string& path, bool fallback) const {
  const json* node = Node(path);
  return node && node->is_boolean() ? node->get<bool>() : fallback;
}

std::string ServicesSettings::Text(const std::string& path, const std::string& fallback) const {
  const json* node = Node(path);
  return node && node->is_string() ? node->get<std::string>() : fallback;
}

}  // namespace Sdk::Settings
