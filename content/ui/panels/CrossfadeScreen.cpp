// The crossfade cover: the top-most canvas of the main scene, one sky-blue image over the whole
// screen carrying the controller.
#include "content/ui/panels/PanelScreens.h"
#include "content/ui/panels/PanelStyle.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "game/ui/panels/CrossfadeController.h"

namespace Content {

Game::Scripts::UI::Controllers::CrossfadeController& BuildCrossfade(Engine::World& world) {
  const Panels::PanelStyle style("crossfade");
  // The fallback order of 1000 lies far above the fallbacks of the game-over panel (30) and the
  // settings button (15), which keeps the cover over both.
  auto& canvas = Engine::UI::Canvas::Create(world, "Crossfade", style.Integer("sortOrder", 1000));
  auto& fade = Panels::FilledRect(world, "Fade", &canvas.GetTransform());
  // A corner radius of 0 gives a plain rectangle that reaches the screen corners, and the last
  // argument makes the image a raycast target.
  Panels::AddShape(fade.Owner(), style.Colour("color", Engine::Color(0.31f, 0.71f, 0.94f, 1)), 0, true);
  // The controller is added to the object that holds the image, not to the canvas object, so both
  // can be reached from one owner.
  auto& controller = fade.Owner().AddComponent<Game::Scripts::UI::Controllers::CrossfadeController>();
  controller.fadeInDuration = style.Number("fadeInDuration", 0.35f, 0.0f, 10.0f);
  controller.fadeOutDuration = style.Number("fadeOutDuration", 0.45f, 0.0f, 10.0f);
  controller.fadeInEaseType = style.EaseOf("fadeInEase", Engine::Ease::Linear);
  controller.fadeOutEaseType = style.EaseOf("fadeOutEase", Engine::Ease::Linear);
  controller.blockInputAlpha = style.Number("blockInputAlpha", 0.5f, 0.0f, 1.0f);
  return controller;
}

}  // namespace Content
