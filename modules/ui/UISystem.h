// The UI module: screens are mounted on demand into named contexts (the main one sits under the
// authored content root) through the mounter given at start-up. Every failure is a log line and
// the operation then does nothing; nothing here throws.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/StaticState.h"
#include "modules/ui/IUiMounter.h"
#include "modules/ui/MountAssetRefUi.h"
#include "modules/ui/UiContext.h"
#include "modules/ui/UiControllerBase.h"

namespace Vesk::UIModule {

class UISystem final : public Engine::Component {
 public:
  static constexpr const char* MAIN_CONTEXT = "main";

  Engine::Handle<Engine::SceneObject> contentRoot;  // authored: where the main context's screens go

  const std::map<std::string, std::shared_ptr<UiContext>>& Contexts() const { return _contexts; }

  // The cached component while it exists, else the first one found in the loaded scenes.
  static UISystem* Instance();
  // Once per process (per world): keeps the mounter and mounts the main context.
  static void Initialize(std::unique_ptr<IUiMounter> mounter);
  static bool IsInitialized() { return *_initialized; }

  // Null when the module is missing or the id is taken (both logged).
  static std::shared_ptr<UiContext> MountContext(const std::string& id, Engine::Handle<Engine::SceneObject> root);
  // Null when the module is missing or no such context exists (both logged).
  static std::shared_ptr<UiContext> GetContext(const std::string& id);
  // Unmounts the context's screens in mount order, then forgets the context.
  static void UnmountContext(const std::string& id);

  // Mounts a screen of controller T into the main context, a named one or a given one. Returns at
  // once; on a later frame the controller is initialised, listed in its context and handed to
  // `mounted`. Without a context nothing is created and `mounted` never runs.
  template <Controllers::ScreenController T>
  static void Mount(std::function<void(T&)> mounted = {}) {
    Mount<T>(GetContext(MAIN_CONTEXT), std::move(mounted));
  }
  template <Controllers::ScreenController T>
  static void Mount(const std::string& context, std::function<void(T&)> mounted = {}) {
    Mount<T>(GetContext(context), std::move(mounted));
  }
  template <Controllers::ScreenController T>
  static void Mount(const std::shared_ptr<UiContext>& context, std::function<void(T&)> mounted = {}) {
    MountInto(context, UiControllerType::Of<T>(),
              [mounted = std::move(mounted)](Controllers::UiController<>& controller) {
                if (mounted) mounted(static_cast<T&>(controller));
              });
  }

  // Destroys the controller's screen through the mounter.
  static void Unmount(Controllers::UiController<>& controller);

 private:
  static void MountInto(const std::shared_ptr<UiContext>& context, const UiControllerType& type,
                        std::function<void(Controllers::UiController<>&)> mounted);
  static void Forget(const Controllers::UiController<>& controller);

  std::map<std::string, std::shared_ptr<UiContext>> _contexts;

  static inline Engine::StaticField<bool> _initialized{false};
  static inline Engine::StaticField<std::shared_ptr<IUiMounter>> _mounter{};
  static inline Engine::StaticField<Engine::Handle<UISystem>> _instance{};
};

}  // namespace Vesk::UIModule
