/*
 * Keeps a list of upgrade buttons in step with one another. InitializeButtons refreshes each
 * button and subscribes to its MoneySpent, which leads back to OnMoneySpent; that updates the
 * whole list, since money spent on one upgrade can put another out of reach. The subscriptions
 * last until Close or destruction.
 */
#include "game/ui/panels/UpgradeUiController.h"

#include <algorithm>

namespace UI::Controllers {

using Game::Scripts::UI::Views::Elements::UpgradeButtonElement;

void UpgradeUiController::Initialize() {
  UiController::Initialize();
  InitializeButtons();
}

void UpgradeUiController::Open() {
  UiController::Open();
  InitializeButtons();
}

void UpgradeUiController::Close() {
  UiController::Close();
  UnsubscribeButtons();
}

bool UpgradeUiController::IsOpen() const {
  const auto* v = View();
  // A controller without a view counts as closed.
  return v && v->Opened();
}

void UpgradeUiController::OnMoneySpent() {
  for (const auto& handle : buttonElements) {
    UpgradeButtonElement* button = handle.Get();
    if (!button) continue;
    button->UpdateCost();
    button->UpdateInteractableStatus(false);
  }
}

void UpgradeUiController::InitializeButtons() {
  Engine::Handle<UpgradeUiController> self(this);
  for (const auto& handle : buttonElements) {
    UpgradeButtonElement* button = handle.Get();
    if (!button) continue;
    button->Initialize();
    // Called at mount, again by the HUD and at every opening: one subscription per button.
    const bool subscribed = std::any_of(_subscriptions.begin(), _subscriptions.end(),
                                        [&](const Subscription& s) { return s.button.Get() == button; });
    if (subscribed) continue;
    _subscriptions.push_back({handle, Engine::ScopedSubscription::On(handle, &UpgradeButtonElement::MoneySpent, [self] {
                                if (UpgradeUiController* live = self.Get()) live->OnMoneySpent();
                              })});
  }
}

void UpgradeUiController::UnsubscribeButtons() {
  // Destroying the entries ends their subscriptions, and the empty list lets the next Open
  // subscribe to the buttons again.
  _subscriptions.clear();
}

void UpgradeUiController::OnDestroy() { UnsubscribeButtons(); }

}  // namespace UI::Controllers
