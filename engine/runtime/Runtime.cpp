/*
 * Builds one engine and takes it down again. Create readies the store, makes the World, binds
 * Prefs to that store and only then installs the systems. Shutdown sends the leaving broadcasts
 * before closing the store, and the destructor runs it too if nobody has.
 */
#include "engine/runtime/Runtime.h"

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/camera/CameraSystem.h"
#include "engine/particles/ParticleSimulation.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/EventSystem.h"

namespace Engine {

std::unique_ptr<Runtime> Runtime::Create(RuntimeOptions options, std::string* error) {
  std::unique_ptr<Runtime> runtime(new Runtime());
  if (options.dataDir) {
    auto opened = PrefsStore::Open(*options.dataDir, PrefsStore::OpenMode::Game);
    if (!opened) {
      if (error) *error = opened.message;
      return nullptr;
    }
    runtime->_store = std::move(opened.store);
  } else {
    runtime->_store = PrefsStore::InMemory();
  }

  WorldOptions worldOptions;
  worldOptions.seed = options.seed;
  worldOptions.clock = std::move(options.clock);
  runtime->_world = std::make_unique<World>(std::move(worldOptions));
  World& world = *runtime->_world;
  auto& screen = world.ScreenData();
  screen.width = options.screenWidth;
  screen.height = options.screenHeight;
  screen.refreshRate = options.refreshRate;
  // Prefs gets a raw pointer while the runtime keeps ownership, so the destructor has to unbind
  // it.
  Prefs::Bind(runtime->_store.get());

  // Systems in frame order (each phase calls them in install order).
  UI::EventSystem::Of(world);
  Physics::PhysicsWorld::Of(world);
  Animation::AnimationSystem::Of(world);
  Particles::ParticleSimulation::Of(world);
  world.AddSystem<TweenSystem>();
  AssetSystem::Of(world);
  CameraSystem::Of(world);
  return runtime;
}

bool Runtime::Shutdown() {
  if (_shutDown || !_world) return _saved;  // a runtime whose store did not open never started
  // Set before the broadcasts, so a handler that calls Shutdown again returns at once instead of
  // broadcasting twice.
  _shutDown = true;
  _world->BroadcastFocus(false);
  _world->BroadcastPause(true);
  if (_store && !_store->Close()) {
    _saved = false;
    Log::Error("The store could not be flushed before closing");
  }
  return _saved;
}

Runtime::~Runtime() {
  Shutdown();
  // Reset by hand so the systems are destroyed while Prefs is still bound; left to member
  // destruction, they would go after the unbinding.
  _world.reset();
  Prefs::Bind(nullptr);
}

}  // namespace Engine
