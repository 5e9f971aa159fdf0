// The upgrade panel shown on the platform before the launch: one button per upgrade type. A
// purchase through any button refreshes the prices and enabled states of all of them; money
// gained elsewhere does not (the panel refreshes when it is initialised or opened).
#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "game/ui/panels/UpgradeButtonElement.h"
#include "game/ui/panels/UpgradeUiModel.h"
#include "game/ui/panels/UpgradeUiView.h"
#include "modules/ui/UiController.h"

namespace UI::Controllers {

class UpgradeUiController final
    : public Vesk::UIModule::Controllers::UiController<::UI::Views::UpgradeUiView, ::UI::Models::UpgradeUiModel> {
 public:
  static constexpr const char* CLASS_NAME = "UpgradeUiController";

  // Authored, in the order they are refreshed.
  std::vector<Engine::Handle<Game::Scripts::UI::Views::Elements::UpgradeButtonElement>> buttonElements;

  // Each forwards to the view first. Initialize and Open then initialise every button and listen
  // to its purchases (once per button, however often they are called); Close stops listening.
  void Initialize() override;
  void Open() override;
  void Close() override;
  // After a purchase: every button shows its new price and whether it is affordable.
  void OnMoneySpent();

  bool IsOpen() const;

 protected:
  void OnDestroy() override;

 private:
  void InitializeButtons();
  void UnsubscribeButtons();

  struct Subscription {
    Engine::Handle<Game::Scripts::UI::Views::Elements::UpgradeButtonElement> button;
    Engine::ScopedSubscription subscription;
  };
  std::vector<Subscription> _subscriptions;
};

}  // namespace UI::Controllers
