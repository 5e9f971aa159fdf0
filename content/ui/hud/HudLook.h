// Reading the HUD's authored look (content/data/ui_hud.json) into widgets. A LookNode is one
// object of the file; reads never fail (a missing or mistyped value is logged once and the
// fallback used). Colours are "#rrggbb", "#rrggbbaa", [r, g, b, a] or a palette name, "@gold",
// optionally with an alpha, "@navy:0.55". A widget node may hold:
//   placement  "anchor" [x, y] (or "anchorMin" / "anchorMax"), "pivot" (the anchor unless
//              given), "size", "position", "stretch" [left, top, right, bottom] (fills the
//              parent; a "position" then shifts it), "rotation" (degrees), "scale", "active"
//              (false: built hidden)
//   image      "color", "shape" (rect, rounded, circle, ring), "radius", "ring", "sprite",
//              "fill" (horizontal, vertical, radial), "fillOrigin", "fillAmount"
//   label      "text", "fontSize", "bold", "color", "align", "outline" {color, width},
//              "shadow" {color, offset}, "wrap", "lineSpacing"
// Every graphic built here is no raycast target: the HUD lies over the play area, and a press
// there belongs to the character unless it lands on a button.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiRect.h"

namespace Content::Hud {

inline constexpr const char* LOOK_FILE = "ui_hud.json";

class LookNode {
 public:
  LookNode(const nlohmann::json* node, std::string path) : _node(node), _path(std::move(path)) {}

  // The node at a dotted path of the look file ("money.count").
  static LookNode At(const std::string& path);

  bool Has(const std::string& key) const;
  LookNode Child(const std::string& key) const;
  // The objects of the list at `key`, in order.
  std::vector<LookNode> Items(const std::string& key) const;
  const std::string& Path() const { return _path; }

  float Number(const std::string& key, float fallback = 0.0f) const;
  int Integer(const std::string& key, int fallback = 0) const;
  bool Flag(const std::string& key, bool fallback) const;
  std::string Text(const std::string& key, const std::string& fallback = "") const;
  Engine::Color Colour(const std::string& key, Engine::Color fallback = Engine::Color(1, 1, 1, 1)) const;
  Engine::Vector2 Vec2(const std::string& key, Engine::Vector2 fallback = Engine::Vector2(0, 0)) const;
  Engine::Vector3 Vec3(const std::string& key, Engine::Vector3 fallback = Engine::Vector3(0, 0, 0)) const;
  // Exactly `count` numbers (zeros when the value is not that).
  std::vector<float> Numbers(const std::string& key, std::size_t count) const;
  Engine::Tweening::Ease EaseAt(const std::string& key, Engine::Tweening::Ease fallback) const;

 private:
  const nlohmann::json* Find(const std::string& key) const;
  void Warn(const std::string& key, const char* problem) const;

  const nlohmann::json* _node;
  std::string _path;
};

// The root of a screen under `parent`: a canvas with the node's "sortOrder" and, with
// `passThrough`, a canvas group that lets every press through to the play area.
Engine::SceneObject& ScreenRoot(Engine::World& world, Engine::Transform* parent, const std::string& name,
                                const LookNode& look, bool passThrough);

// A rect placed as the node says.
Engine::UI::UiRect& Rect(Engine::World& world, const std::string& name, Engine::Transform* parent, const LookNode& look);
void Place(Engine::UI::UiRect& rect, const LookNode& look);

template <class TImage = Engine::UI::Image>
TImage& Image(Engine::World& world, const std::string& name, Engine::Transform* parent, const LookNode& look);
void Style(Engine::UI::Image& image, const LookNode& look);

Engine::UI::Label& Label(Engine::World& world, const std::string& name, Engine::Transform* parent, const LookNode& look);
void Style(Engine::UI::Label& label, const LookNode& look);

// Builds every entry of the node's "parts" list as an image named by its "name", in order (later
// entries draw on top).
void ImageParts(Engine::World& world, Engine::Transform* parent, const LookNode& look);

template <class TImage>
TImage& Image(Engine::World& world, const std::string& name, Engine::Transform* parent, const LookNode& look) {
  Engine::UI::UiRect& rect = Rect(world, name, parent, look);
  TImage& image = rect.Owner().AddComponent<TImage>();
  Style(image, look);
  return image;
}

}  // namespace Content::Hud
