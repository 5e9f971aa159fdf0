/*
 * Writes a height into a label, 12.5 reading as 12.50ft., but only while IsUpdating is set. Open
 * sets the flag and Close clears it; clearing it alone leaves the last text on screen.
 */
#include "game/ui/hud/HeightDisplayController.h"

#include "engine/core/NumberFormat.h"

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
  if (Engine::UI::Label* label = height.Get()) label->text = Engine::NumberFormat::Composite(HEIGHT_FORMAT, heightValue);
}

}  // namespace UI::Controllers
