// The upgrade panel: three chunky buttons along the bottom of the screen, above the banner, each
// with its icon on a light badge, its name and its price on a dark pill with a coin.
#include <string>
#include <vector>

#include "content/economy/EconomyContent.h"
#include "content/ui/panels/PanelScreens.h"
#include "content/ui/panels/PanelStyle.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "game/ui/hud/LabelFitter.h"
#include "game/ui/panels/UpgradeUiController.h"

namespace Content::Panels {

namespace {

using Game::Scripts::Enums::UpgradeType;
using Game::Scripts::UI::Views::Elements::UpgradeButtonElement;

// Builds the panel as a canvas root carrying a controller and a view, then a content rect, a row
// and one button for each recognised name in the authored order. TypeNamed turns a name into its
// upgrade type and writes `type` only when it returns true. BuildButton creates the widgets of one
// button and hands pointers to them to an UpgradeButtonElement, which the panel adds to the
// controller's list. Siblings draw in order, so the widgets are added from back to front, except
// the price, which is moved to the end.
bool TypeNamed(const std::string& name, UpgradeType& type) {
  for (UpgradeType t : {UpgradeType::Height, UpgradeType::Helmet, UpgradeType::Earning})
    if (name == UpgradeButtonElement::NameOf(t)) {
      type = t;
      return true;
    }
  return false;
}

// `x` is the button's centre measured from the centre of the row. The type's name is both the
// object name and the key of its colour under "upgradePanel.types"; the rest of the look is shared
// by the types.
UpgradeButtonElement& BuildButton(Engine::World& world, Engine::Transform* row, UpgradeType type, float x) {
  const PanelStyle style("upgradePanel.button");
  const std::string name = UpgradeButtonElement::NameOf(type);
  const Engine::Vector2 size = style.Vec2("size", {300, 340});
  const float radius = style["body"].Number("cornerRadius", 48);

  auto& root = CentredRect(world, name, row, size, {x, 0});
  AddDropShadow(world, &root.GetTransform(), size, {0, 0}, style["shadow"].Vec2("offset", {0, -14}),
                style["shadow"].Colour("color", Engine::Color(0, 0, 0, 0.25f)), radius);
  auto& body = FilledRect(world, "Body", &root.GetTransform());
  // The body takes the presses, hence the raycast flag. It is white here; the type's own colour
  // goes to the element as buttonColor.
  Engine::UI::Image& bodyImage = AddShape(body.Owner(), Engine::Color(1, 1, 1, 1), radius, true);

  // A lighter top half gives the flat body some volume.
  const PanelStyle gloss = style["gloss"];
  const float inset = gloss.Number("inset", 14);
  // The height is a share of the button. With the defaults, 340 * 0.44 = 149.6 high and 300 - 28 =
  // 272 wide; the centre lies at 170 - 14 - 74.8 = 81.2, which puts the top edge at 156, one inset
  // below the button's top.
  const float glossHeight = size.y * gloss.Number("height", 0.44f, 0.0f, 1.0f);
  auto& glossRect = CentredRect(world, "Gloss", &root.GetTransform(), {size.x - 2 * inset, glossHeight},
                                {0, size.y * 0.5f - inset - glossHeight * 0.5f});
  AddShape(glossRect.Owner(), gloss.Colour("color", Engine::Color(1, 1, 1, 0.18f)), gloss.Number("cornerRadius", 36));

  auto& badge = PlacedRect(world, "Badge", &root.GetTransform(), style["badge"]);
  AddCircle(badge.Owner(), style["badge"].Colour("color", Engine::Color(1, 1, 1, 0.22f)));
  auto& icon = PlacedRect(world, "Icon", &root.GetTransform(), style["icon"]);
  // No sprite is set here; the element receives this image through its icon pointer.
  auto& iconImage = icon.Owner().AddComponent<Engine::UI::Image>();
  iconImage.color = style["icon"].Colour("color", Engine::Color(1, 1, 1, 1));
  iconImage.raycastTarget = false;

  auto& nameRect = PlacedRect(world, "Name", &root.GetTransform(), style["name"]);
  Engine::UI::Label& nameLabel = AddLabel(nameRect.Owner(), style["name"]);
  nameLabel.wrap = false;

  auto& price = PlacedRect(world, "Price", &root.GetTransform(), style["price"]);
  AddShape(price.Owner(), style["price"].Colour("color", Engine::Color(0, 0, 0, 0.4f)), style["price"].Number("cornerRadius", 36));
  BuildCoin(world, "Coin", &price.GetTransform(), style["priceCoin"].Number("size", 50),
            style["priceCoin"].Vec2("position", {-68, 0}));
  auto& cost = PlacedRect(world, "Cost", &price.GetTransform(), style["cost"]);
  Engine::UI::Label& costLabel = AddLabel(cost.Owner(), style["cost"]);
  costLabel.wrap = false;
  cost.Owner().AddComponent<Game::Scripts::UI::LabelFitter>();

  const PanelStyle levelStyle = style["level"];
  auto& levelTag = PlacedRect(world, "Level", &root.GetTransform(), levelStyle);
  AddShape(levelTag.Owner(), levelStyle.Colour("color", Engine::Color(0.12f, 0.18f, 0.29f, 0.9f)), levelStyle.Number("cornerRadius", 25));
  auto& levelText = FilledRect(world, "Text", &levelTag.GetTransform());
  Engine::UI::Label& levelLabel = AddLabel(levelText.Owner(), style["levelLabel"]);
  levelLabel.wrap = false;
  levelLabel.raycastTarget = false;
  levelText.Owner().AddComponent<Game::Scripts::UI::LabelFitter>();

  // Stays null for types other than Earning, and the element's reward fields are then left
  // untouched below.
  Engine::UI::Label* rewardLabel = nullptr;
  const PanelStyle rewardStyle = style["reward"];
  if (type == UpgradeType::Earning) {
    auto& reward = PlacedRect(world, "Reward", &root.GetTransform(), rewardStyle);
    rewardLabel = &AddLabel(reward.Owner(), rewardStyle);
    rewardLabel->raycastTarget = false;
    // Built hidden, so the reward does not show until something activates it.
    reward.Owner().SetActive(false);
  }

  // Over everything but the price, which carries its own warning colour.
  const PanelStyle unaffordable = style["unaffordable"];
  // Same size and radius as the body, so the shade covers the button right up to its rounded
  // corners.
  auto& shade = CentredRect(world, "Unaffordable", &root.GetTransform(), size, {0, 0});
  // The shade lies above the body; as a raycast target it would catch the presses meant for the
  // button.
  AddShape(shade.Owner(), unaffordable.Colour("shadeColor", Engine::Color(0.2f, 0.22f, 0.26f, 0.55f)), radius)
      .raycastTarget = false;
  // The price was added before the shade, so it has to move behind it in the sibling order to draw
  // on top. Its coin and cost are children and move along.
  price.GetTransform().SetAsLastSibling();

  auto& button = root.Owner().AddComponent<Engine::UI::Button>();
  button.transition = Engine::UI::Transition::ColorTint;
  // The pressed and disabled tints apply to the body image, not to the icon or the labels.
  button.targetGraphic = &bodyImage;
  button.pressedColor = style.Colour("pressedColor", Engine::Color(0.85f, 0.85f, 0.85f, 1));
  button.disabledColor = style.Colour("disabledColor", Engine::Color(0.56f, 0.58f, 0.61f, 1));

  auto& element = root.Owner().AddComponent<UpgradeButtonElement>();
  element.upgradeType = type;
  element.playerInventory = Engine::Resources::Load<Vesk::InventoryModule::Models::InventoryObject>(PLAYER_INVENTORY_RESOURCE);
  element.money = MoneyItem();
  element.icon = &iconImage;
  element.buttonBody = &bodyImage;
  element.buttonColor = PanelStyle("upgradePanel.types." + name).Colour("color", Engine::Color(0.3f, 0.6f, 0.9f, 1));
  element.nameText = &nameLabel;
  element.costText = &costLabel;
  element.levelText = &levelLabel;
  element.levelFormat = levelStyle.Text("format", element.levelFormat);
  if (rewardLabel) {
    element.rewardText = rewardLabel;
    element.rewardFormat = rewardStyle.Text("format", element.rewardFormat);
    element.rewardSeconds = rewardStyle.Number("seconds", element.rewardSeconds, 0.0f, 10.0f);
  }
  element.unaffordableShade = &shade.Owner();
  // Read back from the label after AddLabel has styled it, so the normal price colour is authored
  // once, in the "cost" node.
  element.costColor = costLabel.color;
  element.unaffordableCostColor = unaffordable.Colour("costColor", Engine::Color(1, 0.45f, 0.4f, 1));
  element.button = &button;
  element.purchasePopScale = style["purchasePop"].Number("scale", 1.0f, 0.1f, 3.0f);
  element.purchasePopDuration = style["purchasePop"].Number("duration", 0.3f, 0.0f, 2.0f);
  return element;
}

}  // namespace

Engine::SceneObject& BuildUpgradePanel(Engine::World& world, Engine::Transform* parent) {
  const PanelStyle style("upgradePanel");
  auto& root = world.CreateObject(UI::Controllers::UpgradeUiController::CLASS_NAME, parent);
  root.AddComponent<Engine::UI::Canvas>().sortOrder = style.Integer("sortOrder", 10);
  auto& controller = root.AddComponent<UI::Controllers::UpgradeUiController>();
  auto& view = root.AddComponent<UI::Views::UpgradeUiView>();
  // Controller and view sit on the same object and point at each other, so both links must be set.
  controller.view = &view;
  view.controller = &controller;

  auto& content = FilledRect(world, "Content", &root.GetTransform());
  view.contentRoot = &content.Owner();
  auto& row = PlacedRect(world, "UpgradeButtons", &content.GetTransform(), style["row"]);

  std::vector<std::string> order;
  // Entries that are not strings are skipped. A missing node, one that is not an array, or one
  // without strings leaves the list empty and leads to the default order below.
  if (const auto* node = style.Node("order"); node && node->is_array())
    for (const auto& entry : *node)
      if (entry.is_string()) order.push_back(entry.get<std::string>());
  if (order.empty()) order = {"Height", "Helmet", "Earning"};
  const float spacing = style["row"].Number("spacing", 340);
  // Centres the row on zero: three names at spacing 340 start at -340 and give -340, 0 and 340,
  // while two give -170 and 170. The list cannot be empty here, so size() - 1 does not wrap
  // around.
  const float first = -spacing * static_cast<float>(order.size() - 1) * 0.5f;
  for (size_t i = 0; i < order.size(); ++i) {
    UpgradeType type;
    // `type` has no value until this call succeeds, so an unknown name must skip the rest of the
    // pass. It still counts in the spacing and leaves a gap: with three names and a bad middle
    // one, buttons stand at -340 and 340.
    if (!TypeNamed(order[i], type)) {
      Engine::Log::Warning("Content: ui_panels.json names no upgrade \"" + order[i] + "\"");
      continue;
    }
    UpgradeButtonElement& element = BuildButton(world, &row.GetTransform(), type, first + spacing * static_cast<float>(i));
    // The controller's list follows the authored order from left to right, without the skipped
    // names.
    controller.buttonElements.emplace_back(&element);
  }
  return root;
}

}  // namespace Content::Panels
