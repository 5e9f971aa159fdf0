#include "game/character/PlayerInputBehaviour.h"

#include "engine/core/Input.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UiRaycaster.h"

namespace Game::Scripts::Behaviours {

bool PlayerInputBehaviour::PointerOverUi() const {
  return !Engine::UI::UiRaycaster::RaycastAll(Owner().GetWorld(), Engine::Input::PointerPosition()).empty();
}

void PlayerInputBehaviour::OnFrame() {
  if (Engine::Input::GetPointerDown() && !PointerOverUi()) {
    _input = true;
    InputStateChanged.Raise(true);
  }
  // A press and its release in the same frame raise both, in order.
  if (_input && Engine::Input::GetPointerUp()) {
    _input = false;
    InputStateChanged.Raise(false);
  }
}

}  // namespace Game::Scripts::Behaviours
