/*
 * Keeps one upgrade button in step with the upgrade controller and the player's inventory, and
 * carries out the purchase on a click. Price, level and owned money are read afresh at each update
 * and not cached, so the widgets are only as current as the last Update call. A purchase takes the
 * money, raises the level, tells listeners through MoneySpent and then plays its effects: a pop of
 * the icon and, for Earning, a fading reward text.
 */
#include "game/ui/panels/UpgradeButtonElement.h"

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"
#include "game/economy/UpgradeController.h"
#include "game/frame/DrillLevelBehaviour.h"

namespace Game::Scripts::UI::Views::Elements {

using Controllers::UpgradeController;

namespace {
// Replaces every occurrence of each token, in the order given. The search resumes after the
// inserted value, so a value that contains its own token is not expanded again: "Lv {0}" with "3"
// becomes "Lv 3" and the search goes on from position 4. Tokens must not be empty, or the loop
// would not end.
std::string Fill(std::string text, std::initializer_list<std::pair<const char*, std::string>> values) {
  for (const auto& [token, value] : values)
    for (std::size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + value.size()))
      text.replace(at, std::string_view(token).size(), value);
  return text;
}
}  // namespace

const char* UpgradeButtonElement::NameOf(Enums::UpgradeType type) {
  switch (type) {
    case Enums::UpgradeType::Height: return "Height";
    case Enums::UpgradeType::Helmet: return "Helmet";
    case Enums::UpgradeType::Earning: return "Earning";
  }
  return "";
}

void UpgradeButtonElement::OnCreate() {
  Engine::Handle<UpgradeButtonElement> self(this);
  _clickSubscription = Engine::ScopedSubscription::On(button, &Engine::UI::Button::OnClick, [self] {
    if (UpgradeButtonElement* live = self.Get()) live->OnUpgraded();
  });
}

void UpgradeButtonElement::OnDestroy() {
  _clickSubscription.Reset();
  _reward.Kill();
}

void UpgradeButtonElement::Initialize() {
  if (Engine::UI::Image* image = icon.Get())
    if (UpgradeController* upgrades = UpgradeController::Instance())
      image->sprite = upgrades->UpgradeIconDictionary.at(upgradeType);
  if (Engine::UI::Image* body = buttonBody.Get()) body->color = buttonColor;
  SetName();
  UpdateCost();
  UpdateLevel();
  UpdateInteractableStatus(false);
  // A reward text still fading is left to finish, as its own completion hides it.
  if (Engine::UI::Label* reward = rewardText.Get(); reward && !_reward.IsActive()) reward->Owner().SetActive(false);
}

void UpgradeButtonElement::SetName() {
  if (Engine::UI::Label* label = nameText.Get()) label->text = NameOf(upgradeType);
}

void UpgradeButtonElement::UpdateCost() {
  if (Engine::UI::Label* label = costText.Get()) label->text = std::to_string(CurrentPrice()) + "$";
}

void UpgradeButtonElement::UpdateLevel() {
  Engine::UI::Label* label = levelText.Get();
  const UpgradeController* upgrades = UpgradeController::Instance();
  if (!label || !upgrades) return;
  // Counts levels bought, so a fresh upgrade with 0 bought reads "Lv 1" in the default format.
  std::int64_t bought = 0;
  switch (upgradeType) {
    case Enums::UpgradeType::Height: bought = upgrades->HeightLevel(); break;
    case Enums::UpgradeType::Helmet: bought = upgrades->HelmetLevel(); break;
    case Enums::UpgradeType::Earning: bought = upgrades->Earning(); break;
  }
  label->text = Fill(levelFormat, {{"{0}", std::to_string(bought + 1)}});
}

void UpgradeButtonElement::UpdateInteractableStatus(bool) {
  // Owning exactly the price is enough: 30 owned against a price of 30 enables the button, 29
  // disables it and shows the shade.
  const bool affordable = OwnedMoney() >= CurrentPrice();
  if (Engine::UI::Button* b = button.Get()) b->interactable = affordable;
  if (Engine::SceneObject* shade = unaffordableShade.Get()) shade->SetActive(!affordable);
  if (Engine::UI::Label* label = costText.Get()) label->color = affordable ? costColor : unaffordableCostColor;
}

void UpgradeButtonElement::UpdateButtonStatus() {
  UpdateCost();
  UpdateInteractableStatus(false);
}

void UpgradeButtonElement::OnUpgraded() {
  UpgradeController* upgrades = UpgradeController::Instance();
  if (!upgrades || !playerInventory || !money) {
    Engine::Log::Error("UpgradeButtonElement: no upgrade controller, inventory or money item; nothing bought", &Owner());
    return;
  }
  // The price is asked for before Upgrade runs, since raising the level may change what the
  // controller answers.
  playerInventory->Inventory().Remove(money, upgrades->GetUpgradeTypeCost(upgradeType));
  upgrades->Upgrade(upgradeType);
  // Raised once both money and level have changed, so listeners that refresh their buttons read
  // the new values.
  MoneySpent.Raise();
  PopIcon();
  UpdateLevel();
  if (upgradeType == Enums::UpgradeType::Earning) ShowReward();
}

void UpgradeButtonElement::ShowReward() {
  Engine::UI::Label* label = rewardText.Get();
  const UpgradeController* upgrades = UpgradeController::Instance();
  if (!label || !upgrades || rewardSeconds <= 0) return;
  // A roll and a break pay the same; the text names both, as a player asks about both.
  const std::string reward = std::to_string(Behaviours::DrillLevelBehaviour::RewardFor(upgrades->Earning()));
  label->text = Fill(rewardFormat, {{"{roll}", reward}, {"{break}", reward}});
  // Must come before the colour is read below: a text caught at 40% alpha would otherwise pass
  // that on as its full colour, and each interrupted fade would leave it fainter.
  _reward.Kill(true);  // a running one puts its colour back first
  label->Owner().SetActive(true);
  const Engine::Color colour = label->color;
  Engine::Handle<Engine::UI::Label> target(label);
  auto shown = std::make_shared<float>(0.0f);
  // Runs p from 0 to 1 over rewardSeconds. The alpha factor (1 - p) / 0.25 is clamped to 1 until p
  // reaches 0.75, then falls: at p = 0.9 it is 0.4. With 1.6 s the text stands for 1.2 s and fades
  // in the last 0.4 s. The progress is shared by getter and setter, and so outlives this call.
  _reward = Engine::Tween::To<float>([shown] { return *shown; },
                                     [shown, target, colour](float p) {
                                       *shown = p;
                                       // Fully there for most of its time, then gone quickly.
                                       if (target)
                                         target->color = Engine::Color(colour.r, colour.g, colour.b,
                                                                       colour.a * std::clamp((1.0f - p) / 0.25f, 0.0f, 1.0f));
                                     },
                                     1.0f, rewardSeconds)
                .SetEase(Engine::Ease::Linear)
                .SetTarget(label, label->Guard())
                .OnComplete([target, colour] {
                  if (!target) return;
                  target->Owner().SetActive(false);
                  // The fade ends at alpha 0, so the full colour is restored for the next showing
                  // to start from.
                  target->color = colour;
                });
}

int UpgradeButtonElement::OwnedMoney() const {
  if (!playerInventory || !money) return 0;
  return playerInventory->Inventory().GetOwned(money);
}

// Without an upgrade controller the price counts as 0.
int UpgradeButtonElement::CurrentPrice() const {
  const UpgradeController* upgrades = UpgradeController::Instance();
  return upgrades ? upgrades->GetUpgradeTypeCost(upgradeType) : 0;
}

void UpgradeButtonElement::PopIcon() {
  Engine::UI::Image* image = icon.Get();
  if (!image || purchasePopScale == 1.0f || purchasePopDuration <= 0) return;
  Engine::Transform& t = image->GetTransform();
  // Completes a pop still running, so that the scale read next is the resting one. Otherwise quick
  // purchases would add up: an icon caught at 1.1 on its way back to 1 would settle at 1.1.
  Engine::Tween::KillAll(&t, true);
  const Engine::Vector3 rest = t.LocalScale();
  // The icon jumps to the larger scale at once, and the tween only brings it back, with OutBack
  // dipping slightly past the resting scale before it settles.
  t.SetLocalScale(rest * purchasePopScale);
  Engine::Handle<Engine::UI::Image> target(image);
  Engine::Tween::To<Engine::Vector3>(
      [target] { return target ? target->GetTransform().LocalScale() : Engine::Vector3(1); },
      [target](Engine::Vector3 s) {
        if (target) target->GetTransform().SetLocalScale(s);
      },
      rest, purchasePopDuration)
      .SetEase(Engine::Ease::OutBack)
      .SetTarget(&t, image->Guard());
}

}  // namespace Game::Scripts::UI::Views::Elements
