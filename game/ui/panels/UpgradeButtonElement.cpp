/*
 * Shows one upgrade with its price and sells it. Price and owned money are read afresh at each
 * refresh, so no copy here can go stale. A click removes the money, buys the upgrade, raises
 * MoneySpent and pops the icon, in that order. The purchase itself does not refresh the button's
 * price or enabled state: that is left to whoever listens to MoneySpent.
 */
#include "game/ui/panels/UpgradeButtonElement.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"
#include "game/economy/UpgradeController.h"

namespace Game::Scripts::UI::Views::Elements {

using Controllers::UpgradeController;

const char* UpgradeButtonElement::NameOf(Enums::UpgradeType type) {
  switch (type) {
    case Enums::UpgradeType::Height: return "Height";
    case Enums::UpgradeType::Helmet: return "Helmet";
    case Enums::UpgradeType::Earning: return "Earning";
  }
  // A value matched by none of the cases gives an empty caption.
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
}

void UpgradeButtonElement::Initialize() {
  if (Engine::UI::Image* image = icon.Get())
    if (UpgradeController* upgrades = UpgradeController::Instance())
      image->sprite = upgrades->UpgradeIconDictionary.at(upgradeType);
  if (Engine::UI::Image* body = buttonBody.Get()) body->color = buttonColor;
  SetName();
  UpdateCost();
  UpdateInteractableStatus(false);
}

void UpgradeButtonElement::SetName() {
  if (Engine::UI::Label* label = nameText.Get()) label->text = NameOf(upgradeType);
}

void UpgradeButtonElement::UpdateCost() {
  if (Engine::UI::Label* label = costText.Get()) label->text = std::to_string(CurrentPrice()) + "$";
}

void UpgradeButtonElement::UpdateInteractableStatus(bool) {
  // An exact match is enough: at a price of 30, owning 30 enables the button, while 29 disables
  // it, shows the shade and switches the price to unaffordableCostColor.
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
  // Paid before the upgrade, because buying a level can change the cost: the amount removed must
  // be the price that held at the click.
  playerInventory->Inventory().Remove(money, upgrades->GetUpgradeTypeCost(upgradeType));
  upgrades->Upgrade(upgradeType);
  // Raised after both changes, so listeners read the reduced money and the new price.
  MoneySpent.Raise();
  PopIcon();
}

int UpgradeButtonElement::OwnedMoney() const {
  // With no inventory or money item the player counts as owning 0, so a price above 0 is out of
  // reach.
  if (!playerInventory || !money) return 0;
  return playerInventory->Inventory().GetOwned(money);
}

int UpgradeButtonElement::CurrentPrice() const {
  const UpgradeController* upgrades = UpgradeController::Instance();
  // The price is 0 while there is no upgrade controller, and the label then reads "0$".
  return upgrades ? upgrades->GetUpgradeTypeCost(upgradeType) : 0;
}

void UpgradeButtonElement::PopIcon() {
  Engine::UI::Image* image = icon.Get();
  if (!image || purchasePopScale == 1.0f || purchasePopDuration <= 0) return;
  Engine::Transform& t = image->GetTransform();
  // A pop still running is brought to its end before the scale is read. Otherwise, with a pop
  // scale of 1.2 and a resting scale of 1, a second click at the start of the pop would take 1.2
  // as the rest and enlarge the icon to 1.44.
  Engine::Tween::KillAll(&t, true);
  const Engine::Vector3 rest = t.LocalScale();
  t.SetLocalScale(rest * purchasePopScale);
  Engine::Handle<Engine::UI::Image> target(image);
  // Runs from the enlarged scale back to rest. OutBack overshoots its target, so an enlarged icon
  // dips slightly below its resting size before it settles.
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
