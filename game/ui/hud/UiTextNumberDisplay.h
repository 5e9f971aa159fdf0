// The number display for a label of the screen UI (the HUD's money counter).
#pragma once

#include "game/ui/hud/TextNumberDisplay.h"

namespace Implementation {

class UiTextNumberDisplay final : public TextNumberDisplay {
 public:
  using TextNumberDisplay::TextNumberDisplay;
};

}  // namespace Implementation
