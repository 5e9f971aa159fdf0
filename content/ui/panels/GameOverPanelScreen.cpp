// The game-over panel: a cream card over a dimmed screen with a ribbon title; on success a big
// coin in a soft pulsing glow, the earned amount and a green collect button, whose coin flight
// lands on the money counter in the top-left corner; on failure a message and a retry button.
#include <algorithm>
#include <string>

#include "content/economy/EconomyContent.h"
#include "content/ui/panels/LoopingPulse.h"
#include "content/ui/panels/PanelScreens.h"
#include "content/ui/panels/PanelStyle.h"
#include "engine/assets/Assets.h"
#include "engine/core/World.h"
#include "engine/ui/Blocker.h"
#include "engine/ui/Canvas.h"
#include "game/replay/SaveReplayButton.h"
#include "game/ui/panels/GameOverPanelController.h"
#include "modules/inventory/InventoryObject.h"

namespace Content::Panels {

namespace {

using Game::Scripts::UI::Controllers::GameOverPanelController;
using Game::Scripts::UI::Views::Panels::GameOverPanelView;

// Title ribbon across the top edge of the card.
void BuildRibbon(Engine::World& world, Engine::Transform* group, const PanelStyle& panel, Engine::Color color,
                 const std::string& title) {
  // The shadow, the body and the title hang below one placed holder, so moving the ribbon takes a
  // change to a single node.
  const PanelStyle ribbon = panel["ribbon"];
  const Engine::Vector2 size = ribbon.Vec2("size", {980, 170});
  const float radius = ribbon.Number("cornerRadius", 44);
  auto& holder = PlacedRect(world, "RibbonHolder", group, ribbon);
  // The shadow is added before the body so that it is drawn behind it. The fallback offset of -12
  // on y shifts it 12 units down, which leaves a strip visible under the ribbon.
  AddDropShadow(world, &holder.GetTransform(), size, {0, 0}, panel["ribbonShadow"].Vec2("offset", {0, -12}),
                panel["ribbonShadow"].Colour("color", Engine::Color(0, 0, 0, 0.2f)), radius);
  auto& body = FilledRect(world, "Ribbon", &holder.GetTransform());
  AddShape(body.Owner(), color, radius);
  auto& text = PlacedRect(world, "Title", &body.GetTransform(), panel["title"]);
  Engine::UI::Label& label = AddLabel(text.Owner(), panel["title"]);
  // Set after AddLabel, which may already have filled in a "text" from the shared title node; the
  // caller's title has to win because both ribbons use that node.
  label.text = title;
  label.wrap = false;
}

// A wide pill button with a darker lip below it and a label; pulses while shown.
Engine::UI::Button& BuildBigButton(Engine::World& world, Engine::Transform* group, const std::string& name,
                                   const PanelStyle& panel, const PanelStyle& node) {
  const Engine::Vector2 size = node.Vec2("size", {580, 170});
  // The fallback of 85 is half the fallback height of 170, which turns both ends into half
  // circles.
  const float radius = node.Number("cornerRadius", 85);
  auto& root = PlacedRect(world, name, group, node);
  auto& button = AddScaleButton(root.Owner(), node.Number("pressedScale", 0.93f, 0.5f, 1.0f));
  // LoopingPulse writes the local scale of its own object, so it sits on a child and leaves the
  // scale of the button's object to the press transition. Shadow, body and label all hang below
  // this child and pulse together.
  auto& pulse = FilledRect(world, "Pulse", &root.GetTransform());
  auto& loop = pulse.Owner().AddComponent<LoopingPulse>();
  // With the fallback of exactly 1, LoopingPulse starts no tween at all, so a button pulses only
  // when its node asks for another scale.
  loop.scale = node["pulse"].Number("scale", 1.0f, 0.5f, 2.0f);
  loop.duration = node["pulse"].Number("duration", 0.6f, 0.05f, 5.0f);
  AddDropShadow(world, &pulse.GetTransform(), size, {0, 0}, panel.Vec2("buttonShadowOffset", {0, -16}),
                node.Colour("shadowColor", Engine::Color(0, 0, 0, 0.3f)), radius);
  auto& body = FilledRect(world, "Body", &pulse.GetTransform());
  // The body is a raycast target because the object with the button has no image of its own; the
  // shadow stays out of hit testing.
  AddShape(body.Owner(), node.Colour("color", Engine::Color(0.3f, 0.76f, 0.29f, 1)), radius, true);
  auto& text = FilledRect(world, "Label", &body.GetTransform());
  Engine::UI::Label& label = AddLabel(text.Owner(), panel["buttonLabel"]);
  // Without an authored text the object name doubles as the caption, for example "Retry".
  label.text = node.Text("labelText", name);
  label.wrap = false;
  return button;
}

}  // namespace

// Builds the tree from back to front (background, content, coin target, foreground), then adds the
// controller and the view and hands them pointers into that tree. Everything the view refers to
// must exist before that wiring, and hiding comes last. Both result groups are built every time on
// the same card, so one panel can serve either outcome.
Engine::SceneObject& BuildGameOverPanel(Engine::World& world, Engine::Transform* parent) {
  const PanelStyle panel("gameOverPanel");
  const PanelStyle success = panel["success"];
  const PanelStyle failed = panel["failed"];

  auto& root = world.CreateObject(GameOverPanelController::CLASS_NAME, parent);
  root.AddComponent<Engine::UI::Canvas>().sortOrder = panel.Integer("sortOrder", 30);

  // Dim background, then the scaling content, then the input shield on top.
  auto& background = FilledRect(world, "Background", &root.GetTransform());
  background.Owner().AddComponent<Engine::UI::Blocker>().color = panel.Colour("background", Engine::Color(0, 0, 0, 0.6f));
  auto& content = FilledRect(world, "Content", &root.GetTransform());

  const PanelStyle cardStyle = panel["card"];
  const float cardRadius = cardStyle.Number("cornerRadius", 64);
  // The shadow is a sibling of the card, so it takes its size, position and radius from the card's
  // own node to stay aligned with it. It is added first so that the card covers all but the offset
  // edge.
  AddDropShadow(world, &content.GetTransform(), cardStyle.Vec2("size", {900, 980}),
                cardStyle.OptionalVec2("position", {0, 0}), panel["cardShadow"].Vec2("offset", {0, -22}),
                panel["cardShadow"].Colour("color", Engine::Color(0, 0, 0, 0.3f)), cardRadius);
  auto& card = PlacedRect(world, "GameOverPanel", &content.GetTransform(), cardStyle);
  // The card is a raycast target, so a press between its buttons lands on the card and not on the
  // background behind it.
  AddShape(card.Owner(), cardStyle.Colour("color", Engine::Color(1, 0.96f, 0.89f, 1)), cardRadius, true);

  // Success: ribbon, glowing coin, amount, collect button and the coins that fly.
  auto& successGroup = FilledRect(world, "Success", &card.GetTransform());
  BuildRibbon(world, &successGroup.GetTransform(), panel, success.Colour("ribbonColor", Engine::Color(1, 0.7f, 0.12f, 1)),
              success.Text("titleText", "LEVEL COMPLETE!"));
  // Added before the coin so that the glow lies behind it.
  auto& glow = PlacedRect(world, "Glow", &successGroup.GetTransform(), success["glow"]);
  AddCircle(glow.Owner(), success["glow"].Colour("color", Engine::Color(1, 0.84f, 0.3f, 0.35f)));
  auto& glowPulse = glow.Owner().AddComponent<LoopingPulse>();
  glowPulse.scale = success["glowPulse"].Number("scale", 1.1f, 0.5f, 2.0f);
  // This is the time of one way only: with 0.9 the glow grows to its full scale in 0.9 seconds and
  // is back after 1.8.
  glowPulse.duration = success["glowPulse"].Number("duration", 0.9f, 0.05f, 5.0f);
  // Kept in a variable because the flying coins below have to start at the same point as the big
  // coin.
  const Engine::Vector2 coinPosition = success["coin"].Vec2("position", {0, 150});
  BuildCoin(world, "RewardCoin", &successGroup.GetTransform(), success["coin"].Number("size", 250), coinPosition);
  auto& caption = PlacedRect(world, "Caption", &successGroup.GetTransform(), success["caption"]);
  AddLabel(caption.Owner(), success["caption"]).wrap = false;
  auto& reward = PlacedRect(world, "Reward", &successGroup.GetTransform(), success["reward"]);
  Engine::UI::Label& rewardLabel = AddLabel(reward.Owner(), success["reward"]);
  rewardLabel.wrap = false;
  Engine::UI::Button& collect = BuildBigButton(world, &successGroup.GetTransform(), "Collect", panel, success["button"]);
  // Save replay: under the card, with its progress line; it keeps to itself (see SaveReplayButton).
  const PanelStyle save = success["saveReplay"];
  // The group fills the success group and holds the button, the status line and the component that
  // drives them, so the whole feature appears and disappears with the success side.
  auto& saveGroup = FilledRect(world, "SaveReplayGroup", &successGroup.GetTransform());
  auto& saveReplay = saveGroup.Owner().AddComponent<Game::Replay::SaveReplayButton>();
  saveReplay.button = &BuildBigButton(world, &saveGroup.GetTransform(), "SaveReplay", panel, save["button"]);
  auto& saveStatus = PlacedRect(world, "SaveReplayStatus", &saveGroup.GetTransform(), save["status"]);
  saveReplay.status = &AddLabel(saveStatus.Owner(), save["status"]);
  // The component's own default texts serve as fallbacks, so a missing entry leaves the text as it
  // was.
  saveReplay.savingText = save.Text("savingText", saveReplay.savingText);
  saveReplay.savedText = save.Text("savedText", saveReplay.savedText);
  saveReplay.failedText = save.Text("failedText", saveReplay.failedText);

  // A rect of zero size is enough, since it only marks a point. The coins are built at its centre,
  // which puts them on the middle of the reward coin.
  auto& flight = CentredRect(world, "MovingCoins", &successGroup.GetTransform(), {0, 0}, coinPosition);
  auto& coins = flight.Owner().AddComponent<MovingCoinsElement>();
  const int coinCount = success.Integer("coinCount", 10);
  const float coinSize = success.Number("flyingCoinSize", 110);
  // At least two coins are built whatever the data says: 10 gives Coin0 to Coin9, while 1, 0 or a
  // negative count gives Coin0 and Coin1.
  for (int i = 0; i < std::max(coinCount, 2); ++i) {
    Engine::SceneObject& coin = BuildCoin(world, "Coin" + std::to_string(i), &flight.GetTransform(), coinSize);
    coin.SetActive(false);  // shown by the flight
    coins._coinList.emplace_back(&coin);
  }
  // The flight has its own top-level node, apart from the success node that sets the number and
  // size of the coins.
  const PanelStyle flightStyle("coinFlight");
  // The flag and the delay are stored separately, so an authored delay is passed on even while the
  // flag is off.
  coins._useExpandDelay = flightStyle.Flag("useExpandDelay", false);
  coins._expandDelay = flightStyle.Number("expandDelay", 0.2f, 0.0f, 5.0f);
  coins._expandDuration = flightStyle.Number("expandDuration", 0.6f, 0.0f, 5.0f);
  coins._expandEase = flightStyle.EaseOf("expandEase", Engine::Ease::InQuart);
  coins._expandRadius = flightStyle.Number("expandRadius", 0.2f, 0.0f, 1.0f);
  coins._useShrinkDelay = flightStyle.Flag("useShrinkDelay", false);
  coins._shrinkDelay = flightStyle.Number("shrinkDelay", 0.2f, 0.0f, 5.0f);
  coins._shrinkDuration = flightStyle.Number("shrinkDuration", 1.25f, 0.0f, 5.0f);
  coins._shrinkEase = flightStyle.EaseOf("shrinkEase", Engine::Ease::InQuart);

  // Failure: ribbon, message and a retry button.
  auto& failedGroup = FilledRect(world, "Failed", &card.GetTransform());
  // Uses the same ribbon and title nodes as the success side; only the colour and the text differ.
  BuildRibbon(world, &failedGroup.GetTransform(), panel, failed.Colour("ribbonColor", Engine::Color(0.94f, 0.42f, 0.27f, 1)),
              failed.Text("titleText", "LEVEL FAILED"));
  auto& message = PlacedRect(world, "Message", &failedGroup.GetTransform(), failed["message"]);
  AddLabel(message.Owner(), failed["message"]);
  Engine::UI::Button& retry = BuildBigButton(world, &failedGroup.GetTransform(), "Retry", panel, failed["button"]);

  // The coins' landing point does not scale with the content.
  auto& target = PlacedRect(world, "CoinTarget", &root.GetTransform(), flightStyle["target"]);
  // Assigned this late because the target is created after the content, outside the part that
  // scales.
  coins.Target = &target.Owner();

  auto& foreground = FilledRect(world, "Foreground", &root.GetTransform());
  // Created after the other children of the root so that it covers them; unlike the background, it
  // keeps the blocker's default colour.
  foreground.Owner().AddComponent<Engine::UI::Blocker>();

  auto& controller = root.AddComponent<GameOverPanelController>();
  controller.currency = MoneyItem();
  controller.playerInventory = Engine::Resources::Load<Vesk::InventoryModule::Models::InventoryObject>(PLAYER_INVENTORY_RESOURCE);
  auto& view = root.AddComponent<GameOverPanelView>();
  // Controller and view hold plain pointers to each other. Both are components of the root, so
  // neither may be removed or moved elsewhere without updating the other.
  controller.view = &view;
  view.controller = &controller;
  view.contentRoot = &content.Owner();
  view.backgroundBlocker = &background.Owner();
  view.foregroundBlocker = &foreground.Owner();
  // The lower limit is 0.01 and not 0, so the range leaves out an opening or closing of no length.
  view.duration = panel.Number("duration", 0.35f, 0.01f, 5.0f);
  view.openingEase = panel.EaseOf("openingEase", Engine::Ease::OutBack);
  view.closingEase = panel.EaseOf("closingEase", Engine::Ease::InCubic);
  view._successParent = &successGroup.Owner();
  view._failedParent = &failedGroup.Owner();
  view._successButton = &collect;
  view._failedButton = &retry;
  view._rewardAmountText = &rewardLabel;
  view._movingCoins = &coins;

  // Hidden until the panel opens.
  content.Owner().SetActive(false);
  // Only the three layers are switched off. The root keeps its canvas, controller and view active,
  // so the panel can still be told to open.
  background.Owner().SetActive(false);
  foreground.Owner().SetActive(false);
  return root;
}

}  // namespace Content::Panels
