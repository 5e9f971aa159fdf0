// The icon display for an image of the screen UI (the coin next to the money count).
#pragma once

#include "engine/core/Handle.h"
#include "engine/ui/Image.h"
#include "game/ui/hud/IIconDisplay.h"

namespace Implementation::IconDisplay {

class ImageIconDisplay final : public Abstraction::Displays::IIconDisplay {
 public:
  ImageIconDisplay() = default;
  explicit ImageIconDisplay(Engine::Handle<Engine::UI::Image> target) : image(std::move(target)) {}

  void SetIcon(const std::string& sprite) override {
    if (Engine::UI::Image* i = image.Get()) i->sprite = sprite;
  }

  Engine::Handle<Engine::UI::Image> image;  // authored
};

}  // namespace Implementation::IconDisplay
