/*
 * Feeds the owned amount of one currency into a number display. Open sets the starting value and
 * subscribes one handler to the inventory's Added and Removed events, which passes on new totals
 * until Close or destruction. SetLanding works apart from this, on the canvas sort order alone.
 */
#include "game/ui/hud/MoneyIndicatorController.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace UI::Controllers {

void MoneyIndicatorController::SetLanding(bool landing) {
  auto* canvas = Owner().GetComponent<Engine::UI::Canvas>();
  // A repeated call must stop here: with a resting order of 5 and a landing order of 31, a second
  // true would save 31 as the resting order and lose the 5.
  if (!canvas || landing == IsLanding()) return;
  if (landing) {
    _restingSortOrder = canvas->sortOrder;
    canvas->sortOrder = landingSortOrder;
  } else {
    canvas->sortOrder = *_restingSortOrder;
    _restingSortOrder.reset();
  }
}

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
  _addedSubscription = Engine::ScopedSubscription::To(facade.Added, handler);
  _removedSubscription = Engine::ScopedSubscription::To(facade.Removed, handler);
}

void MoneyIndicatorController::Close() {
  Unsubscribe();
  Owner().SetActive(false);
}

void MoneyIndicatorController::OnInventoryChanged(const Vesk::ItemDatabaseModule::Models::ItemDefinitionPtr& item,
                                                  int owned, int) {
  // Compared by id, so a different definition object for the same currency still counts.
  if (!item || !currency || item->Id() != currency->Id()) return;
  if (numberDisplay) numberDisplay->UpdateValue(owned);
}

void MoneyIndicatorController::Unsubscribe() {
  // Both subscriptions go before the inventory reference, since they are attached to its facade's
  // events.
  _addedSubscription.Reset();
  _removedSubscription.Reset();
  _subscribed.reset();
}

}  // namespace UI::Controllers
