/*
 * Owns the objects, component lists, systems and clocks of one running game and drives them
 * through a fixed order of phases each frame. A new component is registered, activated at once or
 * when the outermost Build ends, given its first-frame callback, and then kept in the sorted frame
 * list that the physics, frame and after-frame passes walk. Destroying only sets flags and queues;
 * callbacks and freeing happen in RunDeferredDestroys, at the end of the frame or on a scene
 * change. Raw component pointers sit in several lists, so each must be purged before the owners
 * are freed.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Log.h"
#include "engine/core/StaticState.h"

namespace Engine {

namespace {
World* g_current = nullptr;

// Equal execution orders fall back to creation order, which keeps callback order repeatable
// between runs.
bool ExecutionBefore(const Component* a, const Component* b) {
  if (a->ExecutionOrder() != b->ExecutionOrder()) return a->ExecutionOrder() < b->ExecutionOrder();
  return a->CreationIndex() < b->CreationIndex();
}
}  // namespace

World::World(WorldOptions options)
    : _seed(options.seed),
      _clock(options.clock ? std::move(options.clock) : std::make_unique<SimulatedClock>()),
      _routines(_time) {
  assert(!g_current && "Only one Engine::World may exist at a time: destroy the previous one first.");
  // Runs before g_current is set, so a reset function must not call World::Current.
  StaticState::ResetAll();
  g_current = this;
}

World::~World() {
  _shuttingDown = true;
  _routines.StopAll();
  _routines.Collect();
  // Every component hears OnDisable and OnDestroy, as on an application quit.
  for (size_t i = 0; i < _objects.size(); ++i) {
    for (auto& c : _objects[i]->_components) {
      if (c->_destroyed) continue;
      c->_destroyPending = true;
      if (c->_live) {
        c->_live = false;
        Detail::GuardedCall(*c, "OnDisable", [&] { c->OnDisable(); });
      }
    }
  }
  // A separate pass, so every OnDisable has run before the first OnDestroy and handlers still find
  // the other objects allocated.
  for (size_t i = 0; i < _objects.size(); ++i)
    for (auto& c : _objects[i]->_components)
      if (!c->_destroyed) {
        c->_destroyed = true;
        if (c->_created) Detail::GuardedCall(*c, "OnDestroy", [&] { c->OnDestroy(); });
      }
  // The OnDisable and OnDestroy handlers above may have started routines since the first stop.
  _routines.StopAll();
  _routines.Collect();
  _systems.clear();
  _systemsByType.clear();
  // Unlinks the whole hierarchy while all objects still exist, so no transform is left pointing at
  // one freed before it.
  for (auto& o : _objects) {
    o->_transform._children.clear();
    o->_transform._parent = nullptr;
  }
  _frameList.clear();
  _components.clear();
  _typed.clear();
  _objects.clear();
  // Cleared last, so callbacks run during teardown can still reach World::Current.
  g_current = nullptr;
}

World& World::Current() {
  assert(g_current && "No current world: create an Engine::World first.");
  return *g_current;
}

World* World::CurrentOrNull() { return g_current; }

// --- Objects ----------------------------------------------------------------------------------

SceneObject& World::CreateObject(std::string name, Transform* parent) {
  auto object = std::make_unique<SceneObject>(*this, std::move(name), NextCreationIndex());
  SceneObject& ref = *object;
  ref._sceneId = _activeSceneId;
  _objects.push_back(std::move(object));
  // Passing false keeps the new object's local placement, so it starts at the parent's origin
  // rather than the world's.
  if (parent) ref.GetTransform().SetParent(parent, false);
  return ref;
}

SceneObject* World::FindObject(const std::string& name) const {
  for (auto& o : _objects)
    if (!o->_destroyPending && o->Name() == name) return o.get();
  return nullptr;
}

// Builds the list for one type slot by trying the cast on every registered component; null means
// it is not of that type. From then on RegisterComponent and RunDeferredDestroys keep the list
// current. Each list has its own allocation, so growing _typed does not move lists already handed
// out.
const World::TypedList& World::MakeList(std::size_t slot, void* (*cast)(Component*)) const {
  if (slot >= _typed.size()) _typed.resize(slot + 1);
  auto list = std::make_unique<TypedList>();
  list->cast = cast;
  for (Component* c : _components)
    if (void* typed = cast(c)) list->entries.push_back({c, typed});
  _typed[slot] = std::move(list);
  return *_typed[slot];
}

void World::RegisterComponent(Component& component) {
  _components.push_back(&component);
  ++_structureVersion;
  for (auto& list : _typed)
    if (list)
      if (void* typed = list->cast(&component)) {
        list->entries.push_back({&component, typed});
        ++list->version;
      }
  // Inside a Build, activation waits until the whole group exists, so a component's activation can
  // rely on objects created after it.
  if (_buildDepth > 0) {
    _buildPending.push_back(&component);
  } else {
    component.RefreshActiveState();
  }
}

void World::Build(const std::function<void()>& build) {
  ++_buildDepth;
  build();
  // Only the outermost Build activates; nested ones leave their components in the shared pending
  // list.
  if (--_buildDepth > 0) return;
  // Taken out before activation. The depth is now 0, so components created by these callbacks
  // activate immediately instead of joining this list.
  auto pending = std::move(_buildPending);
  _buildPending.clear();
  std::stable_sort(pending.begin(), pending.end(), ExecutionBefore);
  for (Component* c : pending)
    if (!c->_destroyed) c->RefreshActiveState();
}

void World::ComponentBecameLive(Component& component) { _firstFramePending.push_back(&component); }

void World::InsertIntoFrameList(Component& component) {
  auto it = std::upper_bound(_frameList.begin(), _frameList.end(), &component, ExecutionBefore);
  _frameList.insert(it, &component);
  component._inFrameList = true;
}

// Marks the whole subtree at once, so FindObject and the frame passes skip it from here on, but
// queues just the top object. Memory stays valid until RunDeferredDestroys. A second call on a
// marked object does nothing.
void World::Destroy(SceneObject& object) {
  if (object._destroyPending) return;
  ++_structureVersion;
  std::vector<SceneObject*> stack{&object};
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    o->_destroyPending = true;
    for (auto& c : o->_components) c->_destroyPending = true;
    for (Transform* child : o->GetTransform().Children()) stack.push_back(&child->Owner());
  }
  _destroyQueue.push_back(&object);
}

void World::Destroy(Component& component) {
  if (component._destroyPending) return;
  ++_structureVersion;
  component._destroyPending = true;
  _componentDestroyQueue.push_back(&component);
}

// Stops the component's routines first, then sends OnDisable if it was live and OnDestroy if it
// was created. Each flag is changed before its callback, so a re-entrant call cannot send the same
// callback twice.
void World::DestroyComponentNow(Component& c) {
  if (c._destroyed) return;
  _routines.StopAllFor(c);
  if (c._live) {
    c._live = false;
    Detail::GuardedCall(c, "OnDisable", [&] { c.OnDisable(); });
  }
  c._destroyed = true;
  if (c._created) Detail::GuardedCall(c, "OnDestroy", [&] { c.OnDestroy(); });
}

void World::DestroyNow(SceneObject& root) {
  // Callbacks first, for the whole subtree (pre-order), then free it bottom-up.
  std::vector<SceneObject*> subtree;
  std::vector<SceneObject*> stack{&root};
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    subtree.push_back(o);
    const auto& children = o->GetTransform().Children();
    // Pushed in reverse because the stack pops from the back: children A and B go in as B, A and
    // come out as A, B, each with its own subtree before the next.
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(&(*it)->Owner());
  }
  for (SceneObject* o : subtree) {
    o->_destroyPending = true;
    // Indexed, with the size read each time, because a handler may add components to this object.
    for (size_t i = 0; i < o->_components.size(); ++i) {
      o->_components[i]->_destroyPending = true;
      DestroyComponentNow(*o->_components[i]);
    }
  }
  // Only the link to the surviving parent is cut here; links inside the subtree are cleared just
  // before the objects are freed.
  root.GetTransform().DetachFromParent();
}

void World::RunDeferredDestroys() {
  if (_destroyQueue.empty() && _componentDestroyQueue.empty()) return;
  // Handlers may destroy more: drain until quiet.
  while (!_destroyQueue.empty() || !_componentDestroyQueue.empty()) {
    // Works on a batch taken out of the queue, so destroys requested by handlers collect in the
    // emptied queue for the next round.
    auto objects = std::move(_destroyQueue);
    _destroyQueue.clear();
    auto components = std::move(_componentDestroyQueue);
    _componentDestroyQueue.clear();
    for (Component* c : components) DestroyComponentNow(*c);
    for (SceneObject* o : objects) DestroyNow(*o);
    // A child marked with its parent but moved out from under it since is not in the parent's
    // subtree any more; it reads as destroyed, so it goes too (freeing it unvisited would leave
    // its new parent and the frame lists pointing at freed memory). Visiting a root twice is
    // harmless.
    for (size_t i = 0; i < _objects.size(); ++i) {
      SceneObject& o = *_objects[i];
      const Transform* parent = o.GetTransform().Parent();
      // Picks only the topmost object of each marked subtree, since DestroyNow covers those below
      // it.
      if (o._destroyPending && (!parent || !parent->Owner()._destroyPending)) DestroyNow(o);
    }
  }
  _routines.Collect();

  // Drop destroyed components from every list, then free them and the destroyed objects.
  auto gone = [](Component* c) { return c->_destroyed; };
  _components.erase(std::remove_if(_components.begin(), _components.end(), gone), _components.end());
  for (auto& list : _typed) {
    if (!list) continue;
    auto& entries = list->entries;
    const auto end = std::remove_if(entries.begin(), entries.end(), [](const TypedEntry& e) { return e.component->_destroyed; });
    // The version stays the same when nothing was removed from this list.
    if (end == entries.end()) continue;
    entries.erase(end, entries.end());
    ++list->version;
  }
  _frameList.erase(std::remove_if(_frameList.begin(), _frameList.end(), gone), _frameList.end());
  _firstFramePending.erase(std::remove_if(_firstFramePending.begin(), _firstFramePending.end(), gone),
                           _firstFramePending.end());
  for (auto& o : _objects) {
    // Its components are freed along with the object below.
    if (o->_destroyPending) continue;
    auto& list = o->_components;
    list.erase(std::remove_if(list.begin(), list.end(), [](const std::unique_ptr<Component>& c) { return c->_destroyed; }),
               list.end());
  }
  for (auto& o : _objects)
    if (o->_destroyPending) {
      o->_transform._children.clear();
      o->_transform._parent = nullptr;
    }
  _objects.erase(std::remove_if(_objects.begin(), _objects.end(),
                                [](const std::unique_ptr<SceneObject>& o) { return o->_destroyPending; }),
                 _objects.end());
}

// --- Scenes -----------------------------------------------------------------------------------

void World::RegisterScene(const std::string& name, SceneBuilder builder) { _scenes[name] = std::move(builder); }
bool World::HasScene(const std::string& name) const { return _scenes.count(name) > 0; }

void World::LoadScene(const std::string& name) {
  if (!HasScene(name)) {
    Log::Error("Scene '" + name + "' couldn't be loaded: no scene of that name is registered.");
    return;
  }
  // Holds a single name: of two requests in one frame, the later wins.
  _pendingScene = name;
}

void World::LoadSceneNow(const std::string& name) {
  assert(!_inFrame &&
         "LoadSceneNow inside a frame frees the objects that are running: use LoadScene, which loads "
         "at the end of the frame.");
  if (!HasScene(name)) {
    Log::Error("Scene '" + name + "' couldn't be loaded: no scene of that name is registered.");
    return;
  }
  BuildScene(name);
}

// Only roots are tested against PERSISTENT_SCENE_ID, so a child stays or goes with its root
// whatever its own scene id. The old scene is fully destroyed before the new one's builder runs.
void World::BuildScene(const std::string& name) {
  // Everything not marked to survive goes first.
  for (auto& o : _objects)
    if (!o->_destroyPending && !o->GetTransform().Parent() && o->_sceneId != PERSISTENT_SCENE_ID) Destroy(*o);
  RunDeferredDestroys();
  // Set before the builder runs, because CreateObject stamps this id on each object.
  _activeSceneId = _nextSceneId++;
  _activeScene = name;
  // The new scene's fixed steps start in step with its first frame, however long the scenes
  // before it ran: a seeded game plays the same whatever the boot in front of it took.
  _time.fixedAccumulator = 0;
  // A copy, so registering the same name again during the build does not replace the function
  // being run.
  auto builder = _scenes[name];
  Build([&] { builder(*this); });
  // Raised after Build returns, so listeners find the new scene's components already activated.
  SceneLoaded.Raise(name);
}

// --- The frame --------------------------------------------------------------------------------

RandomStream& World::RandomStreamNamed(std::string_view name) {
  // Each name gets a stream seeded from the world's seed and that name, created on first use and
  // then kept. Draws from one stream do not shift the numbers of another.
  auto it = _random.find(name);
  if (it == _random.end())
    it = _random.emplace(std::string(name), RandomStream(Random::StreamSeed(_seed, name))).first;
  return it->second;
}

void World::RunFirstFrames() {
  if (_firstFramePending.empty()) return;
  // Components that become live during these callbacks land in the emptied list and get their
  // first frame on the next frame.
  auto pending = std::move(_firstFramePending);
  _firstFramePending.clear();
  std::stable_sort(pending.begin(), pending.end(), ExecutionBefore);
  for (Component* c : pending) {
    if (c->_destroyPending || c->_firstFrameDone) continue;
    if (!c->_live) {
      _firstFramePending.push_back(c);  // disabled again before its first frame
      continue;
    }
    c->_firstFrameDone = true;
    Detail::GuardedCall(*c, "OnFirstFrame", [&] { c->OnFirstFrame(); });
    // Joins the frame list only after its first-frame callback, yet in time for this same frame's
    // physics and frame passes.
    InsertIntoFrameList(*c);
  }
}

void World::RunPhysicsSteps() {
  // Accumulates scaled time and keeps the remainder. At 1/60 s a frame, the first frame runs no
  // step; the second reaches 0.0333, runs one and carries 0.0133 over.
  _time.fixedAccumulator += _time.deltaTime;
  // The small tolerance lets a sum that rounding left just under 0.02 still count as a full step.
  // That can leave a tiny negative remainder, which is cleared after the loop.
  while (_time.fixedAccumulator + 1e-9 >= Time::FIXED_STEP) {
    _time.fixedAccumulator -= Time::FIXED_STEP;
    ++_time.physicsStepCount;
    // Makes Time::DeltaTime answer FIXED_STEP for the components, systems and routines run in this
    // step.
    _time.inPhysicsStep = true;
    for (size_t i = 0; i < _frameList.size(); ++i) {
      Component* c = _frameList[i];
      // Components disabled or marked for destruction stay in the list until it is purged, so
      // every pass must test both flags.
      if (c->_live && !c->_destroyPending) Detail::GuardedCall(*c, "OnPhysicsStep", [&] { c->OnPhysicsStep(); });
    }
    for (size_t i = 0; i < _systems.size(); ++i) _systems[i]->OnPhysicsStep(Time::FIXED_STEP);
    _routines.ResumePhysicsStepWaits();
    _time.inPhysicsStep = false;
  }
  if (_time.fixedAccumulator < 0) _time.fixedAccumulator = 0;
}

void World::RunFrame() {
  struct InFrame {
    // The destructor clears the flag however the frame is left. LoadSceneNow asserts on it.
    bool& flag;
    explicit InFrame(bool& f) : flag(f) { flag = true; }
    ~InFrame() { flag = false; }
  } inFrame(_inFrame);

  // 1. Time.
  MarkPhase(FramePhase::Time);
  ++_time.frameCount;
  const double unscaled = std::max(0.0, _clock->NextFrameDelta());
  _time.unscaledDeltaTime = unscaled;
  // The cap applies after scaling and to scaled time only: after a 2 s stall at scale 1, the game
  // advances 1/3 s while unscaledTime and realtime gain the full 2 s. It also bounds how many
  // physics steps one frame can run.
  _time.deltaTime = std::min(unscaled * _time.timeScale, Time::MAX_DELTA);
  _time.unscaledTime += unscaled;
  _time.realtime += unscaled;
  _time.time += _time.deltaTime;

  // 2. Input.
  MarkPhase(FramePhase::Input);
  BeforeInput.Raise();
  _input.Sample();
  for (size_t i = 0; i < _systems.size(); ++i) _systems[i]->OnInputSampled();

  // 3. First-frame callbacks.
  MarkPhase(FramePhase::FirstFrame);
  RunFirstFrames();

  // 4. Physics steps.
  MarkPhase(FramePhase::Physics);
  RunPhysicsSteps();

  // 5. Frame callbacks.
  MarkPhase(FramePhase::Frame);
  for (size_t i = 0; i < _frameList.size(); ++i) {
    Component* c = _frameList[i];
    if (c->_live && !c->_destroyPending) Detail::GuardedCall(*c, "OnFrame", [&] { c->OnFrame(); });
  }

  // 6. Timed routines.
  MarkPhase(FramePhase::Routines);
  _routines.ResumeFrameWaits();

  // 7. Animators, tweens, asset completions.
  MarkPhase(FramePhase::Animate);
  for (size_t i = 0; i < _systems.size(); ++i) _systems[i]->OnAnimate(_time.deltaTime, _time.unscaledDeltaTime);

  // 8. After-frame callbacks.
  MarkPhase(FramePhase::AfterFrame);
  for (size_t i = 0; i < _frameList.size(); ++i) {
    Component* c = _frameList[i];
    if (c->_live && !c->_destroyPending) Detail::GuardedCall(*c, "OnAfterFrame", [&] { c->OnAfterFrame(); });
  }

  // 9-10. Cameras, rendering.
  MarkPhase(FramePhase::Camera);
  for (size_t i = 0; i < _systems.size(); ++i) _systems[i]->OnCamera();
  MarkPhase(FramePhase::Render);
  for (size_t i = 0; i < _systems.size(); ++i) _systems[i]->OnRender();

  // 11. End of frame.
  MarkPhase(FramePhase::EndOfFrame);
  // Waits and systems finish before the destroys, so they can still use objects destroyed earlier
  // in this frame.
  _routines.ResumeEndOfFrameWaits();
  for (size_t i = 0; i < _systems.size(); ++i) _systems[i]->OnEndOfFrame();
  RunDeferredDestroys();
  if (!_pendingScene.empty()) {
    // Emptied before the build, so a LoadScene call made by the builder or a SceneLoaded listener
    // is kept for the end of the next frame.
    const std::string name = std::move(_pendingScene);
    _pendingScene.clear();
    BuildScene(name);
  }
  MarkPhase(FramePhase::Done);
}

void World::BroadcastFocus(bool hasFocus) {
  // Iterates a copy because a handler may add components, which could invalidate iterators into
  // _components. Those added meanwhile do not get this call.
  const auto components = _components;
  for (Component* c : components)
    if (c->_live && !c->_destroyed) Detail::GuardedCall(*c, "OnFocusChanged", [&] { c->OnFocusChanged(hasFocus); });
}

void World::BroadcastPause(bool paused) {
  const auto components = _components;
  for (Component* c : components)
    if (c->_live && !c->_destroyed) Detail::GuardedCall(*c, "OnPause", [&] { c->OnPause(paused); });
}

}  // namespace Engine
