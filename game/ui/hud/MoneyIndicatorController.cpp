#include "game/ui/hud/MoneyIndicatorController.h"

#include "engine/core/SceneObject.h"

namespace UI::Controllers {

void MoneyIndicatorController::Open() {
  Owner().SetActive(true);
  if (iconDisplay && currency) iconDisplay->SetIcon(currency->Thumbnail());
  if (!inventory) return;
  auto& facade = inventory->Inventory();
  if (numberDisplay) numberDisplay->InitializeValue(currency ? facade.GetOwned(currency) : 0);
  // Opening twice must not double the handlers.
  Unsubscribe();
  _subscribed = inventory;
  const auto handler = [this](const Vesk::ItemDatabaseModule::Models::ItemDefinitionPtr& item, int owned, int change) {
    OnInventoryChanged(item, owned, change);
  };
  _addedSubscription = facade.Added.Subscribe(handler);
  _removedSubscription = facade.Removed.Subscribe(handler);
}

void MoneyIndicatorController::Close() {
  Unsubscribe();
  Owner().SetActive(false);
}

void MoneyIndicatorController::OnInventoryChanged(const Vesk::ItemDatabaseModule::Models::ItemDefinitionPtr& item,
                                                  int owned, int) {
  if (!item || !currency || item->Id() != currency->Id()) return;
  if (numberDisplay) numberDisplay->UpdateValue(owned);
}

void MoneyIndicatorController::Unsubscribe() {
  if (!_subscribed) return;
  auto& facade = _subscribed->Inventory();
  facade.Added.Unsubscribe(_addedSubscription);
  facade.Removed.Unsubscribe(_removedSubscription);
  _addedSubscription = Engine::NO_SUBSCRIPTION;
  _removedSubscription = Engine::NO_SUBSCRIPTION;
  _subscribed.reset();
}

}  // namespace UI::Controllers
