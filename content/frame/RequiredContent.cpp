/*
 * Reads the level list straight from disk and reports the first problem found as a line of text,
 * without throwing on bad JSON.
 */
#include "content/frame/RequiredContent.h"

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/assets/ContentData.h"

namespace Content {

std::string MissingRequiredContent() {
  const std::filesystem::path data = Engine::ContentData::ContentDirectory() / "data";
  const std::filesystem::path list = data / "levels.json";
  std::ifstream in(list);
  if (!in) return list.string() + ": the level list cannot be read";
  // With exceptions switched off, a syntax error gives a discarded value, tested next.
  const nlohmann::json root = nlohmann::json::parse(in, nullptr, false);
  if (root.is_discarded()) return list.string() + ": the level list is not valid JSON";
  int usable = 0;
  // On a root that is no object, find returns end, so such a file falls through to the count of
  // zero below.
  if (const auto levels = root.find("levels"); root.is_object() && levels != root.end() && levels->is_array()) {
    for (const auto& entry : *levels) {
      if (!entry.is_object() || !entry.contains("id") || !entry.contains("asset") || !entry["id"].is_string() ||
          !entry["asset"].is_string())
        continue;
      const std::string id = entry["id"].get<std::string>();
      const std::filesystem::path level = data / ("level_" + id + ".json");
      std::error_code ec;
      // The error code overload makes a failed lookup count as a missing file instead of throwing.
      if (!std::filesystem::is_regular_file(level, ec))
        return level.string() + ": missing, and the level list names level " + id;
      ++usable;
    }
  }
  // Also reached when the list holds entries but each of them is malformed.
  if (usable == 0) return list.string() + ": the level list has no entries";
  return "";
}

}  // namespace Content
