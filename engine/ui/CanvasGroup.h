// Settings shared by a whole subtree of the UI: an alpha that multiplies down the hierarchy,
// whether its controls take input, and whether it can be hit by the pointer at all.
#pragma once

#include "engine/core/Component.h"

namespace Engine::UI {

class CanvasGroup final : public Component {
 public:
  float alpha = 1.0f;
  // False: buttons and toggles below ignore clicks and show their disabled look.
  bool interactable = true;
  // False: nothing below is a raycast target; presses go through to whatever lies beneath.
  bool blocksRaycasts = true;
  // True: the groups above this one are not taken into account.
  bool ignoreParentGroups = false;
};

// The combined effect of every enabled group on an object and above it.
struct GroupState {
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
};
GroupState GroupStateOf(const SceneObject& object);
// Folds the groups found on one object into the state inherited from its parent.
GroupState ApplyGroups(const SceneObject& object, GroupState inherited);

}  // namespace Engine::UI
