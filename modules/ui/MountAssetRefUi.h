// The mounter the game uses: a screen is the asset at "UI/" + its controller's class name,
// instantiated asynchronously under the context's node and released again to unmount it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "modules/ui/IUiMounter.h"

namespace Vesk::UIModule::Mounters {

class MountAssetRefUi final : public IUiMounter {
 public:
  static constexpr const char* ADDRESS_PREFIX = "UI/";
  static std::string AddressOf(const std::string& className) { return ADDRESS_PREFIX + className; }

  void MountScreen(const UiControllerType& type, Engine::Transform* parent,
                   std::function<void(Controllers::UiController<>&)> mounted) override;
  void Unmount(Controllers::UiController<>& controller) override;

 private:
  void Release(Engine::SceneObject& screen);
  std::vector<Engine::Handle<Engine::SceneObject>> _instances;  // every live screen built here
};

}  // namespace Vesk::UIModule::Mounters
