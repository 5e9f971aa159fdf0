/*
 * Fills the panel from the controller's model, wires its two buttons and runs the way out of it. A
 * failure click goes straight to Close, while a success click plays the coin flight, whose
 * callbacks call back into the controller to pay the money and later to close. Callbacks hold
 * handles instead of pointers, because the panel can be unmounted while a flight, a delay or a
 * closing animation is still pending.
 */
#include "game/ui/panels/GameOverPanelView.h"

#include <string>

#include "game/frame/CoroutineController.h"
#include "game/ui/hud/UiController.h"
#include "game/ui/panels/GameOverPanelController.h"
#include "modules/ui/UISystem.h"

namespace Game::Scripts::UI::Views::Panels {

using Controllers::GameOverPanelController;

namespace {
void SetShown(const Engine::Handle<Engine::SceneObject>& object, bool shown) {
  if (Engine::SceneObject* o = object.Get()) o->SetActive(shown);
}

// The counter the coins fly to is seen undimmed while they land in it.
void SetMoneyLanding(bool landing) {
  if (auto* hud = Scripts::Controllers::UiController::Instance())
    if (auto* money = hud->MoneyIndicator()) money->SetLanding(landing);
}
}  // namespace

void GameOverPanelView::OnCreate() {
  Engine::Handle<GameOverPanelView> self(this);
  _successClick = Engine::ScopedSubscription::On(_successButton, &Engine::UI::Button::OnClick, [self] {
    if (GameOverPanelView* live = self.Get()) live->OnSuccessButtonClicked();
  });
  _failedClick = Engine::ScopedSubscription::On(_failedButton, &Engine::UI::Button::OnClick, [self] {
    if (GameOverPanelView* live = self.Get()) live->OnFailedButtonClicked();
  });
}

void GameOverPanelView::OnDestroy() {
  _successClick.Reset();
  _failedClick.Reset();
  // A view destroyed in mid-flight may not see the flight end, so the counter is put back here.
  if (_liftedMoney) SetMoneyLanding(false);
}

void GameOverPanelView::Bind() {
  GameOverPanelController* panel = Controller();
  // Without a controller the panel shows the failure group and a reward of 0.
  const bool success = panel && panel->Model().IsSuccess;
  if (MovingCoinsElement* coins = _movingCoins.Get()) coins->Initialize();
  SetShown(_successParent, success);
  SetShown(_failedParent, !success);
  if (Engine::UI::Button* collect = _successButton.Get()) collect->interactable = true;
  if (Engine::UI::Label* reward = _rewardAmountText.Get())
    reward->text = std::to_string(panel ? panel->Model().EarnedMoney : 0);
  Opening.Raise(success);
}

void GameOverPanelView::Close() {
  // A second close would report the end of the level twice.
  if (_closing || (!Opened() && !Animating())) return;
  // Set before anything else runs, so a Close made from within OnClose stops at the check above.
  _closing = true;
  PanelView::Close();
  GameOverPanelController* panel = Controller();
  if (panel && panel->Model().OnClose) panel->Model().OnClose();
  Engine::Handle<GameOverPanelController> controller(panel);
  SetDoAfterAnimation([controller] {
    if (GameOverPanelController* live = controller.Get()) Vesk::UIModule::UISystem::Unmount(*live);
  });
}

void GameOverPanelView::OnSuccessButtonClicked() {
  // One collect per opening: a second click would pay again. Bind enables the button anew.
  if (Engine::UI::Button* collect = _successButton.Get()) collect->interactable = false;
  Engine::Handle<GameOverPanelController> controller(Controller());
  auto collected = [controller] {
    if (GameOverPanelController* live = controller.Get()) live->OnMoneyCollected();
  };
  Engine::Handle<GameOverPanelView> self(this);
  auto ended = [controller, self] {
    SetMoneyLanding(false);
    if (GameOverPanelView* view = self.Get()) view->_liftedMoney = false;
    // Captures only the controller, so the delayed close does not depend on this view still being
    // alive.
    Scripts::Controllers::CoroutineController::DoAfterGivenTime(1.0f, [controller] {
      if (GameOverPanelController* live = controller.Get()) live->OnMoneyAnimationEnded();
    });
  };
  if (MovingCoinsElement* coins = _movingCoins.Get()) {
    SetMoneyLanding(true);
    _liftedMoney = true;
    coins->Play(collected, ended);
  } else {
    // With no coin element the money is added at once, and the panel still closes after the same 1
    // s.
    collected();
    ended();
  }
}

void GameOverPanelView::OnFailedButtonClicked() { Close(); }

}  // namespace Game::Scripts::UI::Views::Panels
