// The number display for a label placed in the world: the engine draws all text through the UI
// layer, so this is a label of a canvas that the caller keeps over a point of the scene.
#pragma once

#include "game/ui/hud/TextNumberDisplay.h"

namespace Implementation {

class WorldTextNumberDisplay final : public TextNumberDisplay {
 public:
  using TextNumberDisplay::TextNumberDisplay;
};

}  // namespace Implementation
