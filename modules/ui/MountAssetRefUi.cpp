/*
 * Builds a screen by turning a controller's class name into an asset address, instantiating that
 * asset asynchronously and passing the controller found on it to the caller. A loaded screen is
 * recorded in _instances before its controller is looked up, and Unmount searches that list to get
 * from a controller back to its screen. Both Unmount and a failed lookup end in Release, which
 * drops the record and hands the object back to the asset system.
 */
#include "modules/ui/MountAssetRefUi.h"

#include <algorithm>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Vesk::UIModule::Mounters {

void MountAssetRefUi::MountScreen(const UiControllerType& type, Engine::Transform* parent,
                                  std::function<void(Controllers::UiController<>&)> mounted) {
  const std::string address = AddressOf(type.className);
  auto& assets = Engine::AssetSystem::Of(Engine::World::Current());
  auto operation = assets.InstantiateAsync(address, parent);
  operation->OnCompleted([this, address, find = type.find, mounted = std::move(mounted)](
                             Engine::AsyncInstantiation& done) {
    Engine::SceneObject* screen = done.Result();
    if (!screen) {
      Engine::Log::Error("UI: the screen \"" + address + "\" could not be loaded");
      return;
    }
    // Screens destroyed by other means leave dead handles behind; clearing them on each successful
    // load keeps the list from growing.
    std::erase_if(_instances, [](const auto& h) { return !h.Exists(); });
    _instances.emplace_back(screen);
    Controllers::UiController<>* controller = find ? find(*screen) : nullptr;
    if (!controller) {
      // A screen its callers cannot reach would only leak: it goes again at once.
      Engine::Log::Error("UI: the screen \"" + address + "\" has no controller of that class", screen);
      Release(*screen);
      return;
    }
    if (mounted) mounted(*controller);
  });
}

void MountAssetRefUi::Unmount(Controllers::UiController<>& controller) {
  // The nearest mounted screen holding the controller: a screen mounted inside another is released
  // on its own, the outer one stays.
  for (Engine::Transform* node = &controller.GetTransform(); node; node = node->Parent()) {
    for (const auto& instance : _instances) {
      Engine::SceneObject* screen = instance.Get();
      if (screen && &screen->GetTransform() == node) {
        // Release erases from _instances, the vector being iterated here, so the return has to
        // follow at once.
        Release(*screen);
        return;
      }
    }
  }
  Engine::Log::Warning("UI: unmounting a screen this mounter did not mount: " + controller.Name());
}

void MountAssetRefUi::Release(Engine::SceneObject& screen) {
  // The record is dropped while the screen still exists to be compared with; dead handles go in
  // the same pass.
  std::erase_if(_instances, [&](const auto& h) { return !h.Exists() || h.Get() == &screen; });
  Engine::AssetSystem::Of(screen.GetWorld()).Release(screen);
}

}  // namespace Vesk::UIModule::Mounters
