/*
 * Turns dotted paths into values of the panel data file and turns those values into widgets. A
 * PanelStyle holds nothing but its path; each read joins the key to it and asks the shared data,
 * with the caller's fallback for what is absent. The widget functions build on those reads: the
 * rect functions create an object and lay it out, and the Add functions put an image, label or
 * button on an object that already exists. Callers therefore make the rect first and then dress
 * its owner, adding shapes in the order in which they should be drawn.
 */
#include "content/ui/panels/PanelStyle.h"

#include "engine/assets/ContentData.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace Content::Panels {

namespace {

const Engine::ContentData& Data() { return Engine::ContentData::File(PANELS_DATA); }

// EaseOf can only find names of eases listed here. A new ease has to be added before the data can
// use it, and an ease passed as a fallback belongs here too, or an absent key would end in the
// "names no ease" warning.
constexpr Engine::Ease ALL_EASES[] = {
    Engine::Ease::Linear,  Engine::Ease::InQuad,    Engine::Ease::OutQuad,  Engine::Ease::InOutQuad,
    Engine::Ease::InCubic, Engine::Ease::OutCubic,  Engine::Ease::InQuart,  Engine::Ease::OutQuart,
    Engine::Ease::OutQuint, Engine::Ease::InOutQuint, Engine::Ease::OutCirc, Engine::Ease::InCirc,
    Engine::Ease::OutBack, Engine::Ease::OutBounce, Engine::Ease::InOutSine,
};

}  // namespace

// Nothing is looked up here, so a style for a node that does not exist can be made and passed on;
// its reads then yield the fallbacks.
PanelStyle::PanelStyle(std::string path) : _path(std::move(path)) {}

// The key is appended to the path: "size" on "gameOverPanel.card" looks up
// "gameOverPanel.card.size". The result is null when there is no such node, which is what Has
// tests.
const nlohmann::json* PanelStyle::Node(const std::string& key) const { return Data().Node(Path(key)); }
bool PanelStyle::Has(const std::string& key) const { return Node(key) != nullptr; }
float PanelStyle::Number(const std::string& key, float fallback) const { return Data().Number(Path(key), fallback); }
float PanelStyle::Number(const std::string& key, float fallback, float min, float max) const {
  return Data().Number(Path(key), fallback, min, max);
}
int PanelStyle::Integer(const std::string& key, int fallback) const { return Data().Integer(Path(key), fallback); }
bool PanelStyle::Flag(const std::string& key, bool fallback) const { return Data().Flag(Path(key), fallback); }
std::string PanelStyle::Text(const std::string& key, const std::string& fallback) const {
  return Data().Text(Path(key), fallback);
}
Engine::Color PanelStyle::Colour(const std::string& key, Engine::Color fallback) const {
  return Data().Colour(Path(key), fallback);
}

Engine::Vector2 PanelStyle::Vec2(const std::string& key, Engine::Vector2 fallback) const {
  const std::vector<float> v = Data().Numbers(Path(key));
  // A list of one or three numbers is rejected as a whole and reported, not cut or padded. An
  // empty result gets no second message here.
  if (v.size() != 2) {
    if (!v.empty()) Engine::Log::Warning("Content: " + std::string(PANELS_DATA) + ":" + Path(key) + " is not a pair");
    return fallback;
  }
  return Engine::Vector2(v[0], v[1]);
}

Engine::Vector2 PanelStyle::OptionalVec2(const std::string& key, Engine::Vector2 fallback) const {
  // Checking first keeps an absent key away from Vec2 and its warning; a key that is present but
  // not a pair is still reported.
  return Has(key) ? Vec2(key, fallback) : fallback;
}

Engine::Ease PanelStyle::EaseOf(const std::string& key, Engine::Ease fallback) const {
  // The fallback travels as its name, so an absent key runs through the same search and comes out
  // as the fallback. The comparison is exact: "OutBack" matches, "outback" does not.
  const std::string name = Text(key, Engine::Tweening::EaseName(fallback));
  for (Engine::Ease ease : ALL_EASES)
    if (name == Engine::Tweening::EaseName(ease)) return ease;
  Engine::Log::Warning("Content: " + std::string(PANELS_DATA) + ":" + Path(key) + " names no ease: " + name);
  return fallback;
}

Engine::UI::UiRect& PlacedRect(Engine::World& world, const std::string& name, Engine::Transform* parent,
                               const PanelStyle& node) {
  auto& rect = Engine::UI::UiRect::Create(world, name, parent);
  // The size is read with Vec2 because a placed rect is expected to have one, while anchor and
  // position may be left out without a warning.
  rect.Place(node.OptionalVec2("anchor", {0.5f, 0.5f}), node.Vec2("size", {100, 100}),
             node.OptionalVec2("position", {0, 0}));
  return rect;
}

Engine::UI::UiRect& FilledRect(Engine::World& world, const std::string& name, Engine::Transform* parent) {
  auto& rect = Engine::UI::UiRect::Create(world, name, parent);
  rect.Stretch();
  return rect;
}

Engine::UI::UiRect& CentredRect(Engine::World& world, const std::string& name, Engine::Transform* parent,
                                Engine::Vector2 size, Engine::Vector2 position) {
  auto& rect = Engine::UI::UiRect::Create(world, name, parent);
  rect.Place({0.5f, 0.5f}, size, position);
  return rect;
}

Engine::UI::Image& AddShape(Engine::SceneObject& object, Engine::Color color, float cornerRadius, bool raycastTarget) {
  auto& image = object.AddComponent<Engine::UI::Image>();
  image.color = color;
  // A radius of 0 or less selects the plain rectangle.
  image.shape = cornerRadius > 0 ? Engine::UI::ImageShape::RoundedRectangle : Engine::UI::ImageShape::Rectangle;
  image.cornerRadius = cornerRadius;
  image.raycastTarget = raycastTarget;
  return image;
}

Engine::UI::Image& AddCircle(Engine::SceneObject& object, Engine::Color color, bool raycastTarget) {
  auto& image = object.AddComponent<Engine::UI::Image>();
  image.color = color;
  image.shape = Engine::UI::ImageShape::Circle;
  image.raycastTarget = raycastTarget;
  return image;
}

Engine::UI::Label& AddLabel(Engine::SceneObject& object, const PanelStyle& node) {
  auto& label = object.AddComponent<Engine::UI::Label>();
  label.fontSize = node.Number("fontSize", 40);
  label.fontStyle = node.Flag("bold", true) ? Engine::UI::FontStyle::Bold : Engine::UI::FontStyle::Regular;
  label.color = node.Colour("color", Engine::Color(1, 1, 1, 1));
  // The colour key switches the outline on: an "outlineWidth" without an "outlineColor" is not
  // read. The shadow below follows the same rule.
  if (node.Has("outlineColor")) {
    label.outlineColor = node.Colour("outlineColor", Engine::Color(0, 0, 0, 0));
    label.outlineWidth = node.Number("outlineWidth", 2);
  }
  if (node.Has("shadowColor")) {
    label.shadowColor = node.Colour("shadowColor", Engine::Color(0, 0, 0, 0));
    label.shadowOffset = node.Vec2("shadowOffset", {3, -3});
  }
  // A node without a text leaves the label untouched and raises no warning, since several callers
  // fill in the text themselves.
  if (node.Has("text")) label.text = node.Text("text", "");
  label.alignment = Engine::UI::TextAlignment::Center;
  return label;
}

Engine::UI::Image& AddDropShadow(Engine::World& world, Engine::Transform* parent, Engine::Vector2 size,
                                 Engine::Vector2 position, Engine::Vector2 offset, Engine::Color color,
                                 float cornerRadius, bool circle) {
  // The offset is added to the position of the shaded shape: a shape at (0, 0) with offset (0,
  // -22) gets its shadow centred at (0, -22). For a circle the corner radius is ignored.
  auto& rect = CentredRect(world, "Shadow", parent, size, position + offset);
  return circle ? AddCircle(rect.Owner(), color) : AddShape(rect.Owner(), color, cornerRadius);
}

Engine::SceneObject& BuildCoin(Engine::World& world, const std::string& name, Engine::Transform* parent, float size,
                               Engine::Vector2 position) {
  // All measures in the coin node are fractions of the size, so one node serves the big and the
  // small coins. With the fallbacks, a size of 250 gives a rim of 25, a mark of font size 145 and
  // a shine 75 wide at (-45, 45); a size of 110 gives a rim of 11.
  const PanelStyle coin("coin");
  auto& root = CentredRect(world, name, parent, {size, size}, position);
  AddCircle(root.Owner(), coin.Colour("color", Engine::Color(1.0f, 0.79f, 0.24f, 1)));
  auto& rim = FilledRect(world, "Rim", &root.GetTransform());
  auto& ring = rim.Owner().AddComponent<Engine::UI::Image>();
  ring.shape = Engine::UI::ImageShape::Ring;
  ring.color = coin.Colour("rimColor", Engine::Color(0.88f, 0.57f, 0.1f, 1));
  ring.ringThickness = size * coin.Number("rimThickness", 0.1f, 0.0f, 0.5f);
  ring.raycastTarget = false;
  // Rim, mark and shine are children of the disc and are added in drawing order, so moving,
  // scaling or hiding the returned object affects the whole coin.
  auto& mark = FilledRect(world, "Mark", &root.GetTransform());
  auto& text = mark.Owner().AddComponent<Engine::UI::Label>();
  text.text = coin.Text("mark", "$");
  text.fontStyle = Engine::UI::FontStyle::Bold;
  text.fontSize = size * coin.Number("markSize", 0.58f, 0.0f, 2.0f);
  text.color = coin.Colour("markColor", Engine::Color(0.78f, 0.49f, 0.04f, 1));
  text.wrap = false;
  const float shineSize = size * coin.Number("shineSize", 0.3f, 0.0f, 1.0f);
  auto& shine = CentredRect(world, "Shine", &root.GetTransform(), {shineSize, shineSize},
                            coin.Vec2("shinePosition", {-0.18f, 0.18f}) * size);
  AddCircle(shine.Owner(), coin.Colour("shineColor", Engine::Color(1, 0.95f, 0.77f, 0.8f)));
  return root.Owner();
}

Engine::UI::Button& AddScaleButton(Engine::SceneObject& object, float pressedScale) {
  auto& button = object.AddComponent<Engine::UI::Button>();
  // The Scale transition has to be selected for the pressed scale to apply; 0.93 means the button
  // shrinks to 93 percent while held.
  button.transition = Engine::UI::Transition::Scale;
  button.pressedScale = pressedScale;
  return button;
}

}  // namespace Content::Panels
