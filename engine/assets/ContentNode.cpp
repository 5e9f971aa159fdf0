// The warnings of every cursor share one set for the process, keyed by file and path, so a value
// read every frame or by every widget warns once.
#include "engine/assets/ContentNode.h"

#include <algorithm>
#include <cstdlib>
#include <set>

#include "engine/core/Log.h"

namespace Engine {

namespace {

// Accepts a list only at its exact length with numbers throughout, so callers can index it and
// call get<float>() unchecked; [1, 2, "3"] is refused whole rather than read in part.
bool IsNumberArray(const nlohmann::json& n, std::size_t size) {
  if (!n.is_array() || n.size() != size) return false;
  for (const auto& v : n)
    if (!v.is_number()) return false;
  return true;
}

// A function-local static is built on first use, so a cursor that warns while other globals are
// still being set up finds a working set.
std::set<std::string>& Warned() {
  static std::set<std::string> warned;
  return warned;
}

}  // namespace

ContentNode::ContentNode(const nlohmann::json* node, std::string path, std::string source, const nlohmann::json* root)
    : _node(node), _path(std::move(path)), _source(std::move(source)), _root(root) {}

// An empty key gives the node's own path, and an empty path adds no leading dot: "parts" at the
// root stays "parts", while under "body" it becomes "body.parts".
std::string ContentNode::Join(const std::string& key) const {
  if (key.empty()) return _path;
  return _path.empty() ? key : _path + "." + key;
}

// Null covers both a missing key and a node that is not an object. A JSON null stored at the key
// is still a value, so Has() answers true and the typed reads report a wrong type instead of "is
// missing". The pointer leads into the document itself.
const nlohmann::json* ContentNode::Raw(const std::string& key) const {
  if (!IsObject()) return nullptr;
  auto it = _node->find(key);
  return it == _node->end() ? nullptr : &*it;
}

void ContentNode::Warn(const std::string& key, const char* problem) const {
  const std::string where = Join(key);
  // insert() reports false in .second when the entry was already there. The problem text is not
  // part of the entry, so a second, different problem at the same path stays silent.
  if (!Warned().insert(_source + ":" + where).second) return;
  Log::Warning("Content: " + _source + " '" + where + "' " + problem + "; using the default");
}

// The cursor comes back even when the object is missing or mistyped, so callers can chain reads
// without a check. Those reads then fall back and warn under their own paths: a missing "body" can
// log both "body" and "body.color".
ContentNode ContentNode::Child(const std::string& key) const {
  const nlohmann::json* n = Raw(key);
  if (!n || !n->is_object()) Warn(key, n ? "is not an object" : "is missing");
  return ContentNode(n, Join(key), _source, _root);
}

// An empty list is valid and gives no warning. Entries are not checked for type here; one that is
// not an object shows up when its keys are read.
std::vector<ContentNode> ContentNode::Items(const std::string& key) const {
  std::vector<ContentNode> items;
  const nlohmann::json* n = Raw(key);
  if (!n || !n->is_array()) {
    Warn(key, n ? "is not a list" : "is missing");
    return items;
  }
  // The index becomes part of the path, as in "body.parts[2]", so warnings stay separate for each
  // entry.
  for (std::size_t i = 0; i < n->size(); ++i)
    items.emplace_back(&(*n)[i], Join(key) + "[" + std::to_string(i) + "]", _source, _root);
  return items;
}

float ContentNode::Number(const std::string& key, float fallback) const {
  const nlohmann::json* n = Raw(key);
  if (n && n->is_number()) return n->get<float>();
  Warn(key, n ? "is not a number" : "is missing");
  return fallback;
}

// The clamp also applies to the fallback: a fallback of 5 with limits 0..1 gives 1. Pulling a
// value into range logs nothing, and min must not exceed max, as std::clamp requires.
float ContentNode::Number(const std::string& key, float fallback, float min, float max) const {
  return std::clamp(Number(key, fallback), min, max);
}

int ContentNode::Integer(const std::string& key, int fallback) const {
  const nlohmann::json* n = Raw(key);
  // The test is on the JSON type, not the value, so 3 passes while 3.0 counts as a float and falls
  // back.
  if (n && n->is_number_integer()) return n->get<int>();
  Warn(key, n ? "is not a whole number" : "is missing");
  return fallback;
}

bool ContentNode::Flag(const std::string& key, bool fallback) const {
  const nlohmann::json* n = Raw(key);
  if (n && n->is_boolean()) return n->get<bool>();
  Warn(key, n ? "is not true or false" : "is missing");
  return fallback;
}

// An empty string in the file is valid text and is returned as it is, without the fallback.
std::string ContentNode::Text(const std::string& key, const std::string& fallback) const {
  const nlohmann::json* n = Raw(key);
  if (n && n->is_string()) return n->get<std::string>();
  Warn(key, n ? "is not text" : "is missing");
  return fallback;
}

// Expects text that starts with '@', which Colour() checks first. `out` is written only on
// success, so a failed lookup leaves the caller's colour alone.
bool ContentNode::PaletteColour(const std::string& text, Color& out) const {
  if (!_root || !_root->is_object()) return false;
  const std::string ref = text.substr(1);
  const std::size_t colon = ref.find(':');
  const auto palette = _root->find("palette");
  if (palette == _root->end() || !palette->is_object()) return false;
  // Without a colon the count is npos, so substr takes the whole name; "accent:0.5" looks up
  // "accent".
  const auto entry = palette->find(ref.substr(0, colon));
  if (entry == palette->end() || !entry->is_string()) return false;
  // No real colour has negative components, so this value marks a failed parse without ruling out
  // a colour that can be written in hex.
  const Color none(-1, -1, -1, -1);
  Color colour = Color::FromHex(entry->get<std::string>().c_str(), none);
  if (colour == none) return false;
  // The suffix replaces the alpha from the palette entry, even when that entry carries its own.
  if (colon != std::string::npos) colour.a = std::strtof(ref.c_str() + colon + 1, nullptr);
  out = colour;
  return true;
}

Color ContentNode::Colour(const std::string& key, Color fallback) const {
  const nlohmann::json* n = Raw(key);
  if (n && n->is_string()) {
    const std::string text = n->get<std::string>();
    Color out = fallback;
    if (!text.empty() && text[0] == '@') {
      // A failed lookup drops through to the warning at the end, so an unknown palette name is
      // reported as "is not a colour".
      if (PaletteColour(text, out)) return out;
    } else {
      const Color none(-1, -1, -1, -1);
      out = Color::FromHex(text.c_str(), none);
      if (!(out == none)) return out;
    }
  } else if (n && (IsNumberArray(*n, 3) || IsNumberArray(*n, 4))) {
    // Components are taken as written, with no scaling from 0..255; three numbers mean an opaque
    // colour.
    return Color((*n)[0].get<float>(), (*n)[1].get<float>(), (*n)[2].get<float>(),
                 n->size() == 4 ? (*n)[3].get<float>() : 1.0f);
  }
  Warn(key, n ? "is not a colour" : "is missing");
  return fallback;
}

Vector2 ContentNode::Vec2(const std::string& key, Vector2 fallback) const {
  const nlohmann::json* n = Raw(key);
  if (n && IsNumberArray(*n, 2)) return Vector2((*n)[0].get<float>(), (*n)[1].get<float>());
  Warn(key, n ? "is not two numbers" : "is missing");
  return fallback;
}

Vector3 ContentNode::Vec3(const std::string& key, Vector3 fallback) const {
  const nlohmann::json* n = Raw(key);
  if (n && IsNumberArray(*n, 3)) return Vector3((*n)[0].get<float>(), (*n)[1].get<float>(), (*n)[2].get<float>());
  Warn(key, n ? "is not three numbers" : "is missing");
  return fallback;
}

// Both outcomes return exactly `count` entries, so a caller may index up to count - 1 without
// checking the size.
std::vector<float> ContentNode::Numbers(const std::string& key, std::size_t count) const {
  const nlohmann::json* n = Raw(key);
  if (n && IsNumberArray(*n, count)) {
    std::vector<float> out;
    for (const auto& v : *n) out.push_back(v.get<float>());
    return out;
  }
  Warn(key, n ? "is not the right count of numbers" : "is missing");
  return std::vector<float>(count, 0.0f);
}

// The two are stored in file order, without being sorted or compared.
void ContentNode::Range(const std::string& key, float& low, float& high) const {
  const nlohmann::json* n = Raw(key);
  if (n && IsNumberArray(*n, 2)) {
    low = (*n)[0].get<float>();
    high = (*n)[1].get<float>();
    return;
  }
  Warn(key, n ? "is not two numbers" : "is missing");
}

}  // namespace Engine
