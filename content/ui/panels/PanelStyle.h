// Reads the authored look of the panels (content/data/ui_panels.json) and builds the widgets the
// panel screens share: placed rects, images, labels, drop shadows, coins and pressable buttons.
// A missing value logs a warning once and falls back to a plain default.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiRect.h"

namespace Engine {
class World;
class Transform;
class SceneObject;
}  // namespace Engine

namespace Content::Panels {

inline constexpr const char* PANELS_DATA = "ui_panels.json";

// One node of the file, addressed by a dotted path ("gameOverPanel.card").
class PanelStyle {
 public:
  explicit PanelStyle(std::string path);

  PanelStyle operator[](const std::string& key) const { return PanelStyle(Path(key)); }
  const std::string& Where() const { return _path; }
  bool Has(const std::string& key) const;
  const nlohmann::json* Node(const std::string& key) const;

  float Number(const std::string& key, float fallback) const;
  float Number(const std::string& key, float fallback, float min, float max) const;
  int Integer(const std::string& key, int fallback) const;
  bool Flag(const std::string& key, bool fallback) const;
  std::string Text(const std::string& key, const std::string& fallback) const;
  Engine::Color Colour(const std::string& key, Engine::Color fallback) const;
  Engine::Vector2 Vec2(const std::string& key, Engine::Vector2 fallback) const;
  // The same without a warning when the key is absent (values with a natural default).
  Engine::Vector2 OptionalVec2(const std::string& key, Engine::Vector2 fallback) const;
  // An ease by its name ("OutBack").
  Engine::Ease EaseOf(const std::string& key, Engine::Ease fallback) const;

 private:
  std::string Path(const std::string& key) const { return _path.empty() ? key : _path + "." + key; }
  std::string _path;
};

// A rect placed by the node's "size", "anchor" (default the centre) and "position" (default 0),
// its pivot at the anchor.
Engine::UI::UiRect& PlacedRect(Engine::World& world, const std::string& name, Engine::Transform* parent,
                               const PanelStyle& node);
// A rect filling its parent.
Engine::UI::UiRect& FilledRect(Engine::World& world, const std::string& name, Engine::Transform* parent);
// A rect centred in its parent at `position`, of `size`.
Engine::UI::UiRect& CentredRect(Engine::World& world, const std::string& name, Engine::Transform* parent,
                                Engine::Vector2 size, Engine::Vector2 position = {0, 0});

// A plain shape: rounded when `cornerRadius` > 0. Not a raycast target unless asked.
Engine::UI::Image& AddShape(Engine::SceneObject& object, Engine::Color color, float cornerRadius = 0,
                            bool raycastTarget = false);
Engine::UI::Image& AddCircle(Engine::SceneObject& object, Engine::Color color, bool raycastTarget = false);
// A label styled by the node: "fontSize", "bold", "color", "outlineColor", "outlineWidth",
// "shadowColor", "shadowOffset" and, when present, "text".
Engine::UI::Label& AddLabel(Engine::SceneObject& object, const PanelStyle& node);

// A copy of the shape one rect below its owner, drawn first (add it before the shape it shades).
Engine::UI::Image& AddDropShadow(Engine::World& world, Engine::Transform* parent, Engine::Vector2 size,
                                 Engine::Vector2 position, Engine::Vector2 offset, Engine::Color color,
                                 float cornerRadius, bool circle = false);
// A gold coin of `size` drawn from shapes (disc, rim, shine and mark), so it needs no texture.
Engine::SceneObject& BuildCoin(Engine::World& world, const std::string& name, Engine::Transform* parent, float size,
                               Engine::Vector2 position = {0, 0});

// A button that shrinks while held.
Engine::UI::Button& AddScaleButton(Engine::SceneObject& object, float pressedScale);

}  // namespace Content::Panels
