/*
 * Loads the built-in remote-config values from a JSON asset into one shared record. Whichever
 * accessor is called first triggers the load through Loaded, and later calls reuse the record.
 * LoadFrom starts from a record of defaults and overwrites just the fields it can read, so its
 * result is complete even when the asset is absent or partly wrong.
 */
#include "services/remoteconfig/RCDefaultValues.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "engine/assets/ContentData.h"
#include "engine/core/BoundedJson.h"
#include "engine/core/Log.h"

namespace Tarnwick::Ostravane::Production {

namespace {

std::vector<std::filesystem::path> JsonFiles(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  std::error_code error;
  // With the error code passed in, a folder that can't be opened gives an empty list instead of an
  // exception.
  for (const auto& entry : std::filesystem::directory_iterator(folder, error))
    if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
  // Directory order is unspecified; sorting makes the choice of the first file repeatable.
  std::sort(files.begin(), files.end());
  return files;
}

// Replaces `out` only when the whole list is good. A missing key returns silently, while a value
// of the wrong kind warns.
void ReadInts(const nlohmann::json& root, const char* key, std::vector<int>& out, const std::string& file) {
  auto it = root.find(key);
  if (it == root.end()) return;
  std::vector<int> values;
  if (it->is_array()) {
    for (const auto& v : *it) {
      if (!v.is_number_integer()) {
        // One bad element drops the list: [6, "x"] leaves 0 values against 2 elements, so the size
        // test below fails and the warning follows. An empty array passes that test, 0 against 0,
        // and sets an empty list.
        values.clear();
        break;
      }
      values.push_back(v.get<int>());
    }
    if (values.size() == it->size()) {
      out = std::move(values);
      return;
    }
  }
  Engine::Log::Warning(file + ": " + key + " is not a list of whole numbers; the default stays");
}

}  // namespace

RCDefaultValuesData RCDefaultValues::LoadFrom(const std::filesystem::path& folder) {
  RCDefaultValuesData data;
  const auto files = JsonFiles(folder);
  if (files.empty()) {
    Engine::Log::Warning("No remote-config defaults under " + folder.string() + "; the built-in values stand");
    return data;
  }
  const std::string file = files.front().string();
  std::ifstream in(files.front(), std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const auto root = Engine::BoundedJson::Parse(text).value;
  if (!root.is_object()) {
    Engine::Log::Warning(file + ": not a JSON object; the built-in values stand");
    return data;
  }
  // Keys are matched exactly as spelt here, so the asset has to use the same spelling.
  ReadInts(root, "InterstitalRequestGaps", data.InterstitalRequestGaps, file);
  ReadInts(root, "RewardedRequestGaps", data.RewardedRequestGaps, file);
  if (auto it = root.find("InterstitialShowGap"); it != root.end()) {
    if (it->is_number_integer())
      data.InterstitialShowGap = it->get<int>();
    else
      Engine::Log::Warning(file + ": InterstitialShowGap is not a whole number; the default stays");
  }
  if (auto it = root.find("IsMopubEnabled"); it != root.end()) {
    if (it->is_boolean())
      data.IsMopubEnabled = it->get<bool>();
    else
      Engine::Log::Warning(file + ": IsMopubEnabled is not true or false; the default stays");
  }
  return data;
}

RCDefaultValuesData& RCDefaultValues::Loaded() {
  // The flag is set whatever LoadFrom found, so an asset that appears later is not picked up.
  if (!*_loaded) {
    *_data = LoadFrom(Engine::ContentData::ContentDirectory() / RESOURCE_PATH);
    *_loaded = true;
  }
  return *_data;
}

const RCDefaultValuesData& RCDefaultValues::Data() { return Loaded(); }
int RCDefaultValues::InterstitialShowGap() { return Loaded().InterstitialShowGap; }
// Going through Loaded reads the asset first, so a later first read can't overwrite the value set
// here.
void RCDefaultValues::SetInterstitialShowGap(int seconds) { Loaded().InterstitialShowGap = seconds; }
// Returns a copy; changing it leaves the shared record alone.
std::vector<int> RCDefaultValues::InterstitialRequestGaps() { return Loaded().InterstitalRequestGaps; }
std::vector<int> RCDefaultValues::RewardedRequestGaps() { return Loaded().RewardedRequestGaps; }
bool RCDefaultValues::IsMopubEnabled() { return Loaded().IsMopubEnabled; }

}  // namespace Tarnwick::Ostravane::Production
