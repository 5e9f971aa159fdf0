// A fresh engine world with an in-memory store bound, for tests of game code that only needs the
// world's statics, its resources and the store. Header-only: every test program compiles the
// support folder, and most of them do not link the store.
#pragma once

#include <memory>

#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/PrefsStore.h"

namespace Game::Testing {

class GameTestWorld {
 public:
  GameTestWorld() : _store(Engine::PrefsStore::InMemory()), _world(std::make_unique<Engine::World>()) {
    Engine::Prefs::Bind(_store.get());
  }
  ~GameTestWorld() {
    _world.reset();  // components may still read the store while they are destroyed
    if (Engine::Prefs::Bound() == _store.get()) Engine::Prefs::Bind(nullptr);
  }
  GameTestWorld(const GameTestWorld&) = delete;
  GameTestWorld& operator=(const GameTestWorld&) = delete;

  Engine::World& World() { return *_world; }
  Engine::PrefsStore& Store() { return *_store; }

  // Ends this world and starts the next one on the same store, as a relaunch of the game does.
  void Relaunch() {
    _world.reset();
    _world = std::make_unique<Engine::World>();
  }

 private:
  std::unique_ptr<Engine::PrefsStore> _store;
  std::unique_ptr<Engine::World> _world;
};

}  // namespace Game::Testing
