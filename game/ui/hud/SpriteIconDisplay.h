// The icon display for a picture placed in the world. The engine draws pictures through the UI
// layer, so the "sprite renderer" is an image of a canvas kept over a point of the scene.
#pragma once

#include "engine/core/Handle.h"
#include "engine/ui/Image.h"
#include "game/ui/hud/IIconDisplay.h"

namespace Implementation::IconDisplay {

class SpriteIconDisplay final : public Abstraction::Displays::IIconDisplay {
 public:
  SpriteIconDisplay() = default;
  explicit SpriteIconDisplay(Engine::Handle<Engine::UI::Image> target) : spriteRenderer(std::move(target)) {}

  void SetIcon(const std::string& sprite) override {
    if (Engine::UI::Image* i = spriteRenderer.Get()) i->sprite = sprite;
  }

  Engine::Handle<Engine::UI::Image> spriteRenderer;  // authored
};

}  // namespace Implementation::IconDisplay
