/*
 * Works out how CanvasGroups affect a UI object. GroupStateOf collects the object and its
 * ancestors, then folds them from the root down through ApplyGroups, which merges one object's
 * groups into the state handed to it. Group alphas of 0.5 on parent and child give 0.25.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>
#include <vector>

#include "engine/core/SceneObject.h"

namespace Engine::UI {

GroupState ApplyGroups(const SceneObject& object, GroupState state) {
  // Straight over the object's components: this runs for every control every frame.
  for (const auto& component : object.Components()) {
    const CanvasGroup* group = Engine::Detail::ComponentAs<CanvasGroup>(component.get());
    if (!group || group->IsDestroyed() || !group->Enabled()) continue;
    const float alpha = std::clamp(group->alpha, 0.0f, 1.0f);
    // The replacement also drops groups met earlier on this same object, so component order
    // matters here.
    if (group->ignoreParentGroups) {
      state = GroupState{alpha, group->interactable, group->blocksRaycasts};
    } else {
      state.alpha *= alpha;
      state.interactable = state.interactable && group->interactable;
      state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts;
    }
  }
  return state;
}

GroupState GroupStateOf(const SceneObject& object) {
  std::vector<const SceneObject*> chain;
  for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) chain.push_back(&t->Owner());
  GroupState state;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) state = ApplyGroups(**it, state);
  return state;
}

}  // namespace Engine::UI
