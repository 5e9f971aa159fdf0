#include "modules/ui/UISystem.h"

#include "engine/assets/Assets.h"

namespace Vesk::UIModule {

UISystem* UISystem::Instance() {
  if (UISystem* live = _instance->Get()) return live;
  Engine::World* world = Engine::World::CurrentOrNull();
  UISystem* found = world ? world->FindFirst<UISystem>() : nullptr;
  *_instance = Engine::Handle<UISystem>(found);
  return found;
}

void UISystem::Initialize(std::unique_ptr<IUiMounter> mounter) {
  if (*_initialized) {
    Engine::Log::Warning("UI module already initialized!");
    return;
  }
  UISystem* system = Instance();
  if (!system) {
    Engine::Log::Error("UI module not found!");
    return;
  }
  if (!mounter) {
    Engine::Log::Error("Provided mounter does NOT exist!", &system->Owner());
    return;
  }
  *_mounter = std::move(mounter);
  *_initialized = true;
}

void UISystem::Unmount(Controllers::UiController& controller) {
  if (*_mounter) (*_mounter)->Unmount(controller);
}

namespace Mounters {

void MountAssetRefUi::MountAddress(const std::string& address, Engine::Transform* parent,
                                   std::function<void(Engine::SceneObject*)> mounted) {
  auto& assets = Engine::AssetSystem::Of(Engine::World::Current());
  auto op = assets.InstantiateAsync(address, parent);
  op->OnCompleted([this, mounted](Engine::AsyncInstantiation& done) {
    if (done.Result()) _roots.emplace_back(done.Result());
    mounted(done.Result());
  });
}

void MountAssetRefUi::Unmount(Controllers::UiController& controller) {
  auto& assets = Engine::AssetSystem::Of(Engine::World::Current());
  for (auto it = _roots.begin(); it != _roots.end(); ++it) {
    Engine::SceneObject* root = it->Get();
    if (root && controller.GetTransform().IsChildOf(root->GetTransform())) {
      _roots.erase(it);
      assets.Release(*root);
      return;
    }
  }
  Engine::Log::Warning("UI: unmounting a screen this mounter did not mount: " + controller.Name());
}

}  // namespace Mounters

}  // namespace Vesk::UIModule
