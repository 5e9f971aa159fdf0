// HUD elements the level and the character talk to.
// FIXME: each keeps the state its callers change, until its screen exists; the screens replace
// these classes one by one (same names, same calls).
#pragma once

#include <string>

#include "modules/ui/UiControllerBase.h"

namespace UI::Controllers {

// The damage frame: a red flash at each filmed hit.
class DamageFrameController final : public Vesk::UIModule::Controllers::UiController<> {
 public:
  static constexpr const char* CLASS_NAME = "DamageFrameController";
  void Initialize() override {}
  void Open() override {}
  void Close() override {}
  void Impulse() { ++_impulses; }
  void Clear() { _cleared = true; }
  int Impulses() const { return _impulses; }

 private:
  int _impulses = 0;
  bool _cleared = false;
};

// The popup that shows the broken bone close up.
class DamagedBoneDisplayController final : public Vesk::UIModule::Controllers::UiController<> {
 public:
  static constexpr const char* CLASS_NAME = "DamagedBoneDisplayController";
  void Initialize() override {}
  void Open() override { _isOpen = true; }
  void Close() override { _isOpen = false; }
  bool IsOpen() const { return _isOpen; }

 private:
  bool _isOpen = false;
};

// The praise text after each completed roll.
class EncouragementMessageController final : public Vesk::UIModule::Controllers::UiController<> {
 public:
  static constexpr const char* CLASS_NAME = "EncouragementMessageController";
  void Initialize() override {}
  void Open() override {}
  void Close() override {}
  void DisplayMessage(bool) { ++_messages; }
  int Messages() const { return _messages; }

 private:
  int _messages = 0;
};

// The overlay shown during the replays.
class SmashCamController final : public Vesk::UIModule::Controllers::UiController<> {
 public:
  static constexpr const char* CLASS_NAME = "SmashCamController";
  void Initialize() override { _isOpen = false; }
  void Open() override { _isOpen = true; }
  void Close() override { _isOpen = false; }
  bool IsOpen() const { return _isOpen; }

 private:
  bool _isOpen = false;
};

// The upgrade panel shown on the platform before the launch.
class UpgradeUiController final : public Vesk::UIModule::Controllers::UiController<> {
 public:
  static constexpr const char* CLASS_NAME = "UpgradeUiController";
  void Initialize() override {}
  void Open() override { _isOpen = true; }
  void Close() override { _isOpen = false; }
  bool IsOpen() const { return _isOpen; }

 private:
  bool _isOpen = false;
};

// The height readout.
class HeightDisplayController final : public Vesk::UIModule::Controllers::UiController<> {
 public:
  static constexpr const char* CLASS_NAME = "HeightDisplayController";
  bool IsUpdating = false;
  void Initialize() override {}
  void Open() override { IsUpdating = true; }
  void Close() override { IsUpdating = false; }
  void UpdateHeight(float heightValue) {
    if (IsUpdating) _shown = heightValue;
  }
  float Shown() const { return _shown; }

 private:
  float _shown = 0;
};

}  // namespace UI::Controllers
