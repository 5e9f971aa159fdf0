// How screens come into being: a mounter builds the screen of a controller type under a node and
// hands the controller back once it exists, and destroys a screen given its controller.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "modules/ui/UiControllerBase.h"

namespace Vesk::UIModule {

// A controller class as a mounter sees it: its name and how to find it on a built screen.
struct UiControllerType {
  std::string className;
  // The controller of this type on the screen (its root or anything below), or nullptr.
  std::function<Controllers::UiController<>*(Engine::SceneObject& screen)> find;

  template <Controllers::ScreenController T>
  static UiControllerType Of() {
    return {T::CLASS_NAME, [](Engine::SceneObject& screen) -> Controllers::UiController<>* {
              return screen.GetComponentInChildren<T>(true);
            }};
  }
};

class IUiMounter {
 public:
  virtual ~IUiMounter() = default;

  // Creates a screen whose controller is a T under `parent` and calls `mounted` once it exists.
  template <Controllers::ScreenController T>
  void Mount(Engine::Transform* parent, std::function<void(T&)> mounted) {
    MountScreen(UiControllerType::Of<T>(), parent,
                [mounted = std::move(mounted)](Controllers::UiController<>& controller) {
                  if (mounted) mounted(static_cast<T&>(controller));
                });
  }
  // Destroys the screen of `controller`.
  virtual void Unmount(Controllers::UiController<>& controller) = 0;

  // What Mount<T> reaches; `mounted` is called at most once, never for a screen that failed.
  virtual void MountScreen(const UiControllerType& type, Engine::Transform* parent,
                           std::function<void(Controllers::UiController<>&)> mounted) = 0;
};

}  // namespace Vesk::UIModule
