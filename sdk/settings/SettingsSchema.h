// What a settings file may hold: exactly the keys of the built-in file, each with the type of its
// built-in value, numbers within the bounds of content/data/services-bounds.json and list elements
// shaped as that file (or the built-in list's first element) shows. Knows nothing of merging.
#pragma once

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace Sdk::Settings {

// How a refusal names a value's type: "an object", "a string", "true or false", ...
const char* TypeName(const nlohmann::json& value);

class SettingsSchema {
 public:
  // `builtIn` gives the keys and types, `bounds` the "numbers" and "items" tables.
  SettingsSchema(const nlohmann::json& builtIn, nlohmann::json bounds);

  // The first key of `settings` (a whole file's object) that is not allowed, as
  // "<file>: <key>: <what is wrong>"; empty when every key is allowed. Checking the built-in file
  // itself also finds a number with no bounds or a list with no element shape.
  std::string Check(const nlohmann::json& settings, const std::filesystem::path& file) const;

 private:
  std::string CheckObject(const nlohmann::json& value, const nlohmann::json& shape, const std::string& key,
                          const std::string& boundsKey, bool whole) const;
  std::string CheckValue(const nlohmann::json& value, const nlohmann::json& shape, const std::string& key,
                         const std::string& boundsKey) const;
  std::string CheckNumber(const nlohmann::json& value, const nlohmann::json& bounds, const std::string& key) const;

  const nlohmann::json& _builtIn;
  nlohmann::json _bounds;
};

}  // namespace Sdk::Settings
