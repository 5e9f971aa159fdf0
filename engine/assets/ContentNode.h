// A cursor on one object of an authored data file: reads its keys with fallbacks, steps into a
// child object or a list of objects, and names every value by its full path in the file
// ("body.parts[2].color"). Reads never fail: a missing or mistyped value logs one warning per
// file and path, and the fallback is used. The file's JSON must outlive the cursor.
//
// Colours are "#rrggbb", "#rrggbbaa", [r, g, b] or [r, g, b, a], or "@name" / "@name:alpha" from
// the file's top-level "palette" object.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"

namespace Engine {

class ContentNode {
 public:
  // `node` may be null or not an object: every read then answers its fallback. `root` is the
  // file's whole document (for palette names); `source` names the file in warnings.
  ContentNode(const nlohmann::json* node, std::string path, std::string source, const nlohmann::json* root = nullptr);

  bool Has(const std::string& key) const { return Raw(key) != nullptr; }
  // The value at `key`, or null; for values the typed reads do not cover.
  const nlohmann::json* Raw(const std::string& key) const;
  // The object at `key` (warns when there is none).
  ContentNode Child(const std::string& key) const;
  // The entries of the list at `key`, in order (warns when there is no list).
  std::vector<ContentNode> Items(const std::string& key) const;

  float Number(const std::string& key, float fallback = 0.0f) const;
  float Number(const std::string& key, float fallback, float min, float max) const;
  int Integer(const std::string& key, int fallback = 0) const;  // a whole number only
  bool Flag(const std::string& key, bool fallback) const;
  std::string Text(const std::string& key, const std::string& fallback = "") const;
  Color Colour(const std::string& key, Color fallback = Color(1, 1, 1, 1)) const;
  Vector2 Vec2(const std::string& key, Vector2 fallback = Vector2(0, 0)) const;
  Vector3 Vec3(const std::string& key, Vector3 fallback = Vector3(0, 0, 0)) const;
  // Exactly `count` numbers; zeros when the value is not that.
  std::vector<float> Numbers(const std::string& key, std::size_t count) const;
  // Two numbers [low, high] into low and high; both left as they are when the value is not that.
  void Range(const std::string& key, float& low, float& high) const;

  // Logs once per file and path; `key` empty names this node itself.
  void Warn(const std::string& key, const char* problem) const;
  bool IsObject() const { return _node && _node->is_object(); }
  const std::string& Path() const { return _path; }
  const std::string& Source() const { return _source; }

 private:
  std::string Join(const std::string& key) const;
  bool PaletteColour(const std::string& text, Color& out) const;

  const nlohmann::json* _node;
  std::string _path;
  std::string _source;
  const nlohmann::json* _root;
};

}  // namespace Engine
