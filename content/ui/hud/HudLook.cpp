/*
 * Turns nodes of the look file into placed and styled widgets for the HUD's builders. A builder
 * takes its node from Look(), makes its root with ScreenRoot() and hangs children below it with
 * Rect(), Image() and Label(). The last two start from Rect(), which leaves the geometry to
 * Place(), and then pass the new component and the same node to a Style() overload. One node thus
 * carries both placement and appearance, and most absent keys leave the component's own value
 * alone.
 */
#include "content/ui/hud/HudLook.h"

#include "engine/assets/ContentData.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"

namespace Content::Hud {

namespace {

// A name not listed falls through to Rectangle without a warning, so "rect" and a misspelt
// "roundd" give the same result. The lookups below fall back in the same silent way.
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
  // An unknown name centres the text.
  return A::Center;
}

}  // namespace

Engine::ContentNode Look(const std::string& path) { return Engine::ContentData::File(LOOK_FILE).At(path); }

Engine::Tweening::Ease EaseAt(const Engine::ContentNode& look, const std::string& key, Engine::Tweening::Ease fallback) {
  // The fallback's own name stands in for a missing key, so the loop then finds the fallback
  // itself and nothing is logged by the warning below.
  const std::string name = look.Text(key, Engine::Tweening::EaseName(fallback));
  // Walks the enum by value from 0, which relies on InOutSine being the last ease and on there
  // being no gaps. An ease added after it would not be found by name.
  for (int i = 0; i <= static_cast<int>(Engine::Tweening::Ease::InOutSine); ++i) {
    const auto ease = static_cast<Engine::Tweening::Ease>(i);
    if (name == Engine::Tweening::EaseName(ease)) return ease;
  }
  look.Warn(key, "names no ease");
  return fallback;
}

Engine::SceneObject& ScreenRoot(Engine::World& world, Engine::Transform* parent, const std::string& name,
                                const Engine::ContentNode& look, bool passThrough) {
  Engine::SceneObject& root = world.CreateObject(name, parent);
  auto& canvas = root.AddComponent<Engine::UI::Canvas>();
  canvas.sortOrder = look.Integer("sortOrder", 0);
  canvas.ApplyRootPlacement();
  // The group sits on the root, apart from the raycastTarget flags that Style() clears on the
  // single widgets.
  if (passThrough) root.AddComponent<Engine::UI::CanvasGroup>().blocksRaycasts = false;
  return root;
}

void Place(Engine::UI::UiRect& rect, const Engine::ContentNode& look) {
  // "stretch" takes precedence: with it, any "anchor", "pivot" or "size" in the same node is not
  // read.
  if (look.Has("stretch")) {
    const std::vector<float> m = look.Numbers("stretch", 4);
    rect.Stretch(m[0], m[1], m[2], m[3]);
    // A position moves the stretched rect off its margins (a drop shadow).
    if (look.Has("position")) rect.SetAnchoredPosition(rect.AnchoredPosition() + look.Vec2("position"));
  } else {
    if (look.Has("anchor")) {
      // One "anchor" serves as both minimum and maximum, so the rect hangs on a point and "size"
      // is its full size.
      const Engine::Vector2 anchor = look.Vec2("anchor");
      rect.SetAnchors(anchor, anchor);
    } else if (look.Has("anchorMin") || look.Has("anchorMax")) {
      rect.SetAnchors(look.Vec2("anchorMin"), look.Vec2("anchorMax"));
    }
    // Without a "pivot" the anchor is used again: an "anchor" of [1, 0.5] also gives the pivot [1,
    // 0.5]. With "anchorMin" and "anchorMax" the pivot stays as it was.
    if (look.Has("pivot")) rect.SetPivot(look.Vec2("pivot"));
    else if (look.Has("anchor")) rect.SetPivot(look.Vec2("anchor"));
    if (look.Has("size")) rect.SetSizeDelta(look.Vec2("size"));
    // The position is set even when the node has none, which puts the pivot right on the anchor.
    rect.SetAnchoredPosition(look.Has("position") ? look.Vec2("position") : Engine::Vector2(0, 0));
  }
  // Rotation and scale apply to stretched and anchored rects alike. The scale is uniform in x and
  // y, and z stays 1.
  Engine::Transform& t = rect.GetTransform();
  if (look.Has("rotation")) t.SetLocalEulerAngles(Engine::Vector3(0, 0, look.Number("rotation")));
  if (look.Has("scale")) {
    const float s = look.Number("scale", 1.0f);
    t.SetLocalScale(Engine::Vector3(s, s, 1.0f));
  }
}

Engine::UI::UiRect& Rect(Engine::World& world, const std::string& name, Engine::Transform* parent, const Engine::ContentNode& look) {
  Engine::UI::UiRect& rect = Engine::UI::UiRect::Create(world, name, parent);
  Place(rect, look);
  // Hides the object only for an explicit false. Image() and Label() add their component
  // afterwards, so a hidden widget is still fully styled.
  if (look.Has("active") && !look.Flag("active", true)) rect.Owner().SetActive(false);
  return rect;
}

// Each key is checked with Has() first, so an image subclass keeps its own defaults for what the
// node omits. Only raycastTarget is set regardless.
void Style(Engine::UI::Image& image, const Engine::ContentNode& look) {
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

Engine::UI::Label& Label(Engine::World& world, const std::string& name, Engine::Transform* parent, const Engine::ContentNode& look) {
  Engine::UI::UiRect& rect = Rect(world, name, parent, look);
  Engine::UI::Label& label = rect.Owner().AddComponent<Engine::UI::Label>();
  Style(label, look);
  return label;
}

void Style(Engine::UI::Label& label, const Engine::ContentNode& look) {
  label.raycastTarget = false;
  if (look.Has("text")) label.text = look.Text("text");
  if (look.Has("fontSize")) label.fontSize = look.Number("fontSize", label.fontSize);
  if (look.Has("bold")) label.fontStyle = look.Flag("bold", false) ? Engine::UI::FontStyle::Bold : Engine::UI::FontStyle::Regular;
  if (look.Has("color")) label.color = look.Colour("color");
  if (look.Has("align")) label.alignment = AlignmentNamed(look.Text("align"));
  if (look.Has("wrap")) label.wrap = look.Flag("wrap", true);
  if (look.Has("lineSpacing")) label.lineSpacing = look.Number("lineSpacing", 1.0f);
  // An outline without a "width" keeps the label's present width, and a shadow without an "offset"
  // its present offset.
  if (look.Has("outline")) {
    const Engine::ContentNode outline = look.Child("outline");
    label.outlineColor = outline.Colour("color");
    label.outlineWidth = outline.Number("width", label.outlineWidth);
  }
  if (look.Has("shadow")) {
    const Engine::ContentNode shadow = look.Child("shadow");
    label.shadowColor = shadow.Colour("color");
    label.shadowOffset = shadow.Vec2("offset", label.shadowOffset);
  }
}

void ImageParts(Engine::World& world, Engine::Transform* parent, const Engine::ContentNode& look) {
  // Each entry is a full image node with its own placement. Entries without a name are all called
  // "Part".
  for (const Engine::ContentNode& part : look.Items("parts")) Image(world, part.Text("name", "Part"), parent, part);
}

}  // namespace Content::Hud
