// The game-over panel: shows the money earned; collecting closes it.
// FIXME: the smallest honest panel until the panel screen exists: Collect() pays and closes.
#pragma once

#include <functional>

#include "modules/ui/UISystem.h"
#include "modules/ui/UiControllerBase.h"

namespace Game::Scripts::UI::Models {
struct GameOverPanelModel {
  int EarnedMoney = 0;
  bool IsSuccess = false;
  std::function<void()> OnClose;
};
}  // namespace Game::Scripts::UI::Models

namespace Game::Scripts::UI::Controllers {

class GameOverPanelController final : public Vesk::UIModule::Controllers::UiController<> {
 public:
  static constexpr const char* CLASS_NAME = "GameOverPanelController";
  Models::GameOverPanelModel& Model() { return _model; }
  void Initialize() override {}
  void Open() override { _isOpen = true; }
  void Close() override {
    if (!_isOpen) return;
    _isOpen = false;
    if (_model.OnClose) _model.OnClose();
    Vesk::UIModule::UISystem::Unmount(*this);
  }
  bool IsOpen() const { return _isOpen; }

 private:
  Models::GameOverPanelModel _model;
  bool _isOpen = false;
};

}  // namespace Game::Scripts::UI::Controllers
