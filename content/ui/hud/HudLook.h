// Reading the HUD's authored look (content/data/ui_hud.json) into widgets. A look is a cursor on
// one object of the file; reads never fail (a missing or mistyped value is logged once and the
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

#include "engine/assets/ContentNode.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiRect.h"

namespace Content::Hud {

inline constexpr const char* LOOK_FILE = "ui_hud.json";

// The node at a dotted path of the look file ("money.count").
Engine::ContentNode Look(const std::string& path);

// The ease named at `key` ("outBack"), else the fallback.
Engine::Tweening::Ease EaseAt(const Engine::ContentNode& look, const std::string& key, Engine::Tweening::Ease fallback);

// The root of a screen under `parent`: a canvas with the node's "sortOrder" and, with
// `passThrough`, a canvas group that lets every press through to the play area.
Engine::SceneObject& ScreenRoot(Engine::World& world, Engine::Transform* parent, const std::string& name,
                                const Engine::ContentNode& look, bool passThrough);

// A rect placed as the node says.
Engine::UI::UiRect& Rect(Engine::World& world, const std::string& name, Engine::Transform* parent, const Engine::ContentNode& look);
void Place(Engine::UI::UiRect& rect, const Engine::ContentNode& look);

template <class TImage = Engine::UI::Image>
TImage& Image(Engine::World& world, const std::string& name, Engine::Transform* parent, const Engine::ContentNode& look);
void Style(Engine::UI::Image& image, const Engine::ContentNode& look);

Engine::UI::Label& Label(Engine::World& world, const std::string& name, Engine::Transform* parent, const Engine::ContentNode& look);
void Style(Engine::UI::Label& label, const Engine::ContentNode& look);

// Builds every entry of the node's "parts" list as an image named by its "name", in order (later
// entries draw on top).
void ImageParts(Engine::World& world, Engine::Transform* parent, const Engine::ContentNode& look);

template <class TImage>
TImage& Image(Engine::World& world, const std::string& name, Engine::Transform* parent, const Engine::ContentNode& look) {
  Engine::UI::UiRect& rect = Rect(world, name, parent, look);
  TImage& image = rect.Owner().AddComponent<TImage>();
  Style(image, look);
  return image;
}

}  // namespace Content::Hud
