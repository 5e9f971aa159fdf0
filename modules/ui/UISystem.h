// The UI module: mounts screens from their assets into named contexts.
// FIXME: the smallest honest module the game frame needs (the main context, Mount through the
// asset mounter, Unmount); the full module with its contexts' messages comes with the screens.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/core/World.h"
#include "modules/ui/UiControllerBase.h"

namespace Vesk::UIModule {

class IUiMounter {
 public:
  virtual ~IUiMounter() = default;
  // Builds the screen asset at `address` under `parent` and calls `mounted` with its root.
  virtual void MountAddress(const std::string& address, Engine::Transform* parent,
                            std::function<void(Engine::SceneObject*)> mounted) = 0;
  virtual void Unmount(Controllers::UiController& controller) = 0;
};

namespace Mounters {
class MountAssetRefUi final : public IUiMounter {
 public:
  void MountAddress(const std::string& address, Engine::Transform* parent,
                    std::function<void(Engine::SceneObject*)> mounted) override;
  void Unmount(Controllers::UiController& controller) override;

 private:
  std::vector<Engine::Handle<Engine::SceneObject>> _roots;  // every screen this mounter built
};
}  // namespace Mounters

class UISystem final : public Engine::Component {
 public:
  static constexpr const char* MainContext = "main";
  Engine::Handle<Engine::SceneObject> contentRoot;  // authored: where the main context's screens go

  static UISystem* Instance();
  static void Initialize(std::unique_ptr<IUiMounter> mounter);
  static bool IsInitialized() { return *_initialized; }

  template <Controllers::ScreenController T>
  static void Mount(std::function<void(T&)> mounted = {}) {
    UISystem* system = Instance();
    if (!system || !*_initialized || !*_mounter) {
      Engine::Log::Error("UI module not found!");
      return;
    }
    Engine::Transform* root = system->contentRoot ? &system->contentRoot->GetTransform() : &system->GetTransform();
    (*_mounter)->MountAddress(std::string("UI/") + T::CLASS_NAME, root, [mounted](Engine::SceneObject* object) {
      if (!object) return;
      T* controller = object->GetComponentInChildren<T>(true);
      if (!controller) {
        Engine::Log::Error(std::string("UI: the screen asset has no ") + T::CLASS_NAME);
        return;
      }
      controller->Initialize();
      if (mounted) mounted(*controller);
    });
  }
  static void Unmount(Controllers::UiController& controller);

 private:
  static inline Engine::StaticField<bool> _initialized{false};
  static inline Engine::StaticField<std::shared_ptr<IUiMounter>> _mounter{};
  static inline Engine::StaticField<Engine::Handle<UISystem>> _instance{};
};

}  // namespace Vesk::UIModule
