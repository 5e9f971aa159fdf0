/*
 * Loads JSON files by name, keeps each parsed document in a process-wide map, and answers typed
 * reads addressed by dotted path. Most scalar and vector reads split the path into a parent object
 * and a last key, then let a ContentNode on that parent do the type check, the warning and the
 * fallback. Integer, Colour and Numbers instead walk to the value with Node and check it here.
 * Cursors and node pointers point into the document held by the ContentData, so they last only as
 * long as it does.
 */
#include "engine/assets/ContentData.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/BoundedJson.h"
#include "engine/core/Log.h"

namespace Engine {

namespace {
// Built on first call, so it is ready even for a read made during static initialisation.
// References handed out by File stay valid while other files are added, and end with ClearCache.
std::map<std::string, std::unique_ptr<ContentData>>& Cache() {
  static std::map<std::string, std::unique_ptr<ContentData>> cache;
  return cache;
}
}  // namespace

std::filesystem::path ContentData::ContentDirectory() {
  // A variable that is set but empty counts as unset.
  if (const char* env = std::getenv("KETTERFALL_CONTENT"); env && *env) return env;
  return KF_CONTENT_DIR;
}

ContentData ContentData::FromText(const std::string& name, const std::string& text) {
  ContentData data;
  data._name = name;
  auto parsed = BoundedJson::Parse(text, true);
  if (parsed.Ok()) {
    data._root = std::move(parsed.value);
  } else {
    Log::Error("Content: " + name + " does not parse: " + parsed.error);
    // An empty object makes every later lookup miss, so callers get their fallbacks.
    data._root = nlohmann::json::object();
  }
  return data;
}

const ContentData& ContentData::File(const std::string& name) {
  auto& cache = Cache();
  auto it = cache.find(name);
  if (it != cache.end()) return *it->second;
  const auto path = ContentDirectory() / "data" / name;
  std::ifstream in(path);
  std::unique_ptr<ContentData> data;
  if (!in) {
    Log::Error("Content: cannot read " + path.string());
    data = std::make_unique<ContentData>();
    data->_name = name;
  } else {
    std::stringstream text;
    text << in.rdbuf();
    data = std::make_unique<ContentData>(FromText(name, text.str()));
  }
  return *cache.emplace(name, std::move(data)).first->second;
}

void ContentData::ClearCache() { Cache().clear(); }

// Walks one key per dot: "launch.speed" finds "launch" in the root, then "speed" in that. Lists
// cannot be stepped into, and a key that itself contains a dot is out of reach.
const nlohmann::json* ContentData::Node(const std::string& path) const {
  const nlohmann::json* node = &_root;
  size_t start = 0;
  while (start <= path.size()) {
    const size_t dot = path.find('.', start);
    const std::string key = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    if (!node->is_object()) return nullptr;
    auto it = node->find(key);
    if (it == node->end()) return nullptr;
    node = &*it;
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  return node;
}

ContentNode ContentData::At(const std::string& path) const {
  // Node would look up a key named "" for an empty path, so the root is chosen here.
  const nlohmann::json* node = path.empty() ? &_root : Node(path);
  ContentNode cursor(node, path, _name, &_root);
  if (!cursor.IsObject()) cursor.Warn("", node ? "is not an object" : "is missing");
  return cursor;
}

void ContentData::Warn(const std::string& path, const char* what) const {
  ContentNode(nullptr, path, _name).Warn("", what);
}

// "a.b.c" gives a cursor on "a.b" and the key "c"; a path without dots gives the root. A missing
// parent gives a null cursor, whose reads answer fallbacks.
ContentNode ContentData::ParentOf(const std::string& path, std::string& key) const {
  const std::size_t dot = path.rfind('.');
  key = dot == std::string::npos ? path : path.substr(dot + 1);
  if (dot == std::string::npos) return ContentNode(&_root, "", _name, &_root);
  const std::string parent = path.substr(0, dot);
  return ContentNode(Node(parent), parent, _name, &_root);
}

float ContentData::Number(const std::string& path, float fallback) const {
  std::string key;
  return ParentOf(path, key).Number(key, fallback);
}

float ContentData::Number(const std::string& path, float fallback, float min, float max) const {
  // The fallback is clamped as well; min must not exceed max.
  return std::clamp(Number(path, fallback), min, max);
}

int ContentData::Integer(const std::string& path, int fallback) const {
  const auto* n = Node(path);
  if (!n || !n->is_number()) {
    Warn(path, n ? "is not a number" : "is missing");
    return fallback;
  }
  // Fractions are cut towards zero: 2.9 gives 2, -2.9 gives -2.
  return n->is_number_integer() ? n->get<int>() : static_cast<int>(n->get<double>());
}

bool ContentData::Flag(const std::string& path, bool fallback) const {
  std::string key;
  return ParentOf(path, key).Flag(key, fallback);
}

std::string ContentData::Text(const std::string& path, const std::string& fallback) const {
  std::string key;
  return ParentOf(path, key).Text(key, fallback);
}

Color ContentData::Colour(const std::string& path, Color fallback) const {
  const auto* n = Node(path);
  if (n && n->is_string()) return Color::FromHex(n->get<std::string>().c_str(), fallback);
  if (n && n->is_array() && (n->size() == 3 || n->size() == 4)) {
    bool numbers = true;
    // One entry that is not a number rejects the whole list, which then falls through to the
    // warning.
    for (auto& v : *n) numbers = numbers && v.is_number();
    if (numbers)
      return Color((*n)[0].get<float>(), (*n)[1].get<float>(), (*n)[2].get<float>(),
                   n->size() == 4 ? (*n)[3].get<float>() : 1.0f);
  }
  Warn(path, n ? "is not a colour" : "is missing");
  return fallback;
}

Vector3 ContentData::Vec3(const std::string& path, Vector3 fallback) const {
  std::string key;
  return ParentOf(path, key).Vec3(key, fallback);
}

std::vector<float> ContentData::Numbers(const std::string& path) const {
  std::vector<float> out;
  const auto* n = Node(path);
  if (!n || !n->is_array()) {
    Warn(path, n ? "is not a list of numbers" : "is missing");
    return out;
  }
  // Other entries are skipped and later ones move up: [1, "x", 3] gives 1, 3.
  for (auto& v : *n)
    if (v.is_number()) out.push_back(v.get<float>());
  return out;
}

}  // namespace Engine
