// The game-over panel's widgets: the success group with the earned money and the collect button
// (which plays the coin flight), and the failure group with its own button. Every close unmounts
// the panel once the closing animation ends.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/ui/panels/MovingCoinsElement.h"
#include "modules/ui/PanelView.h"

namespace Game::Scripts::UI::Controllers {
class GameOverPanelController;
}

namespace Game::Scripts::UI::Views::Panels {

class GameOverPanelView final : public PanelView<Controllers::GameOverPanelController> {
 public:
  // The panel has begun to open, with the level's outcome.
  static inline Engine::StaticEvent<bool> Opening{};

  // Authored. The two buttons' clicks are bound when the view is created.
  Engine::Handle<Engine::SceneObject> _successParent;
  Engine::Handle<Engine::SceneObject> _failedParent;
  Engine::Handle<Engine::UI::Button> _successButton;
  Engine::Handle<Engine::UI::Button> _failedButton;
  Engine::Handle<Engine::UI::Label> _rewardAmountText;
  Engine::Handle<MovingCoinsElement> _movingCoins;

  // As the panel opens: the coin flight, the group for the outcome, the collect button enabled
  // and the earned money as plain decimal text.
  void Bind() override;
  void Unbind() override {}
  // The animated close; the model's OnClose at once, not when the animation ends; the panel
  // unmounts itself when it does. A panel neither open nor opening, or already closing, ignores it.
  void Close() override;

  // Disables the collect button and plays the coin flight: the money is added when the first
  // coin arrives, and the panel closes 1 s of game time after the last.
  void OnSuccessButtonClicked();
  // Closes at once; nothing is added.
  void OnFailedButtonClicked();

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  Engine::ScopedSubscription _successClick, _failedClick;
  bool _closing = false;
  bool _liftedMoney = false;  // the money counter is lifted over the dimming for the coin flight
};

}  // namespace Game::Scripts::UI::Views::Panels
