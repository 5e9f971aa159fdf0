#include "sdk/settings/ServicesSettings.h"

#include <algorithm>

#include "engine/assets/ContentData.h"
#include "engine/core/BoundedJson.h"
#include "engine/core/SmallFile.h"
#include "sdk/settings/SettingsSchema.h"

namespace Sdk::Settings {

namespace {

using nlohmann::json;

// The keys scripts outside the code set; the built-in file must carry every one of them.
const char* const FIXED_KEYS[] = {
    "ipLookup.services",        "ipLookup.timeoutSeconds",   "remoteConfig.source",
    "analyticsBackend.initializeSucceeds", "mediation.consentRegion", "mediation.consentAnswer",
    "mediation.interstitial.fill", "mediation.rewarded.fill",   "mediation.banner.fill",
};

// Beside the built-in file: the bounds of its numbers and the shapes of its lists' elements.
constexpr const char* BOUNDS_FILE = "services-bounds.json";

// A settings file is a few KiB; anything larger is not one.
constexpr std::size_t MAX_SETTINGS_BYTES = 1u << 20;

// The library's message without its "[json.exception.parse_error.101] " prefix.
std::string Plain(const std::string& message) {
  const auto end = message.find("] ");
  return message.rfind("[json.exception.", 0) == 0 && end != std::string::npos ? message.substr(end + 2) : message;
}

// Reads one settings file: absent is fine (false with no error) when `optional`.
bool ReadJson(const std::filesystem::path& file, json* out, std::string* error, bool optional = false) {
  auto read = Engine::ReadSmallFile(file, MAX_SETTINGS_BYTES);
  if (read.outcome == Engine::SmallFileRead::Outcome::Missing) {
    if (!optional) *error = file.string() + ": cannot be read";
    return false;
  }
  if (read.outcome == Engine::SmallFileRead::Outcome::Refused) {
    *error = file.string() + ": " + read.error + " (a settings file is a regular file of at most " +
             std::to_string(MAX_SETTINGS_BYTES) + " bytes)";
    return false;
  }
  auto parsed = Engine::BoundedJson::Parse(read.text);
  if (!parsed.Ok()) {
    *error = file.string() + ": does not parse" +
             (parsed.error.rfind("[json.exception.parse_error", 0) == 0 ? " at byte " + std::to_string(parsed.byte) : "") +
             ": " + Plain(parsed.error);
    return false;
  }
  if (!parsed.value.is_object()) {
    *error = file.string() + ": (top level): expected an object, got " + TypeName(parsed.value);
    return false;
  }
  *out = std::move(parsed.value);
  return true;
}

// Merges `over` into `base` key by key; objects merge, everything else replaces. The schema has
// checked `over`, so the kinds agree.
void Merge(json& base, json&& over) {
  for (auto it = over.begin(); it != over.end(); ++it) {
    auto existing = base.find(it.key());
    if (existing != base.end() && existing->is_object() && it->is_object())
      Merge(*existing, std::move(*it));
    else
      base[it.key()] = std::move(*it);
  }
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

std::filesystem::path PresetFolder() { return Engine::ContentData::ContentDirectory() / "data" / "service-presets"; }

// Reads the built-in file and its bounds, then checks and merges each existing file of
// `overrides` over it in turn.
SettingsResult Load(const std::filesystem::path& builtIn, const std::vector<std::filesystem::path>& overrides,
                    const std::optional<std::filesystem::path>& preset) {
  SettingsResult result;
  if (!ReadJson(builtIn, &result.settings, &result.error)) return result;
  for (const char* key : FIXED_KEYS)
    if (!Find(result.settings, key)) {
      result.error = builtIn.string() + ": " + key + ": missing";
      return result;
    }
  json bounds;
  if (!ReadJson(builtIn.parent_path() / BOUNDS_FILE, &bounds, &result.error)) return result;
  // The schema reads the built-in object; the merge below works on a copy of it.
  const json shape = result.settings;
  const SettingsSchema schema(shape, std::move(bounds));
  result.error = schema.Check(result.settings, builtIn);
  if (!result.Ok()) return result;
  std::vector<std::filesystem::path> files;
  if (preset) files.push_back(*preset);
  files.insert(files.end(), overrides.begin(), overrides.end());
  for (const auto& file : files) {
    json over;
    if (!ReadJson(file, &over, &result.error, true)) {
      if (result.Ok()) continue;  // absent
      return result;
    }
    result.error = schema.Check(over, file);
    if (!result.Ok()) return result;
    // A preset is content: a file it names lives in the content folder, wherever the run starts.
    if (preset && file == *preset) {
      if (auto rc = over.find("remoteConfig"); rc != over.end() && rc->is_object())
        if (auto source = rc->find("source"); source != rc->end() && source->is_string()) {
          const std::string text = source->get<std::string>();
          if (!text.empty() && text.find("://") == std::string::npos && std::filesystem::path(text).is_relative())
            *source = (Engine::ContentData::ContentDirectory() / text).string();
        }
    }
    Merge(result.settings, std::move(over));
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
