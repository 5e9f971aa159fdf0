// The settings popup, mounted by the settings button for each use. It opens once in its life;
// `Closed` is set by whoever mounted it and runs when the closing animation has ended.
#pragma once

#include <functional>

#include "game/ui/panels/SettingsPopupView.h"
#include "modules/ui/UiController.h"

namespace Game::Scripts::UI::Controllers {

class SettingsPopupController final : public Vesk::UIModule::Controllers::UiController<Views::Popups::SettingsPopupView> {
 public:
  static constexpr const char* CLASS_NAME = "SettingsPopupController";

  std::function<void()> Closed;

  // Opens the view the first time only.
  void Open() override;

  bool IsActive() const { return _active; }

 private:
  bool _active = false;
};

}  // namespace Game::Scripts::UI::Controllers
