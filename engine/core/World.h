// The engine instance: owns every scene object, the clocks, input, screen, routines, random
// streams, scenes and the plugged-in systems, and runs the frame. One World exists at a time;
// the static facades (Time, Input, Screen, Random, Log) reach the current one. Creating a World
// resets the class-level state of the system (StaticState), so tests start clean.
//
// One frame, in this order (RunFrame):
//   1 time  2 input  3 first-frame callbacks  4 physics steps (component step callbacks, then
//   systems, then routines waiting for a step)  5 frame callbacks  6 timed routines
//   7 systems' animate pass (animators, tweens, asset completions)  8 after-frame callbacks
//   9 cameras  10 rendering  11 end-of-frame routines, deferred destroys, deferred scene load.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/FramePhase.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/System.h"
#include "engine/core/Time.h"

namespace Engine {

struct WorldOptions {
  std::uint64_t seed = 1;
  std::unique_ptr<IFrameClock> clock;  // default: simulated 60 Hz
};

class World {
 public:
  explicit World(WorldOptions options = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The current world; asserts when none exists.
  static World& Current();
  static World* CurrentOrNull();

  // --- Objects -----------------------------------------------------------------------------
  SceneObject& CreateObject(std::string name, Transform* parent = nullptr);
  // Deferred to the end of the frame; the object and everything below it.
  void Destroy(SceneObject& object);
  void Destroy(Component& component);
  // Every loaded component of type T, inactive objects included, in creation order. Each type
  // asked for keeps its own list, so the cost follows the components of that type.
  template <class T>
  std::vector<T*> FindAll() const {
    const TypedList& list = ListOf<T>();
    std::vector<T*> out;
    out.reserve(list.entries.size());
    for (const TypedEntry& e : list.entries)
      if (!e.component->IsDestroyed()) out.push_back(static_cast<T*>(e.typed));
    return out;
  }
  template <class T>
  T* FindFirst() const {
    for (const TypedEntry& e : ListOf<T>().entries)
      if (!e.component->IsDestroyed()) return static_cast<T*>(e.typed);
    return nullptr;
  }
  // Calls f(T&) for every loaded component of type T, in creation order, without a copy of the
  // list: f must not add or destroy components.
  template <class T, class F>
  void ForEach(F&& f) const {
    for (const TypedEntry& e : ListOf<T>().entries)
      if (!e.component->IsDestroyed()) f(*static_cast<T*>(e.typed));
  }
  // Changes whenever a component of type T joins or leaves the world (callers caching what they
  // found compare it).
  template <class T>
  unsigned long long TypeVersion() const {
    return ListOf<T>().version;
  }
  SceneObject* FindObject(const std::string& name) const;
  std::size_t ObjectCount() const { return _objects.size(); }

  // Builds several objects at once: components added inside `build` get their creation and
  // enable callbacks after it returns, in execution order (scenes and templates use this).
  void Build(const std::function<void()>& build);
  bool IsBuilding() const { return _buildDepth > 0; }

  // --- Scenes ------------------------------------------------------------------------------
  using SceneBuilder = std::function<void(World&)>;
  void RegisterScene(const std::string& name, SceneBuilder builder);
  bool HasScene(const std::string& name) const;
  // Single-scene load, deferred to the end of the frame. Unknown names log an error.
  void LoadScene(const std::string& name);
  // Builds the scene now (used to start the program with its first scene); never from inside a
  // frame, whose running components it would free.
  void LoadSceneNow(const std::string& name);
  const std::string& ActiveSceneName() const { return _activeScene; }
  Event<const std::string&> SceneLoaded;

  // --- The frame ---------------------------------------------------------------------------
  void RunFrame();
  // Application focus and pause, to every live component (then the systems' listeners).
  void BroadcastFocus(bool hasFocus);
  void BroadcastPause(bool paused);

  TimeState& TimeData() { return _time; }
  const TimeState& TimeData() const { return _time; }
  InputState& InputData() { return _input; }
  ScreenState& ScreenData() { return _screen; }
  RoutineScheduler& Routines() { return _routines; }
  RandomStream& RandomStreamNamed(std::string_view name);
  std::uint64_t Seed() const { return _seed; }
  IFrameClock& Clock() { return *_clock; }

  // --- Systems -----------------------------------------------------------------------------
  template <class T, class... Args>
  T& AddSystem(Args&&... args) {
    auto system = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *system;
    _systemsByType[std::type_index(typeid(T))] = system.get();
    _systems.push_back(std::move(system));
    return ref;
  }
  template <class T>
  T* GetSystem() const {
    auto it = _systemsByType.find(std::type_index(typeid(T)));
    return it == _systemsByType.end() ? nullptr : static_cast<T*>(it->second);
  }

  // Changes whenever the shape of the scene may have changed: a component added or destroyed,
  // an object re-parented, re-ordered among its siblings, renamed, activated or deactivated, a
  // component enabled or disabled. Caches of what the scene looks like compare it.
  unsigned long long StructureVersion() const { return _structureVersion; }
  void NoteStructureChanged() { ++_structureVersion; }
  // Counts renames of objects (lookups by name compare it).
  unsigned long long RenameCount() const { return _renames; }
  void NoteRenamed() { ++_renames; }
  // Counts moves of transforms watched in the current round (Transform::Watch), such as those
  // the UI's hits depend on.
  unsigned long long WatchedMoves() const { return _watchedMoves; }
  void NoteWatchedMove() { ++_watchedMoves; }
  // Ends every watch: from now on only the transforms watched again count in WatchedMoves.
  void RenewWatches() { ++_watchRound; }
  unsigned long long WatchRound() const { return _watchRound; }

  // Optional: told where each phase of the frame begins (benchmarks time the frame with it).
  void SetPhaseListener(FramePhaseListener* listener) { _phaseListener = listener; }

  // Called before every frame's input sampling, e.g. by scripted input sources.
  Event<> BeforeInput;
  bool IsShuttingDown() const { return _shuttingDown; }

 private:
  friend class SceneObject;
  friend class Component;

  struct TypedEntry {
    Component* component;
    void* typed;  // the same component as the list's type (a cast done once, when it joined)
  };
  struct TypedList {
    void* (*cast)(Component*);
    std::vector<TypedEntry> entries;  // creation order
    unsigned long long version = 0;
  };
  template <class T>
  static void* CastTo(Component* c) {
    return Detail::ComponentAs<T>(c);
  }
  template <class T>
  const TypedList& ListOf() const {
    const std::size_t slot = Detail::TypeSlot<T>();
    if (slot < _typed.size() && _typed[slot]) return *_typed[slot];
    return MakeList(slot, &CastTo<T>);
  }
  const TypedList& MakeList(std::size_t slot, void* (*cast)(Component*)) const;
  void MarkPhase(FramePhase phase) {
    if (_phaseListener) _phaseListener->OnPhase(phase);
  }

  unsigned long long NextCreationIndex() { return ++_creationCounter; }
  void RegisterComponent(Component& component);
  void ComponentBecameLive(Component& component);
  void RunFirstFrames();
  void RunPhysicsSteps();
  void RunDeferredDestroys();
  void DestroyNow(SceneObject& object);
  void DestroyComponentNow(Component& component);
  void BuildScene(const std::string& name);
  void InsertIntoFrameList(Component& component);

  std::uint64_t _seed;
  std::unique_ptr<IFrameClock> _clock;
  TimeState _time;
  InputState _input;
  ScreenState _screen;
  RoutineScheduler _routines;
  std::map<std::string, RandomStream, std::less<>> _random;

  std::vector<std::unique_ptr<SceneObject>> _objects;  // creation order
  std::vector<Component*> _components;                 // creation order
  mutable std::vector<std::unique_ptr<TypedList>> _typed;  // by Detail::TypeSlot
  std::vector<Component*> _frameList;                  // execution order
  std::vector<Component*> _firstFramePending;
  std::vector<Component*> _buildPending;
  std::vector<SceneObject*> _destroyQueue;
  std::vector<Component*> _componentDestroyQueue;
  int _buildDepth = 0;
  unsigned long long _creationCounter = 0;

  std::map<std::string, SceneBuilder> _scenes;
  std::string _activeScene;
  std::string _pendingScene;
  int _activeSceneId = 1;
  int _nextSceneId = 2;

  std::vector<std::unique_ptr<System>> _systems;
  std::map<std::type_index, System*> _systemsByType;
  bool _shuttingDown = false;
  bool _inFrame = false;
  unsigned long long _structureVersion = 0;
  unsigned long long _watchedMoves = 0;
  unsigned long long _watchRound = 1;
  unsigned long long _renames = 0;
  FramePhaseListener* _phaseListener = nullptr;
};

// The id of the set of objects that survive scene loads.
inline constexpr int PERSISTENT_SCENE_ID = 0;

}  // namespace Engine
