// Base of the scene-wide controllers: `Instance()` finds the live instance on demand. Nothing
// registers on creation, so a destroyed controller is replaced by the next one found, and a caller
// that runs before the controller's object exists receives nullptr.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/StaticState.h"
#include "engine/core/World.h"

namespace Game::Scripts {

template <class T>
class Singleton : public Engine::Component {
 public:
  static T* Instance() {
    // One being destroyed is never the answer, whether or not it was looked up before.
    if (T* live = _instance->Get(); live && !live->IsDestroyed()) return live;
    Engine::World* world = Engine::World::CurrentOrNull();
    if (!world) return nullptr;
    // Every loaded object of the type, inactive ones included; the first one found.
    T* found = world->FindFirst<T>();
    *_instance = Engine::Handle<T>(found);
    return found;
  }

 private:
  static inline Engine::StaticField<Engine::Handle<T>> _instance{};
};

}  // namespace Game::Scripts
