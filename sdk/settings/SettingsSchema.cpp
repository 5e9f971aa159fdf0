#include "sdk/settings/SettingsSchema.h"

#include <cmath>
#include <iomanip>
#include <locale>
#include <sstream>

namespace Sdk::Settings {

namespace {

using nlohmann::json;

std::string Plain(double v) {
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out << std::setprecision(15) << v;
  return out.str();
}

std::string Join(const std::string& prefix, const std::string& key) { return prefix.empty() ? key : prefix + "." + key; }

const json* Entry(const json& table, const char* name, const std::string& key) {
  auto t = table.find(name);
  if (t == table.end() || !t->is_object()) return nullptr;
  auto it = t->find(key);
  return it == t->end() ? nullptr : &*it;
}

}  // namespace

const char* TypeName(const json& v) {
  if (v.is_object()) return "an object";
  if (v.is_array()) return "an array";
  if (v.is_string()) return "a string";
  if (v.is_boolean()) return "true or false";
  if (v.is_number()) return "a number";
  return "null";
}

SettingsSchema::SettingsSchema(const json& builtIn, json bounds) : _builtIn(builtIn), _bounds(std::move(bounds)) {}

std::string SettingsSchema::Check(const json& settings, const std::filesystem::path& file) const {
  std::string problem = CheckObject(settings, _builtIn, "", "", false);
  return problem.empty() ? problem : file.string() + ": " + problem;
}

// A file's object may leave keys out (the built-in value stands); an element of a list is whole.
std::string SettingsSchema::CheckObject(const json& value, const json& shape, const std::string& key,
                                        const std::string& boundsKey, bool whole) const {
  for (auto it = value.begin(); it != value.end(); ++it) {
    const auto expected = shape.find(it.key());
    if (expected == shape.end()) return Join(key, it.key()) + ": not a setting";
    std::string problem = CheckValue(*it, *expected, Join(key, it.key()), Join(boundsKey, it.key()));
    if (!problem.empty()) return problem;
  }
  if (whole)
    for (auto it = shape.begin(); it != shape.end(); ++it)
      if (!value.contains(it.key())) return Join(key, it.key()) + ": missing";
  return "";
}

std::string SettingsSchema::CheckValue(const json& value, const json& shape, const std::string& key,
                                       const std::string& boundsKey) const {
  // A number, or a value the built-in file leaves null (optional), is held to its bounds.
  if (const json* bounds = Entry(_bounds, "numbers", boundsKey)) {
    if (value.is_null() && shape.is_null()) return "";
    return CheckNumber(value, *bounds, key);
  }
  if (shape.is_number() || shape.is_null()) return key + ": has no bounds in services-bounds.json";
  if (shape.type() != value.type() && !(shape.is_number() && value.is_number()))
    return key + ": expected " + TypeName(shape) + ", got " + TypeName(value);
  if (shape.is_object()) return CheckObject(value, shape, key, boundsKey, false);
  if (!shape.is_array()) return "";

  const json* element = Entry(_bounds, "items", boundsKey);
  if (!element && !shape.empty()) element = &shape.front();
  if (!element) return key + ": has no element shape in services-bounds.json";
  for (std::size_t i = 0; i < value.size(); ++i) {
    const json& item = value[i];
    const std::string itemKey = key + "[" + std::to_string(i) + "]";
    std::string problem = element->is_object() && item.is_object()
                              ? CheckObject(item, *element, itemKey, boundsKey + "[]", true)
                              : CheckValue(item, *element, itemKey, boundsKey + "[]");
    if (!problem.empty()) return problem;
  }
  return "";
}

std::string SettingsSchema::CheckNumber(const json& value, const json& bounds, const std::string& key) const {
  const double least = bounds.value("least", 0.0);
  const double most = bounds.value("most", 0.0);
  const bool wholeOnly = bounds.value("whole", false);
  const std::string expected = std::string("expected ") + (wholeOnly ? "a whole number" : "a number") + " from " +
                               Plain(least) + " to " + Plain(most);
  if (!value.is_number()) return key + ": " + expected + ", got " + TypeName(value);
  const double v = value.get<double>();
  const bool whole = value.is_number_integer() || std::trunc(v) == v;
  if (v >= least && v <= most && (!wholeOnly || whole)) return "";
  return key + ": " + expected + ", got " + value.dump();
}

}  // namespace Sdk::Settings
