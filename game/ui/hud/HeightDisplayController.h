// The height readout: the character's height above its ground point while it flies up, frozen at
// the first hit once IsUpdating is cleared.
#pragma once

#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Label.h"
#include "modules/ui/UiControllerBase.h"

namespace UI::Controllers {

class HeightDisplayController final : public Vesk::UIModule::Controllers::UiController<> {
 public:
  static constexpr const char* CLASS_NAME = "HeightDisplayController";
  // Two decimals, then "ft.".
  static constexpr const char* HEIGHT_FORMAT = "{0:0.00}ft.";

  // Authored.
  Engine::Handle<Engine::SceneObject> content;
  Engine::Handle<Engine::UI::Label> height;
  // Other code may clear it to freeze the readout.
  bool IsUpdating = false;

  void Initialize() override {}
  void Open() override;
  void Close() override;
  void UpdateHeight(float heightValue);
};

}  // namespace UI::Controllers
