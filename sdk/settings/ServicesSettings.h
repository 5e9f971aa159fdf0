// The adapters' settings: content/data/services.json (built in) with <data-dir>/services.json
// merged over it key by key, so a person can make a run fail, lag or fill every ad. A file may
// give only keys of the built-in file, each of its type and, for a number, within the bounds of
// content/data/services-bounds.json; a file that is not a regular file of at most 1 MiB, does not
// parse, or gives any other key or value is refused with one line naming the file and the key.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Sdk::Settings {

// A service record's size before it rolls over: the default, and the range a file may give.
inline constexpr std::uintmax_t RECORD_BYTES_DEFAULT = 4u << 20;
inline constexpr std::uintmax_t RECORD_BYTES_LEAST = 4u << 10;
// At most: every service keeps its file and one rolled over, a dozen services in all, which a
// phone's storage can spare (under 400 MiB together) and a start reads only the end of.
inline constexpr std::uintmax_t RECORD_BYTES_MOST = 16u << 20;

struct SettingsResult {
  nlohmann::json settings;  // the merged object when `error` is empty
  std::string error;        // "<file>: <key>: <what is wrong>"
  bool Ok() const { return error.empty(); }
};

// Reads `builtIn`, checks that it holds the keys outside scripts rely on, then merges
// `override` over it when that file exists.
SettingsResult LoadServicesSettings(const std::filesystem::path& builtIn,
                                    const std::optional<std::filesystem::path>& override);
// The built-in file of the content folder and, with a data folder, its services.json.
SettingsResult LoadServicesSettings(const std::optional<std::filesystem::path>& dataDir);
// The same with the named preset (content/data/service-presets/<preset>.json) merged over the
// built-in file first, so a person's services.json still wins over it; an empty name is none.
SettingsResult LoadServicesSettings(const std::optional<std::filesystem::path>& dataDir, const std::string& preset);

// The presets a run can name (--services-preset), sorted; and the file of one (nullopt for a name
// that is not among them).
std::vector<std::string> ServicesPresetNames();
std::optional<std::filesystem::path> ServicesPresetFile(const std::string& name);

// Typed reads of a dotted path ("mediation.interstitial.fill"); the loader has checked the
// types, so a missing key answers the fallback.
class ServicesSettings {
 public:
  ServicesSettings() = default;
  explicit ServicesSettings(nlohmann::json root) : _root(std::move(root)) {}
  double Number(const std::string& path, double fallback) const;
  bool Flag(const std::string& path, bool fallback) const;
  std::string Text(const std::string& path, const std::string& fallback) const;
  // "records.maxBytes" as a size, always within RECORD_BYTES_LEAST – RECORD_BYTES_MOST.
  std::uintmax_t RecordMaxBytes() const;
  const nlohmann::json* Node(const std::string& path) const;
  const nlohmann::json& Root() const { return _root; }

 private:
  nlohmann::json _root = nlohmann::json::object();
};

}  // namespace Sdk::Settings
