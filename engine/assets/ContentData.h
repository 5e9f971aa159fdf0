// Tunable numbers of the authored content, read from JSON files under content/data so tuning
// needs no rebuild. Reads never fail: a missing file or key, or a value of the wrong type, logs a
// warning once and answers the default; numbers are clamped where they are read.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/ContentNode.h"
#include "engine/core/Math.h"

namespace Engine {

class ContentData {
 public:
  // The folder holding the authored data: $KETTERFALL_CONTENT, else the build's content folder.
  static std::filesystem::path ContentDirectory();
  // The parsed file content/data/<name> (cached for the process; "{}" when unreadable).
  static const ContentData& File(const std::string& name);
  // For tests: parse from text.
  static ContentData FromText(const std::string& name, const std::string& text);
  static void ClearCache();

  // `path` is a dotted path into the file, e.g. "launch.startingVelocity".
  float Number(const std::string& path, float fallback) const;
  float Number(const std::string& path, float fallback, float min, float max) const;
  int Integer(const std::string& path, int fallback) const;
  bool Flag(const std::string& path, bool fallback) const;
  std::string Text(const std::string& path, const std::string& fallback) const;
  Color Colour(const std::string& path, Color fallback) const;  // "#rrggbb[aa]" or [r, g, b, a]
  Vector3 Vec3(const std::string& path, Vector3 fallback) const;
  std::vector<float> Numbers(const std::string& path) const;
  const nlohmann::json* Node(const std::string& path) const;
  // A cursor on the object at a dotted path ("" for the whole file); warns when it is no object.
  ContentNode At(const std::string& path) const;
  const nlohmann::json& Root() const { return _root; }
  const std::string& Name() const { return _name; }

 private:
  void Warn(const std::string& path, const char* what) const;
  // The cursor on the object holding the last key of `path`, and that key.
  ContentNode ParentOf(const std::string& path, std::string& key) const;
  std::string _name;
  nlohmann::json _root = nlohmann::json::object();
};

}  // namespace Engine
