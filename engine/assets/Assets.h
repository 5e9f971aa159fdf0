// Assets by address: an address names a factory (C++ in content/) that builds a scene-object
// tree. Instantiation is asynchronous and always completes on a later frame, in request order;
// releasing an instance destroys it. Resources (data assets) load by path and are cached per
// world, so a fresh world gets fresh data objects.
#pragma once

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/System.h"

namespace Engine {

class World;
class SceneObject;
class Transform;

// Builds one instance of a template under `parent` (nullptr: the scene root) and returns its root.
using AssetFactory = std::function<SceneObject&(World& world, Transform* parent)>;

// An authored reference to an asset (a level entry's asset, a screen, a prefab).
struct AssetReference {
  std::string address;
  bool IsValid() const { return !address.empty(); }
};

// One asynchronous instantiation. Completed fires once, on the main thread, on a later frame.
class AsyncInstantiation {
 public:
  bool IsDone() const { return _done; }
  bool Succeeded() const { return _done && _result.Exists(); }
  SceneObject* Result() const { return _result.Get(); }
  const std::string& Address() const { return _address; }
  // Runs at once if already done.
  void OnCompleted(std::function<void(AsyncInstantiation&)> callback);

 private:
  friend class AssetSystem;
  std::string _address;
  Transform* _parent = nullptr;
  Handle<Object> _parentGuard;
  bool _hasParent = false;
  std::uint64_t _requestFrame = 0;
  bool _done = false;
  Handle<SceneObject> _result;
  std::vector<std::function<void(AsyncInstantiation&)>> _callbacks;
};

class AssetSystem final : public System {
 public:
  explicit AssetSystem(World& world) : _world(world) {}
  static AssetSystem& Of(World& world);

  // Process-wide registries (content code registers its factories and resources once).
  static void RegisterFactory(const std::string& address, AssetFactory factory);
  static bool HasFactory(const std::string& address);
  using ResourceLoader = std::function<std::any()>;
  static void RegisterResource(const std::string& path, ResourceLoader loader);

  // Builds now (a synchronous instantiation, like the engines' Instantiate of a prefab).
  // An unknown address logs an error and answers nullptr.
  SceneObject* Instantiate(const std::string& address, Transform* parent = nullptr);
  std::shared_ptr<AsyncInstantiation> InstantiateAsync(const std::string& address, Transform* parent = nullptr);
  // Destroys an instance made here; anything else logs a warning and is destroyed all the same.
  void Release(SceneObject& instance);
  int LiveInstanceCount(const std::string& address) const;

  // Loads (once per world) the resource registered under `path`; nullptr with an error logged
  // when nothing is registered there or it is of another type.
  template <class T>
  std::shared_ptr<T> Load(const std::string& path) {
    std::any* value = LoadAny(path);
    if (!value) return nullptr;
    if (auto* p = std::any_cast<std::shared_ptr<T>>(value)) return *p;
    LogWrongType(path);
    return nullptr;
  }

  void OnAnimate(double scaledDelta, double unscaledDelta) override;

 private:
  std::any* LoadAny(const std::string& path);
  void LogWrongType(const std::string& path);
  SceneObject* Build(const std::string& address, Transform* parent);

  World& _world;
  std::vector<std::shared_ptr<AsyncInstantiation>> _pending;
  std::map<std::string, std::any> _resources;
  struct Instance {
    Handle<SceneObject> object;
    std::string address;
  };
  std::vector<Instance> _instances;
};

// Static facade for game code: the current world's asset system.
class Resources {
 public:
  template <class T>
  static std::shared_ptr<T> Load(const std::string& path);
};

}  // namespace Engine

#include "engine/core/World.h"

namespace Engine {
template <class T>
std::shared_ptr<T> Resources::Load(const std::string& path) {
  return AssetSystem::Of(World::Current()).Load<T>(path);
}
}  // namespace Engine
