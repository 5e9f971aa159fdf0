// The counting number display shared by the screen and world variants: a label that shows an
// integer, set at once or counted towards a new value over half a second.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Handle.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Label.h"
#include "game/ui/hud/INumberDisplay.h"

namespace Implementation {

class TextNumberDisplay : public Abstraction::Displays::INumberDisplay {
 public:
  static constexpr float COUNT_DURATION = 0.5f;

  TextNumberDisplay() = default;
  TextNumberDisplay(Engine::Handle<Engine::UI::Label> label, std::string textFormat)
      : format(std::move(textFormat)), display(std::move(label)) {}
  ~TextNumberDisplay() override;
  TextNumberDisplay(const TextNumberDisplay&) = delete;
  TextNumberDisplay& operator=(const TextNumberDisplay&) = delete;

  void InitializeValue(int value) override;
  // Restarts the count from the value shown now, so a change during a count never jumps.
  void UpdateValue(int value) override;

  int CurrentValue() const { return _currentValue; }
  const Engine::TweenHandle& CountTween() const { return _tween; }

  // The text of `value` under `format`: blank shows plain digits; "N<k>" groups thousands with
  // "," and shows k decimals; "D<k>" pads with zeros to k digits; "K" is the compact form of
  // KiloFormatter (1.234, 15.3K); a text holding "{0}" or "{0:<pattern>}" puts the number (in that
  // pattern) there. Anything else is logged once and shows plain digits.
  static std::string FormatValue(const std::string& format, int value);

  std::string format;                        // authored, may be empty
  Engine::Handle<Engine::UI::Label> display;  // authored

 private:
  void Show(int value);

  Engine::TweenHandle _tween;
  int _currentValue = 0;
  // The count tween stops touching this object once it is gone.
  std::shared_ptr<int> _guard = std::make_shared<int>(0);
};

}  // namespace Implementation
