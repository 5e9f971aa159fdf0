// The HUD's body silhouette: every body part drawn in the intact colour, turning to the damaged
// colour as the character's bones take hits. Opening it fades every part back to intact.
#pragma once

#include <map>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "game/character/HumanBodyPart.h"
#include "modules/ui/UiControllerBase.h"

namespace UI::Controllers {

class BipedDamageIndicatorController final : public Vesk::UIModule::Controllers::UiController<> {
 public:
  static constexpr const char* CLASS_NAME = "BipedDamageIndicatorController";
  static constexpr float COLOR_FADE_DURATION = 0.12f;

  // The images that draw one body part.
  struct Entry {
    std::vector<Engine::Handle<Engine::UI::Image>> images;
  };

  // Authored.
  Engine::Handle<Engine::SceneObject> content;
  Engine::Color defaultColor{1, 1, 1, 1};
  Engine::Color damagedColor{1, 0, 0, 1};
  std::map<Game::Scripts::Enums::HumanBodyPart, Entry> parts;

  // Whether the silhouette is shown.
  bool IsOpen() const;
  void Initialize() override {}
  void Open() override;
  void Close() override;
  // Every part back to the intact colour: at once while hidden, so the next opening has
  // nothing left of the last crash to fade out.
  void ResetParts();
  // Parts without an entry are ignored.
  void SetDamaged(Game::Scripts::Enums::HumanBodyPart bone);
  // Fades to `color` in 0.12 s while shown; sets it at once while hidden.
  void SetColor(const Engine::Color& color, const std::vector<Engine::Handle<Engine::UI::Image>>& images);
};

}  // namespace UI::Controllers
