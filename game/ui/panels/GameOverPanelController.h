// The game-over panel, mounted by level sequencing at the end of every level: it shows the money
// earned, lets the player collect it with a coin flight on success, and reports its closing
// through the model's OnClose so the game moves on.
#pragma once

#include <memory>

#include "game/ui/panels/GameOverPanelModel.h"
#include "game/ui/panels/GameOverPanelView.h"
#include "modules/inventory/IHasInventory.h"
#include "modules/inventory/ItemDefinition.h"
#include "modules/ui/UiController.h"

namespace Game::Scripts::UI::Controllers {

class GameOverPanelController final
    : public Vesk::UIModule::Controllers::UiController<Views::Panels::GameOverPanelView, Models::GameOverPanelModel> {
 public:
  static constexpr const char* CLASS_NAME = "GameOverPanelController";

  // Authored: the money item, and the player's inventory, which collecting pays into when no
  // player character is in the scene (the character hands out the same one).
  Vesk::ItemDatabaseModule::Models::ItemDefinitionPtr currency;
  std::shared_ptr<Vesk::InventoryModule::IHasInventory> playerInventory;

  // Adds the model's EarnedMoney of the currency to the player character's inventory.
  void OnMoneyCollected();
  // The coin flight is over: closes the panel.
  void OnMoneyAnimationEnded();

  // Opened and not animating (its opening has finished, its closing has not begun).
  bool IsOpen() const;
};

}  // namespace Game::Scripts::UI::Controllers
