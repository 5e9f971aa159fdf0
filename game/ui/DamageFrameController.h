// The damage frame: a red flash at each filmed hit.
// FIXME: keeps the state its callers change, until its screen exists.
#pragma once

#include "modules/ui/UiControllerBase.h"

namespace UI::Controllers {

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

}  // namespace UI::Controllers
