#include "game/replay/CrashSharing.h"

#include "engine/core/System.h"
#include "engine/core/World.h"

namespace Game::Replay::CrashSharing {

namespace {
// Held by the world so that each world's panels reach the saver installed for it.
class InstalledSaver final : public Engine::System {
 public:
  ICrashSaver* saver = nullptr;
};
}  // namespace

void Install(Engine::World& world, ICrashSaver* saver) {
  if (auto* installed = world.GetSystem<InstalledSaver>()) {
    installed->saver = saver;
  } else if (saver) {
    world.AddSystem<InstalledSaver>().saver = saver;
  }
}

ICrashSaver* Of(const Engine::World& world) {
  const auto* installed = world.GetSystem<InstalledSaver>();
  return installed ? installed->saver : nullptr;
}

}  // namespace Game::Replay::CrashSharing
