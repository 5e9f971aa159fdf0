// The HUD's money counter: the coin icon and the owned money, counted up or down as it changes.
#pragma once

#include <memory>
#include <optional>

#include "engine/core/Event.h"
#include "game/ui/hud/IIconDisplay.h"
#include "game/ui/hud/INumberDisplay.h"
#include "modules/inventory/InventoryObject.h"
#include "modules/inventory/RepresentableItem.h"
#include "modules/ui/UiControllerBase.h"

namespace UI::Controllers {

class MoneyIndicatorController final : public Vesk::UIModule::Controllers::UiController<> {
 public:
  static constexpr const char* CLASS_NAME = "MoneyIndicatorController";

  // Authored.
  std::shared_ptr<Vesk::InventoryModule::Models::InventoryObject> inventory;
  std::shared_ptr<const Vesk::ItemDatabaseModule::Models::RepresentableItem> currency;
  std::unique_ptr<Abstraction::Displays::INumberDisplay> numberDisplay;
  std::unique_ptr<Abstraction::Displays::IIconDisplay> iconDisplay;
  // The sort order the counter takes while coins fly into it: above a panel's dimming.
  int landingSortOrder = 31;

  void Initialize() override {}
  // Shows the icon and the money owned now, then follows every change of the money.
  void Open() override;
  void Close() override;
  // Lifts the counter over the screens above it while money lands in it, and puts it back.
  void SetLanding(bool landing);
  bool IsLanding() const { return _restingSortOrder.has_value(); }

 protected:
  void OnDestroy() override { Unsubscribe(); }

 private:
  void OnInventoryChanged(const Vesk::ItemDatabaseModule::Models::ItemDefinitionPtr& item, int owned, int change);
  void Unsubscribe();

  // The inventory object subscribed to (kept so its facade outlives the subscriptions: declared
  // first, it is released after them).
  std::shared_ptr<Vesk::InventoryModule::Models::InventoryObject> _subscribed;
  Engine::ScopedSubscription _addedSubscription;
  Engine::ScopedSubscription _removedSubscription;
  std::optional<int> _restingSortOrder;
};

}  // namespace UI::Controllers
