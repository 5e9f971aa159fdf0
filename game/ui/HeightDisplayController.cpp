/*
 * Shows or hides the height readout and writes values into its label while it is open. A value
 * that arrives while it is closed is dropped, not kept for the next opening.
 */
#include "game/ui/HeightDisplayController.h"

#include <fmt/format.h>

namespace UI::Controllers {

void HeightDisplayController::Open() {
  IsUpdating = true;
  if (Engine::SceneObject* c = content.Get()) c->SetActive(true);
}

void HeightDisplayController::Close() {
  IsUpdating = false;
  if (Engine::SceneObject* c = content.Get()) c->SetActive(false);
}

void HeightDisplayController::UpdateHeight(float heightValue) {
  if (!IsUpdating) return;
  if (Engine::UI::Label* label = height.Get()) label->text = fmt::format(fmt::runtime(HEIGHT_FORMAT), heightValue);
}

}  // namespace UI::Controllers
