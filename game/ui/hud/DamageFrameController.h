// The red frame round the screen that flashes at every hit the close-up films: an impulse sends
// it up to full opacity, after which it falls back to clear. Runs in game time, so the flash
// slows down with slow motion.
#pragma once

#include "engine/core/Handle.h"
#include "engine/ui/Image.h"
#include "modules/ui/UiControllerBase.h"

namespace UI::Controllers {

class DamageFrameController final : public Vesk::UIModule::Controllers::UiController<> {
 public:
  static constexpr const char* CLASS_NAME = "DamageFrameController";

  // Authored.
  Engine::Handle<Engine::UI::Image> frame;
  float increment = 4.0f;  // alpha per second while rising
  float decrement = 1.5f;  // alpha per second while falling

  void Initialize() override;
  void Open() override;
  void Close() override;
  void Impulse() { _a = 1.0f; }
  // Clear at once, and no longer heading anywhere.
  void Clear();

  float TargetAlpha() const { return _a; }
  float Alpha() const;

 protected:
  void OnFrame() override;

 private:
  void SetAlpha(float alpha);
  float _a = 0.0f;
};

}  // namespace UI::Controllers
