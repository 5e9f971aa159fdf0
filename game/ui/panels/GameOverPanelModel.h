// What the opener of the game-over panel fills in before opening it.
#pragma once

#include <cstdint>
#include <functional>

namespace Game::Scripts::UI::Models {

struct GameOverPanelModel {
  bool IsSuccess = false;
  std::int32_t EarnedMoney = 0;
  // Called when the panel starts closing.
  std::function<void()> OnClose;
};

}  // namespace Game::Scripts::UI::Models
