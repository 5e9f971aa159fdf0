// The tutorials a level can show at its start.
#pragma once

namespace Game::Scripts::Enums {

enum class TutorialType { None = 0, Tap = 1, Drag = 2, Hold = 3, Hint = 4 };

}  // namespace Game::Scripts::Enums
