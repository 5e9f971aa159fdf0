/*
 * Builds object trees from factories registered by address and hands out resources loaded by path.
 * Factories and loaders sit in process-wide maps, while queued requests, instance records and
 * loaded values belong to one world's AssetSystem. Instantiate goes straight to Build;
 * InstantiateAsync queues a request that OnAnimate passes to Build once the frame count has moved
 * on. A factory or loader must be registered before the build or load that names it.
 */
#include "engine/assets/Assets.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Engine {

namespace {
// A function-local static is constructed on first call, so registrations made during static
// initialisation of other source files find a usable map.
std::map<std::string, AssetFactory>& Factories() {
  static std::map<std::string, AssetFactory> factories;
  return factories;
}
std::map<std::string, AssetSystem::ResourceLoader>& Loaders() {
  static std::map<std::string, AssetSystem::ResourceLoader> loaders;
  return loaders;
}
}  // namespace

// A callback added after completion runs immediately and is not stored; otherwise it would wait
// for a completion that has already happened.
void AsyncInstantiation::OnCompleted(std::function<void(AsyncInstantiation&)> callback) {
  if (_done) {
    callback(*this);
    return;
  }
  _callbacks.push_back(std::move(callback));
}

AssetSystem& AssetSystem::Of(World& world) {
  if (auto* system = world.GetSystem<AssetSystem>()) return *system;
  return world.AddSystem<AssetSystem>(world);
}

void AssetSystem::RegisterFactory(const std::string& address, AssetFactory factory) {
  Factories()[address] = std::move(factory);
}

bool AssetSystem::HasFactory(const std::string& address) { return Factories().count(address) > 0; }

void AssetSystem::RegisterResource(const std::string& path, ResourceLoader loader) {
  // Registering a path again replaces the loader, but worlds that have already loaded it keep
  // their cached value.
  Loaders()[path] = std::move(loader);
}

SceneObject* AssetSystem::Build(const std::string& address, Transform* parent) {
  auto it = Factories().find(address);
  if (it == Factories().end()) {
    Log::Error("Assets: no asset at address \"" + address + "\"");
    return nullptr;
  }
  SceneObject* root = nullptr;
  // The copy keeps the running function object alive even if the factory registers a replacement
  // for its own address.
  auto factory = it->second;  // a factory may register others while it runs
  _world.Build([&] { root = &factory(_world, parent); });
  _instances.push_back({Handle<SceneObject>(root), address});
  return root;
}

SceneObject* AssetSystem::Instantiate(const std::string& address, Transform* parent) {
  return Build(address, parent);
}

std::shared_ptr<AsyncInstantiation> AssetSystem::InstantiateAsync(const std::string& address, Transform* parent) {
  auto op = std::make_shared<AsyncInstantiation>();
  op->_address = address;
  op->_parent = parent;
  op->_hasParent = parent != nullptr;
  // The raw pointer cannot tell whether the parent still exists, so a handle to its owner is kept
  // beside it. _hasParent separates "no parent requested" from "parent gone".
  if (parent) op->_parentGuard = Handle<Object>(&parent->Owner());
  op->_requestFrame = _world.TimeData().frameCount;
  _pending.push_back(op);
  return op;
}

void AssetSystem::OnAnimate(double, double) {
  if (_pending.empty()) return;
  const std::uint64_t frame = _world.TimeData().frameCount;
  // In request order; a completion may request more, which wait for a later frame.
  std::vector<std::shared_ptr<AsyncInstantiation>> ready;
  auto it = _pending.begin();
  // Requests are appended as frames advance, so the scan can stop at the first one that is too
  // new. With requests from frames 7, 7 and 8, frame 8 takes the first two and leaves the third.
  while (it != _pending.end() && (*it)->_requestFrame < frame) {
    ready.push_back(*it);
    ++it;
  }
  // The batch leaves the queue before anything is built, because factories and callbacks may call
  // InstantiateAsync and so change _pending.
  _pending.erase(_pending.begin(), it);
  for (auto& op : ready) {
    Transform* parent = nullptr;
    if (op->_hasParent) {
      if (!op->_parentGuard.Exists()) {
        Log::Error("Assets: the parent of \"" + op->_address + "\" was destroyed before it was built");
      } else {
        parent = op->_parent;
      }
    }
    if (!op->_hasParent || parent) {
      if (SceneObject* root = Build(op->_address, parent)) op->_result = Handle<SceneObject>(root);
    }
    // Set on failure too, so a lost parent or unknown address still completes, with Succeeded()
    // false. It precedes the callbacks so that they see a finished operation, and any callback
    // they add runs at once instead of growing the list being walked.
    op->_done = true;
    auto callbacks = std::move(op->_callbacks);
    for (auto& callback : callbacks) callback(*op);
  }
}

void AssetSystem::Release(SceneObject& instance) {
  auto it = std::find_if(_instances.begin(), _instances.end(),
                         [&](const Instance& i) { return i.object.Get() == &instance; });
  if (it == _instances.end()) {
    Log::Warning("Assets: released an object that was not instantiated from an address: " + instance.Name());
  } else {
    _instances.erase(it);
  }
  _world.Destroy(instance);
}

int AssetSystem::LiveInstanceCount(const std::string& address) const {
  return static_cast<int>(std::count_if(_instances.begin(), _instances.end(), [&](const Instance& i) {
    // A record outlives an object destroyed without Release, so each one is checked for a living
    // object.
    return i.address == address && i.object.Exists() && !i.object->IsDestroyed();
  }));
}

std::any* AssetSystem::LoadAny(const std::string& path) {
  auto cached = _resources.find(path);
  // Map entries do not move when others are added, so this pointer stays valid across later loads.
  // Failed lookups are not cached, so a path registered afterwards can still load.
  if (cached != _resources.end()) return &cached->second;
  auto it = Loaders().find(path);
  if (it == Loaders().end()) {
    Log::Error("Resources: nothing to load at path \"" + path + "\"");
    return nullptr;
  }
  auto [inserted, ok] = _resources.emplace(path, it->second());
  return &inserted->second;
}

void AssetSystem::LogWrongType(const std::string& path) {
  Log::Error("Resources: the resource at path \"" + path + "\" is not of the requested type");
}

}  // namespace Engine
