// The settings popup: a cream card with a blue ribbon, one row per setting (a round icon, the
// setting's name and an on/off switch) and a round close button on the card's corner.
#include <string>

#include "content/ui/panels/PanelScreens.h"
#include "content/ui/panels/PanelStyle.h"
#include "engine/core/World.h"
#include "engine/ui/Blocker.h"
#include "engine/ui/Canvas.h"
#include "game/ui/panels/SettingsPopupController.h"

namespace Content::Panels {

namespace {

using Game::Scripts::UI::Views::Elements::OnOffElement;

// The switch: a track that changes colour, a knob that slides inside it, and "ON"/"OFF" beside it.
OnOffElement& BuildSwitch(Engine::World& world, Engine::Transform* row) {
  // The root rect holds the button and the OnOffElement. The shadow, track, knob and text are its
  // children, so a press that scales the root scales the whole switch at once.
  const PanelStyle style("onOff");
  auto& root = CentredRect(world, "Switch", row, style.Vec2("size", {180, 90}), style.Vec2("position", {215, 0}));
  auto& button = AddScaleButton(root.Owner(), style.Number("pressedScale", 0.95f, 0.5f, 1.0f));

  const PanelStyle track = style["track"];
  const Engine::Vector2 trackSize = track.Vec2("size", {170, 86});
  const Engine::Vector2 trackPosition = track.Vec2("position", {25, 0});
  const float radius = track.Number("cornerRadius", 43);
  // Made before the track so that it lies behind it: later siblings draw over earlier ones. It
  // takes the same size, position and radius as the track, and only the offset shows past the
  // edge.
  AddDropShadow(world, &root.GetTransform(), trackSize, trackPosition, style["trackShadow"].Vec2("offset", {0, -6}),
                style["trackShadow"].Colour("color", Engine::Color(0, 0, 0, 0.15f)), radius);
  auto& trackRect = CentredRect(world, "Track", &root.GetTransform(), trackSize, trackPosition);
  // The white is only a starting colour. The image goes to the element below as its toggle
  // background, together with the active and inactive colours.
  Engine::UI::Image& background = AddShape(trackRect.Owner(), Engine::Color(1, 1, 1, 1), radius, true);

  const Engine::Vector2 knobSize = style["knob"].Vec2("size", {72, 72});
  // The knob gets no position here, since the element that receives it slides it. It has no
  // graphic of its own: the shadow and the face are both children, so they move together, and the
  // face, made second, covers the shadow.
  auto& knob = CentredRect(world, "Knob", &root.GetTransform(), knobSize);
  AddDropShadow(world, &knob.GetTransform(), knobSize, {0, 0}, style["knobShadow"].Vec2("offset", {0, -4}),
                style["knobShadow"].Colour("color", Engine::Color(0, 0, 0, 0.2f)), 0, true);
  auto& face = FilledRect(world, "Face", &knob.GetTransform());
  AddCircle(face.Owner(), style["knob"].Colour("color", Engine::Color(1, 1, 1, 1)));

  auto& text = PlacedRect(world, "State", &root.GetTransform(), style["text"]);
  Engine::UI::Label& label = AddLabel(text.Owner(), style["text"]);
  label.wrap = false;
  label.alignment = Engine::UI::TextAlignment::Right;

  auto& element = root.Owner().AddComponent<OnOffElement>();
  element._toggleBackground = &background;
  element._toggleHandle = &knob.Owner();
  element._text = &label;
  // The component's own colours are passed as the fallbacks, so a style that leaves them out keeps
  // the component's defaults.
  element._toggleActiveColor = style.Colour("activeColor", element._toggleActiveColor);
  element._toggleDeactiveColor = style.Colour("deactiveColor", element._toggleDeactiveColor);
  element._button = &button;
  // Runs last, once the images, label, colours and button are all assigned. Any new reference the
  // element needs has to be set above this call.
  element.Initialize(true);
  return element;
}

// Builds one row as a child of the card and returns its switch, which is the only part the caller
// has to wire into the view. The index must be 0 to 2, because it also picks a name from a table
// of three.
OnOffElement& BuildRow(Engine::World& world, Engine::Transform* card, const PanelStyle& popup, int index) {
  const PanelStyle rows = popup["rows"];
  const auto* entries = popup.Node("entries");
  // Reads one string from this row's entry. A missing list, a list too short for the index, an
  // absent key or a value that is not a string all give the fallback, so a partly filled list
  // still yields a complete row.
  auto field = [&](const char* key, const std::string& fallback) {
    if (entries && entries->is_array() && index < static_cast<int>(entries->size())) {
      const auto& e = (*entries)[static_cast<size_t>(index)];
      if (e.contains(key) && e[key].is_string()) return e[key].get<std::string>();
    }
    return fallback;
  };
  static const char* const NAMES[] = {"Vibration", "Sound", "Music"};
  // NAMES[index] is read even when the entry has its own name, so a fourth row needs a fourth name
  // here. The result names the scene object and is also the fallback for the visible label.
  const std::string name = field("name", NAMES[index]);

  const Engine::Vector2 size = rows.Vec2("size", {740, 170});
  // Rows go downwards from firstY. With the fallback values the three centres are 150, -50 and
  // -250; at a height of 170 the last row ends at -335, inside a card that reaches down to -430.
  const float y = rows.Number("firstY", 150) - rows.Number("step", 200) * static_cast<float>(index);
  auto& row = CentredRect(world, name, card, size, {0, y});
  AddShape(row.Owner(), rows.Colour("color", Engine::Color(0.96f, 0.9f, 0.78f, 1)), rows.Number("cornerRadius", 40));

  const PanelStyle iconStyle = popup["rowIcon"];
  auto& icon = CentredRect(world, "Icon", &row.GetTransform(), iconStyle.Vec2("size", {110, 110}),
                           iconStyle.Vec2("position", {-290, 0}));
  AddCircle(icon.Owner(), iconStyle.Colour("color", Engine::Color(0.21f, 0.64f, 0.95f, 1)));
  auto& glyph = FilledRect(world, "Glyph", &icon.GetTransform());
  auto& glyphLabel = glyph.Owner().AddComponent<Engine::UI::Label>();
  glyphLabel.text = field("icon", "");
  glyphLabel.fontStyle = Engine::UI::FontStyle::Bold;
  glyphLabel.fontSize = iconStyle.Number("fontSize", 60);
  glyphLabel.color = iconStyle.Colour("textColor", Engine::Color(1, 1, 1, 1));
  glyphLabel.wrap = false;

  const PanelStyle nameStyle = popup["rowName"];
  auto& nameRect = CentredRect(world, "Name", &row.GetTransform(), nameStyle.Vec2("size", {330, 80}),
                               nameStyle.Vec2("position", {-60, 0}));
  Engine::UI::Label& nameLabel = AddLabel(nameRect.Owner(), nameStyle);
  nameLabel.text = field("label", name);
  nameLabel.alignment = Engine::UI::TextAlignment::Left;
  nameLabel.wrap = false;
  return BuildSwitch(world, &row.GetTransform());
}

}  // namespace

// Creates the root with three full-size layers, in the order Background, Content and Foreground,
// so that each lies over the one before. The card and all its parts go under Content; the
// controller and view are added to the root at the end, when everything they refer to exists.
Engine::SceneObject& BuildSettingsPopup(Engine::World& world, Engine::Transform* parent) {
  using Game::Scripts::UI::Controllers::SettingsPopupController;
  using Game::Scripts::UI::Views::Popups::SettingsPopupView;
  const PanelStyle popup("settingsPopup");

  auto& root = world.CreateObject(SettingsPopupController::CLASS_NAME, parent);
  root.AddComponent<Engine::UI::Canvas>().sortOrder = popup.Integer("sortOrder", 40);
  auto& background = FilledRect(world, "Background", &root.GetTransform());
  background.Owner().AddComponent<Engine::UI::Blocker>().color = popup.Colour("background", Engine::Color(0, 0, 0, 0.6f));
  auto& content = FilledRect(world, "Content", &root.GetTransform());

  const PanelStyle cardStyle = popup["card"];
  const float cardRadius = cardStyle.Number("cornerRadius", 60);
  const Engine::Vector2 cardSize = cardStyle.Vec2("size", {860, 860});
  // The shadow is a sibling of the card, not a child, because a child would draw over the card's
  // own shape. It therefore reads the card's size and position itself, and has to be made first.
  AddDropShadow(world, &content.GetTransform(), cardSize, cardStyle.OptionalVec2("position", {0, 0}),
                popup["cardShadow"].Vec2("offset", {0, -22}),
                popup["cardShadow"].Colour("color", Engine::Color(0, 0, 0, 0.3f)), cardRadius);
  auto& card = PlacedRect(world, "SettingsPopup", &content.GetTransform(), cardStyle);
  AddShape(card.Owner(), cardStyle.Colour("color", Engine::Color(1, 0.96f, 0.89f, 1)), cardRadius, true);

  // Ribbon with the title.
  const PanelStyle ribbon = popup["ribbon"];
  const float ribbonRadius = ribbon.Number("cornerRadius", 44);
  // The holder carries the placement and no graphic, so the ribbon's shadow and body can be
  // siblings inside it with the shadow behind.
  auto& ribbonHolder = PlacedRect(world, "RibbonHolder", &card.GetTransform(), ribbon);
  AddDropShadow(world, &ribbonHolder.GetTransform(), ribbon.Vec2("size", {700, 150}), {0, 0},
                popup["ribbonShadow"].Vec2("offset", {0, -12}),
                popup["ribbonShadow"].Colour("color", Engine::Color(0, 0, 0, 0.2f)), ribbonRadius);
  auto& ribbonBody = FilledRect(world, "Ribbon", &ribbonHolder.GetTransform());
  AddShape(ribbonBody.Owner(), ribbon.Colour("color", Engine::Color(0.21f, 0.64f, 0.95f, 1)), ribbonRadius);
  auto& title = PlacedRect(world, "Title", &ribbonBody.GetTransform(), popup["title"]);
  AddLabel(title.Owner(), popup["title"]).wrap = false;

  // The index ties a row to its setting: 0 is vibration, 1 is sound and 2 is music. The entries in
  // the data supply only texts, so they must be listed in this same order or a label will stand
  // beside another setting's switch.
  OnOffElement& vibration = BuildRow(world, &card.GetTransform(), popup, 0);
  OnOffElement& sound = BuildRow(world, &card.GetTransform(), popup, 1);
  OnOffElement& music = BuildRow(world, &card.GetTransform(), popup, 2);

  // The close button sits on the card's top-right corner.
  const PanelStyle close = popup["close"];
  const Engine::Vector2 closeSize = close.Vec2("size", {120, 120});
  auto& closeRect = PlacedRect(world, "Close", &card.GetTransform(), close);
  // A centred pivot makes the pressed scale shrink the button towards its middle. At the fallback
  // values a 120 wide button goes to 108 without drifting to one side.
  closeRect.SetPivot({0.5f, 0.5f});
  auto& closeButton = AddScaleButton(closeRect.Owner(), close.Number("pressedScale", 0.9f, 0.5f, 1.0f));
  AddDropShadow(world, &closeRect.GetTransform(), closeSize, {0, 0}, {0, -8},
                close.Colour("shadowColor", Engine::Color(0, 0, 0, 0.3f)), 0, true);
  auto& closeBody = FilledRect(world, "Body", &closeRect.GetTransform());
  AddCircle(closeBody.Owner(), close.Colour("color", Engine::Color(0.94f, 0.42f, 0.27f, 1)), true);
  auto& cross = FilledRect(world, "Cross", &closeBody.GetTransform());
  auto& crossLabel = cross.Owner().AddComponent<Engine::UI::Label>();
  crossLabel.text = close.Text("text", "X");
  crossLabel.fontStyle = Engine::UI::FontStyle::Bold;
  crossLabel.fontSize = close.Number("fontSize", 62);
  crossLabel.color = close.Colour("textColor", Engine::Color(1, 1, 1, 1));
  crossLabel.wrap = false;

  // Made after Content so that it covers the card whenever it is active.
  auto& foreground = FilledRect(world, "Foreground", &root.GetTransform());
  foreground.Owner().AddComponent<Engine::UI::Blocker>();

  auto& controller = root.AddComponent<SettingsPopupController>();
  auto& view = root.AddComponent<SettingsPopupView>();
  // The view and the controller point at each other, so both components must exist before either
  // link is set.
  controller.view = &view;
  view.controller = &controller;
  view.contentRoot = &content.Owner();
  view.backgroundBlocker = &background.Owner();
  view.foregroundBlocker = &foreground.Owner();
  view.duration = popup.Number("duration", 0.3f, 0.01f, 5.0f);
  view.openingEase = popup.EaseOf("openingEase", Engine::Ease::OutBack);
  view.closingEase = popup.EaseOf("closingEase", Engine::Ease::InCubic);
  view._vibrationToggle = &vibration;
  // The row called sound feeds the toggle the view calls sfx; they are the same setting.
  view._sfxToggle = &sound;
  view._musicToggle = &music;
  view._closeButton = &closeButton;

  // The popup's Initialize shows nothing: it is authored hidden and shown by Open.
  content.Owner().SetActive(false);
  // Only the three layers are switched off. The root stays active, and with it the controller and
  // the view that sit on it.
  background.Owner().SetActive(false);
  foreground.Owner().SetActive(false);
  return root;
}

}  // namespace Content::Panels
