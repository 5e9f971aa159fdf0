// A progress bar that can dock to any screen edge; its fill eases towards the progress it is
// given at every physics step while it is open. The HUD does not mount it.
#pragma once

#include <map>

#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "game/ui/hud/ScreenPositionType.h"
#include "modules/ui/UiControllerBase.h"

namespace UI::Controllers {

class ProgressBarController final : public Vesk::UIModule::Controllers::UiController<> {
 public:
  static constexpr const char* CLASS_NAME = "ProgressBarController";
  // Share of the remaining distance covered per second of physics steps.
  static constexpr float FILL_RATE = 20.0f;

  // Authored.
  Engine::Handle<Engine::SceneObject> content;
  Engine::Handle<Engine::UI::Image> fillImage;
  std::map<Game::Scripts::UI::Controllers::ScreenPositionType, Engine::Handle<Engine::SceneObject>> screenContainers;

  void Initialize() override { _progress = 0; }
  void Open() override;
  void Close() override;
  // Moves the bar under the container of that edge, keeping its local placement.
  void SetScreenPosition(Game::Scripts::UI::Controllers::ScreenPositionType type);
  void UpdateProgressValue(float progress) { _progress = progress; }

  float Progress() const { return _progress; }
  bool IsActivate() const { return _isActivate; }

 protected:
  void OnPhysicsStep() override;

 private:
  float _progress = 0;
  bool _isActivate = false;
};

}  // namespace UI::Controllers
