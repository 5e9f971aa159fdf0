// Shows or hides the meshes that draw one body part.
#pragma once

#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "game/character/HumanBodyPart.h"

namespace Game::Scripts::Behaviours {

class ToggleSkinnedMeshesByPartBehaviour : public Engine::Component {
 public:
  struct Entry {
    std::vector<Engine::Handle<Engine::SceneObject>> objs;
  };

  // Authored: every part the character shows.
  std::map<Enums::HumanBodyPart, Entry> parts;

  // A part missing from `parts` throws std::out_of_range.
  void Toggle(Enums::HumanBodyPart part, bool state);
};

}  // namespace Game::Scripts::Behaviours
