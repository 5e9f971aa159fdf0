// The screen edges an element can be docked to.
#pragma once

namespace Game::Scripts::UI::Controllers {

enum class ScreenPositionType { Left = 0, Right = 1, Top = 2, Bottom = 3 };

}  // namespace Game::Scripts::UI::Controllers
