// The overlay of the slow-motion replay; the drill level mounts it for one replay.
#pragma once

#include "engine/core/SceneObject.h"
#include "modules/ui/UiControllerBase.h"

namespace UI::Controllers {

class SmashCamController final : public Vesk::UIModule::Controllers::UiController<> {
 public:
  static constexpr const char* CLASS_NAME = "SmashCamController";
  void Initialize() override { Owner().SetActive(false); }
  void Open() override { Owner().SetActive(true); }
  void Close() override { Owner().SetActive(false); }
  bool IsOpen() const { return Owner().ActiveSelf(); }
};

}  // namespace UI::Controllers
