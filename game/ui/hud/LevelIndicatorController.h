// The HUD's level label: "Level N", N being the completed level count plus one, kept current
// while the label is open.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/ui/Label.h"
#include "modules/ui/UiControllerBase.h"

namespace UI::Controllers {

class LevelIndicatorController final : public Vesk::UIModule::Controllers::UiController<> {
 public:
  static constexpr const char* CLASS_NAME = "LevelIndicatorController";
  // The label text; {} is the level number.
  static constexpr const char* LEVEL_FORMAT = "Level {}";

  Engine::Handle<Engine::UI::Label> levelText;  // authored

  void Initialize() override { UpdateLevelText(); }
  void Open() override;
  void Close() override;
  // From the game root's completed level count.
  void UpdateLevelText();
  void UpdateLevelText(int completedLevelCount);

 protected:
  void OnDestroy() override { Unsubscribe(); }

 private:
  void Unsubscribe();
  Engine::ScopedSubscription _countSubscription;
};

}  // namespace UI::Controllers
