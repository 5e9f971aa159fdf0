// A node of the scene: name, tag, layer, active flag, a transform and an ordered list of
// components. Scene objects are owned by the World; code holds them through Handle<SceneObject>.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"

namespace Engine {

class World;

class SceneObject final : public Object {
 public:
  SceneObject(World& world, std::string name, unsigned long long creationIndex);
  ~SceneObject() override;

  const std::string& Name() const { return _name; }
  void SetName(std::string name);
  const std::string& Tag() const { return _tag; }
  void SetTag(std::string tag) { _tag = std::move(tag); }
  bool CompareTag(const std::string& tag) const { return _tag == tag; }
  int Layer() const { return _layer; }
  void SetLayer(int layer) { _layer = layer; }

  Transform& GetTransform() { return _transform; }
  const Transform& GetTransform() const { return _transform; }
  World& GetWorld() const { return *_world; }

  bool ActiveSelf() const { return _activeSelf; }
  bool ActiveInHierarchy() const;
  // Enables or disables every component below whose enabled-and-active state changes; routines
  // of components that become inactive stop.
  void SetActive(bool active);

  // Survives single-scene loads (moves the object's root to the persistent set).
  void DontDestroyOnLoad();
  bool SurvivesSceneLoads() const;
  int SceneId() const { return _sceneId; }

  bool IsDestroyed() const { return _destroyPending; }
  unsigned long long CreationIndex() const { return _creationIndex; }

  // Components.
  template <ComponentType T, class... Args>
  T& AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    AttachComponent(std::move(component), ExecutionOrderOf<T>(), Detail::TypeSlot<T>());
    return ref;
  }
  template <class T>
  T* GetComponent() const {
    for (auto& c : _components)
      if (!c->IsDestroyed())
        if (auto* t = Detail::ComponentAs<T>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : _components)
      if (!c->IsDestroyed())
        if (auto* t = Detail::ComponentAs<T>(c.get())) out.push_back(t);
    return out;
  }
  // Depth first, this object first; inactive objects only when includeInactive.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (Transform* child : _transform.Children())
      if (auto* t = child->Owner().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = &_transform; t; t = t->Parent())
      if (auto* c = t->Owner().GetComponent<T>()) return c;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

 private:
  friend class World;
  friend class Transform;
  friend class Component;

  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) return;
    for (auto* c : GetComponents<T>()) out.push_back(c);
    for (Transform* child : _transform.Children())
      child->Owner().CollectInChildren(out, includeInactive);
  }
  void AttachComponent(std::unique_ptr<Component> component, int executionOrder, std::size_t classSlot);
  // Called when the active state of an ancestor (or the parent itself) may have changed.
  void OnHierarchyActiveMaybeChanged(bool wasActiveInHierarchy);
  void RefreshSubtree();

  World* _world;
  std::string _name;
  std::string _tag = "Untagged";
  int _layer = 0;
  bool _activeSelf = true;
  bool _destroyPending = false;
  int _sceneId = 0;
  unsigned long long _creationIndex;
  Transform _transform;
  std::vector<std::unique_ptr<Component>> _components;
};

}  // namespace Engine
