// An image with the inverted mask test: under a Mask it draws everywhere except inside the mask's
// shape (stencil "not equal"), so a full-screen overlay built with it gets a hole where the mask
// is. Outside any mask it draws as a plain image. Pointer hits follow the same rule.
#pragma once

#include "engine/ui/Image.h"

namespace Engine::UI {

class CutoutMaskImage final : public Image {
 public:
  bool IsCutout() const override { return true; }
};

}  // namespace Engine::UI
