/*
 * Switches each object listed for a body part on or off, skipping handles that no longer resolve.
 */
#include "game/character/ToggleSkinnedMeshesByPartBehaviour.h"

namespace Game::Scripts::Behaviours {

void ToggleSkinnedMeshesByPartBehaviour::Toggle(Enums::HumanBodyPart part, bool state) {
  for (const auto& handle : parts.at(part).objs)
    if (Engine::SceneObject* object = handle.Get()) object->SetActive(state);
}

}  // namespace Game::Scripts::Behaviours
