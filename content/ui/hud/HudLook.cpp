#include "content/ui/hud/HudLook.h"

#include <cstdlib>
#include <set>

#include "engine/assets/ContentData.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"

namespace Content::Hud {

namespace {

const nlohmann::json& Root() { return Engine::ContentData::File(LOOK_FILE).Root(); }

std::string Joined(const std::string& path, const std::string& key) { return path.empty() ? key : path + "." + key; }

bool IsNumberArray(const nlohmann::json& n, std::size_t size) {
  if (!n.is_array() || n.size() != size) return false;
  for (const auto& v : n)
    if (!v.is_number()) return false;
  return true;
}

// "@name" or "@name:alpha" from the palette.
bool PaletteColour(const std::string& text, Engine::Color& out) {
  const std::string ref = text.substr(1);
  const std::size_t colon = ref.find(':');
  const std::string name = ref.substr(0, colon);
  const auto palette = Root().find("palette");
  if (palette == Root().end() || !palette->is_object()) return false;
  const auto entry = palette->find(name);
  if (entry == palette->end() || !entry->is_string()) return false;
  const Engine::Color none(-1, -1, -1, -1);
  Engine::Color colour = Engine::Color::FromHex(entry->get<std::string>().c_str(), none);
  if (colour == none) return false;
  if (colon != std::string::npos) colour.a = std::strtof(ref.c_str() + colon + 1, nullptr);
  out = colour;
  return true;
}

Engine::UI::ImageShape ShapeNamed(const std::string& name) {
  if (name == "rounded") return Engine::UI::ImageShape::RoundedRectangle;
  if (name == "circle") return Engine::UI::ImageShape::Circle;
  if (name == "ring") return Engine::UI::ImageShape::Ring;
  return Engine::UI::ImageShape::Rectangle;
}

Engine::UI::FillMethod FillNamed(const std::string& name) {
  if (name == "horizontal") return Engine::UI::FillMethod::Horizontal;
  if (name == "vertical") return Engine::UI::FillMethod::Vertical;
  if (name == "radial") return Engine::UI::FillMethod::Radial;
  return Engine::UI::FillMethod::None;
}

Engine::UI::FillOrigin OriginNamed(const std::string& name) {
  if (name == "right") return Engine::UI::FillOrigin::Right;
  if (name == "bottom") return Engine::UI::FillOrigin::Bottom;
  if (name == "top") return Engine::UI::FillOrigin::Top;
  return Engine::UI::FillOrigin::Left;
}

Engine::UI::TextAlignment AlignmentNamed(const std::string& name) {
  using A = Engine::UI::TextAlignment;
  static const std::pair<const char*, A> NAMES[] = {
      {"topLeft", A::TopLeft}, {"top", A::Top}, {"topRight", A::TopRight}, {"left", A::Left}, {"center", A::Center},
      {"right", A::Right}, {"bottomLeft", A::BottomLeft}, {"bottom", A::Bottom}, {"bottomRight", A::BottomRight}};
  for (const auto& [n, a] : NAMES)
    if (name == n) return a;
  return A::Center;
}

}  // namespace

LookNode LookNode::At(const std::string& path) {
  const nlohmann::json* node = Engine::ContentData::File(LOOK_FILE).Node(path);
  LookNode look(node, path);
  if (!node || !node->is_object()) look.Warn("", "is not an object");
  return look;
}

const nlohmann::json* LookNode::Find(const std::string& key) const {
  if (!_node || !_node->is_object()) return nullptr;
  auto it = _node->find(key);
  return it == _node->end() ? nullptr : &*it;
}

void LookNode::Warn(const std::string& key, const char* problem) const {
  static std::set<std::string> warned;
  const std::string where = Joined(_path, key);
  if (warned.insert(where).second) Engine::Log::Warning(std::string("HUD look: ") + LOOK_FILE + ": " + where + " " + problem);
}

bool LookNode::Has(const std::string& key) const { return Find(key) != nullptr; }

LookNode LookNode::Child(const std::string& key) const {
  const nlohmann::json* n = Find(key);
  if (!n || !n->is_object()) Warn(key, "is not an object");
  return LookNode(n, Joined(_path, key));
}

std::vector<LookNode> LookNode::Items(const std::string& key) const {
  std::vector<LookNode> items;
  const nlohmann::json* n = Find(key);
  if (!n || !n->is_array()) {
    Warn(key, "is not a list");
    return items;
  }
  for (std::size_t i = 0; i < n->size(); ++i) items.emplace_back(&(*n)[i], Joined(_path, key) + "[" + std::to_string(i) + "]");
  return items;
}

float LookNode::Number(const std::string& key, float fallback) const {
  const nlohmann::json* n = Find(key);
  if (n && n->is_number()) return n->get<float>();
  Warn(key, n ? "is not a number" : "is missing");
  return fallback;
}

int LookNode::Integer(const std::string& key, int fallback) const {
  const nlohmann::json* n = Find(key);
  if (n && n->is_number_integer()) return n->get<int>();
  Warn(key, n ? "is not a whole number" : "is missing");
  return fallback;
}

bool LookNode::Flag(const std::string& key, bool fallback) const {
  const nlohmann::json* n = Find(key);
  if (n && n->is_boolean()) return n->get<bool>();
  Warn(key, n ? "is not true or false" : "is missing");
  return fallback;
}

std::string LookNode::Text(const std::string& key, const std::string& fallback) const {
  const nlohmann::json* n = Find(key);
  if (n && n->is_string()) return n->get<std::string>();
  Warn(key, n ? "is not a text" : "is missing");
  return fallback;
}

Engine::Color LookNode::Colour(const std::string& key, Engine::Color fallback) const {
  const nlohmann::json* n = Find(key);
  if (n && n->is_string()) {
    const std::string text = n->get<std::string>();
    Engine::Color out = fallback;
    if (!text.empty() && text[0] == '@') {
      if (PaletteColour(text, out)) return out;
    } else {
      const Engine::Color none(-1, -1, -1, -1);
      out = Engine::Color::FromHex(text.c_str(), none);
      if (!(out == none)) return out;
    }
  } else if (n && (IsNumberArray(*n, 3) || IsNumberArray(*n, 4))) {
    return Engine::Color((*n)[0].get<float>(), (*n)[1].get<float>(), (*n)[2].get<float>(),
                         n->size() == 4 ? (*n)[3].get<float>() : 1.0f);
  }
  Warn(key, n ? "is not a colour" : "is missing");
  return fallback;
}

Engine::Vector2 LookNode::Vec2(const std::string& key, Engine::Vector2 fallback) const {
  const nlohmann::json* n = Find(key);
  if (n && IsNumberArray(*n, 2)) return Engine::Vector2((*n)[0].get<float>(), (*n)[1].get<float>());
  Warn(key, n ? "is not two numbers" : "is missing");
  return fallback;
}

Engine::Vector3 LookNode::Vec3(const std::string& key, Engine::Vector3 fallback) const {
  const nlohmann::json* n = Find(key);
  if (n && IsNumberArray(*n, 3)) return Engine::Vector3((*n)[0].get<float>(), (*n)[1].get<float>(), (*n)[2].get<float>());
  Warn(key, n ? "is not three numbers" : "is missing");
  return fallback;
}

Engine::Tweening::Ease LookNode::EaseAt(const std::string& key, Engine::Tweening::Ease fallback) const {
  const std::string name = Text(key, Engine::Tweening::EaseName(fallback));
  for (int i = 0; i <= static_cast<int>(Engine::Tweening::Ease::InOutSine); ++i) {
    const auto ease = static_cast<Engine::Tweening::Ease>(i);
    if (name == Engine::Tweening::EaseName(ease)) return ease;
  }
  Warn(key, "names no ease");
  return fallback;
}

Engine::SceneObject& ScreenRoot(Engine::World& world, Engine::Transform* parent, const std::string& name,
                                const LookNode& look, bool passThrough) {
  Engine::SceneObject& root = world.CreateObject(name, parent);
  auto& canvas = root.AddComponent<Engine::UI::Canvas>();
  canvas.sortOrder = look.Integer("sortOrder", 0);
  canvas.ApplyRootPlacement();
  if (passThrough) root.AddComponent<Engine::UI::CanvasGroup>().blocksRaycasts = false;
  return root;
}

std::vector<float> LookNode::Numbers(const std::string& key, std::size_t count) const {
  const nlohmann::json* n = Find(key);
  if (n && IsNumberArray(*n, count)) {
    std::vector<float> out;
    for (const auto& v : *n) out.push_back(v.get<float>());
    return out;
  }
  Warn(key, n ? "is not the right count of numbers" : "is missing");
  return std::vector<float>(count, 0.0f);
}

void Place(Engine::UI::UiRect& rect, const LookNode& look) {
  if (look.Has("stretch")) {
    const std::vector<float> m = look.Numbers("stretch", 4);
    rect.Stretch(m[0], m[1], m[2], m[3]);
    // A position moves the stretched rect off its margins (a drop shadow).
    if (look.Has("position")) rect.SetAnchoredPosition(rect.AnchoredPosition() + look.Vec2("position"));
  } else {
    if (look.Has("anchor")) {
      const Engine::Vector2 anchor = look.Vec2("anchor");
      rect.SetAnchors(anchor, anchor);
    } else if (look.Has("anchorMin") || look.Has("anchorMax")) {
      rect.SetAnchors(look.Vec2("anchorMin"), look.Vec2("anchorMax"));
    }
    if (look.Has("pivot")) rect.SetPivot(look.Vec2("pivot"));
    else if (look.Has("anchor")) rect.SetPivot(look.Vec2("anchor"));
    if (look.Has("size")) rect.SetSizeDelta(look.Vec2("size"));
    rect.SetAnchoredPosition(look.Has("position") ? look.Vec2("position") : Engine::Vector2(0, 0));
  }
  Engine::Transform& t = rect.GetTransform();
  if (look.Has("rotation")) t.SetLocalEulerAngles(Engine::Vector3(0, 0, look.Number("rotation")));
  if (look.Has("scale")) {
    const float s = look.Number("scale", 1.0f);
    t.SetLocalScale(Engine::Vector3(s, s, 1.0f));
  }
}

Engine::UI::UiRect& Rect(Engine::World& world, const std::string& name, Engine::Transform* parent, const LookNode& look) {
  Engine::UI::UiRect& rect = Engine::UI::UiRect::Create(world, name, parent);
  Place(rect, look);
  if (look.Has("active") && !look.Flag("active", true)) rect.Owner().SetActive(false);
  return rect;
}

void Style(Engine::UI::Image& image, const LookNode& look) {
  image.raycastTarget = false;
  if (look.Has("color")) image.color = look.Colour("color");
  if (look.Has("shape")) image.shape = ShapeNamed(look.Text("shape"));
  if (look.Has("radius")) image.cornerRadius = look.Number("radius");
  if (look.Has("ring")) image.ringThickness = look.Number("ring");
  if (look.Has("sprite")) image.sprite = look.Text("sprite");
  if (look.Has("fill")) image.fillMethod = FillNamed(look.Text("fill"));
  if (look.Has("fillOrigin")) image.fillOrigin = OriginNamed(look.Text("fillOrigin"));
  if (look.Has("fillAmount")) image.fillAmount = look.Number("fillAmount", 1.0f);
}

Engine::UI::Label& Label(Engine::World& world, const std::string& name, Engine::Transform* parent, const LookNode& look) {
  Engine::UI::UiRect& rect = Rect(world, name, parent, look);
  Engine::UI::Label& label = rect.Owner().AddComponent<Engine::UI::Label>();
  Style(label, look);
  return label;
}

void Style(Engine::UI::Label& label, const LookNode& look) {
  label.raycastTarget = false;
  if (look.Has("text")) label.text = look.Text("text");
  if (look.Has("fontSize")) label.fontSize = look.Number("fontSize", label.fontSize);
  if (look.Has("bold")) label.fontStyle = look.Flag("bold", false) ? Engine::UI::FontStyle::Bold : Engine::UI::FontStyle::Regular;
  if (look.Has("color")) label.color = look.Colour("color");
  if (look.Has("align")) label.alignment = AlignmentNamed(look.Text("align"));
  if (look.Has("wrap")) label.wrap = look.Flag("wrap", true);
  if (look.Has("lineSpacing")) label.lineSpacing = look.Number("lineSpacing", 1.0f);
  if (look.Has("outline")) {
    const LookNode outline = look.Child("outline");
    label.outlineColor = outline.Colour("color");
    label.outlineWidth = outline.Number("width", label.outlineWidth);
  }
  if (look.Has("shadow")) {
    const LookNode shadow = look.Child("shadow");
    label.shadowColor = shadow.Colour("color");
    label.shadowOffset = shadow.Vec2("offset", label.shadowOffset);
  }
}

void ImageParts(Engine::World& world, Engine::Transform* parent, const LookNode& look) {
  for (const LookNode& part : look.Items("parts")) Image(world, part.Text("name", "Part"), parent, part);
}

}  // namespace Content::Hud
