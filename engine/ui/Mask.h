// Clips everything below it to its shape: the graphic on the same object when there is one
// (drawn as the mask, shown unless showMaskGraphic is off), otherwise its rect. Pointer hits
// outside the mask miss what it clips. Masks nest (the clip is their intersection).
#pragma once

#include "engine/core/Component.h"

namespace Engine::UI {

class Mask final : public Component {
 public:
  bool showMaskGraphic = true;
};

}  // namespace Engine::UI
