/*
 * Handles the active state, scene-load survival and component attachment of a scene object.
 * Whether it is active in the hierarchy is computed by walking up the parents, not stored, so
 * SetActive compares the answer before and after and refreshes the subtree only if it changed. The
 * world is told of renames, active flag changes and new components.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/World.h"

namespace Engine {

SceneObject::SceneObject(World& world, std::string name, unsigned long long creationIndex)
    : _world(&world), _name(std::move(name)), _creationIndex(creationIndex), _transform(*this) {}

SceneObject::~SceneObject() = default;

bool SceneObject::ActiveInHierarchy() const {
  for (const Transform* t = &_transform; t; t = t->Parent())
    if (!t->Owner()._activeSelf) return false;
  return true;
}

void SceneObject::SetName(std::string name) {
  _name = std::move(name);
  _world->NoteStructureChanged();
  _world->NoteRenamed();
}

void SceneObject::SetActive(bool active) {
  if (_activeSelf == active) return;
  // Must be read before the flag changes. Under an inactive parent it is false both times, so
  // nothing is refreshed.
  const bool was = ActiveInHierarchy();
  _activeSelf = active;
  _world->NoteStructureChanged();
  OnHierarchyActiveMaybeChanged(was);
}

void SceneObject::OnHierarchyActiveMaybeChanged(bool wasActiveInHierarchy) {
  if (ActiveInHierarchy() != wasActiveInHierarchy) RefreshSubtree();
}

void SceneObject::RefreshSubtree() {
  // By index: callbacks may add components or children.
  for (size_t i = 0; i < _components.size(); ++i) _components[i]->RefreshActiveState();
  // A copy, so a callback that changes the child list does not disturb the loop.
  const auto children = _transform.Children();
  for (Transform* child : children) child->Owner().RefreshSubtree();
}

void SceneObject::DontDestroyOnLoad() {
  // Only the root is marked, and SurvivesSceneLoads looks there; a child's own _sceneId stays as
  // it was.
  Transform* root = _transform.Root();
  root->Owner()._sceneId = PERSISTENT_SCENE_ID;
}

bool SceneObject::SurvivesSceneLoads() const {
  const Transform* t = &_transform;
  while (t->Parent()) t = t->Parent();
  return t->Owner()._sceneId == PERSISTENT_SCENE_ID;
}

void SceneObject::AttachComponent(std::unique_ptr<Component> component, int executionOrder, std::size_t classSlot) {
  Component& c = *component;
  c.Attach(*this, executionOrder, _world->NextCreationIndex(), classSlot);
  _components.push_back(std::move(component));
  _world->RegisterComponent(c);
}

}  // namespace Engine
