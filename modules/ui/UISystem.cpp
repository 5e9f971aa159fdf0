/*
 * Keeps a map of named contexts and sends the mounting and unmounting of screens through one
 * shared mounter. A mount passes from MountInto to the mounter, and its callback initialises the
 * controller, lists it in the context and then informs the caller. Because loading may finish
 * later, the callback first checks that the context is still in the map. Initialize has to succeed
 * before screens can be mounted, since it stores the mounter and creates the main context. The
 * static functions find the component through Instance, which caches it.
 */
#include "modules/ui/UISystem.h"

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Vesk::UIModule {

namespace {
constexpr const char* MODULE_NOT_FOUND = "UI module not found!";

std::string Quoted(const std::string& format, const std::string& id) { return format + "\"" + id + "\""; }

// The context is still one of the module's (not unmounted since the mount began).
bool IsMounted(const std::shared_ptr<UiContext>& context) {
  // Contexts are compared by pointer, not by id: if "shop" is unmounted and mounted again during a
  // load, the new context does not count as the old one.
  UISystem* system = context ? UISystem::Instance() : nullptr;
  if (!system) return false;
  for (const auto& [id, c] : system->Contexts())
    if (c == context) return true;
  return false;
}

// Unmounting one screen can take others in the same list with it, so each handle is tested just
// before use: it must resolve, and neither the controller nor its owner may be destroyed.
bool StillMounted(const Engine::Handle<Controllers::UiController<>>& handle) {
  const Controllers::UiController<>* controller = handle.Get();
  return controller && !controller->IsDestroyed() && !controller->Owner().IsDestroyed();
}
}  // namespace

UISystem* UISystem::Instance() {
  if (UISystem* live = _instance->Get()) return live;
  // The search result is cached even when it is null; a null handle fails the test above, so the
  // next call searches again.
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
    Engine::Log::Error(MODULE_NOT_FOUND);
    return;
  }
  // The failure exits up to here leave _initialized false, so a later call with a mounter can
  // still succeed.
  if (!mounter) {
    Engine::Log::Error("Provided mounter does NOT exist!", &system->Owner());
    return;
  }
  *_mounter = std::move(mounter);
  *_initialized = true;
  MountContext(MAIN_CONTEXT, system->contentRoot);
}

std::shared_ptr<UiContext> UISystem::MountContext(const std::string& id, Engine::Handle<Engine::SceneObject> root) {
  UISystem* system = Instance();
  if (!system) {
    Engine::Log::Error(MODULE_NOT_FOUND);
    return nullptr;
  }
  if (system->_contexts.count(id) > 0) {
    Engine::Log::Error(Quoted("Context already exists: ", id));
    return nullptr;
  }
  auto context = std::make_shared<UiContext>();
  context->root = std::move(root);
  system->_contexts.emplace(id, context);
  return context;
}

std::shared_ptr<UiContext> UISystem::GetContext(const std::string& id) {
  UISystem* system = Instance();
  if (!system) {
    Engine::Log::Error(MODULE_NOT_FOUND);
    return nullptr;
  }
  auto it = system->_contexts.find(id);
  if (it == system->_contexts.end()) {
    Engine::Log::Error(Quoted("No context with id: ", id));
    return nullptr;
  }
  return it->second;
}

void UISystem::UnmountContext(const std::string& id) {
  UISystem* system = Instance();
  if (!system) {
    Engine::Log::Error(MODULE_NOT_FOUND);
    return;
  }
  auto it = system->_contexts.find(id);
  if (it == system->_contexts.end()) {
    Engine::Log::Error(Quoted("No context with id: ", id));
    return;
  }
  // This copy keeps the context alive through the teardown, even if the map entry disappears
  // meanwhile.
  std::shared_ptr<UiContext> context = it->second;
  // The list is moved out before the loop, so a Forget triggered by a screen's teardown edits the
  // emptied list and not the one being iterated.
  const auto interfaces = std::exchange(context->interfaces, {});
  if (*_mounter)
    for (const auto& handle : interfaces)
      if (StillMounted(handle)) (*_mounter)->Unmount(*handle.Get());
  // Looked up again: an unmounted screen's teardown may have touched the contexts.
  auto again = system->_contexts.find(id);
  // The pointer comparison spares a different context that was registered under the same id during
  // the teardown.
  if (again != system->_contexts.end() && again->second == context) system->_contexts.erase(again);
}

void UISystem::MountInto(const std::shared_ptr<UiContext>& context, const UiControllerType& type,
                         std::function<void(Controllers::UiController<>&)> mounted) {
  if (!context) return;
  if (!*_mounter) {
    Engine::Log::Error("UI module is not initialized: \"" + type.className + "\" was not mounted");
    return;
  }
  // A root that was never set passes this test and the screen is mounted with a null parent; a
  // root that was set but has since been destroyed stops the mount.
  if (context->root.Raw() && !context->root.Exists()) {
    Engine::Log::Error("UI: the root of the context is gone; \"" + type.className + "\" was not mounted");
    return;
  }
  // Weak references keep a pending load from prolonging the life of the context or the mounter.
  std::weak_ptr<UiContext> weakContext = context;
  std::weak_ptr<IUiMounter> weakMounter = *_mounter;
  (*_mounter)->MountScreen(type, context->root ? &context->root->GetTransform() : nullptr,
                           [weakContext, weakMounter, mounted = std::move(mounted)](Controllers::UiController<>& controller) {
                             // The lock fails once the context has no owners left; IsMounted also
                             // catches a context that was removed from the map but is still held
                             // by a caller.
                             std::shared_ptr<UiContext> live = weakContext.lock();
                             if (!IsMounted(live)) {
                               // Its context was unmounted while the screen loaded.
                               if (auto mounter = weakMounter.lock()) mounter->Unmount(controller);
                               return;
                             }
                             // The order matters: the caller receives an initialised controller
                             // that is already listed, so it may open it or even unmount it from
                             // inside the callback.
                             controller.Initialize();
                             live->interfaces.emplace_back(&controller);
                             if (mounted) mounted(controller);
                           });
}

void UISystem::Unmount(Controllers::UiController<>& controller) {
  if (!*_mounter) {
    Engine::Log::Error("UI module is not initialized: \"" + controller.Name() + "\" was not unmounted");
    return;
  }
  // Done before the mounter runs, while the controller still exists and its handle can be matched.
  Forget(controller);
  (*_mounter)->Unmount(controller);
}

void UISystem::Forget(const Controllers::UiController<>& controller) {
  UISystem* system = Instance();
  if (!system) return;
  // The controller does not record its context, so every context is searched; dead handles are
  // dropped along the way.
  for (auto& [id, context] : system->_contexts)
    std::erase_if(context->interfaces, [&](const auto& handle) {
      return !handle.Exists() || handle.Get() == &controller;
    });
}

}  // namespace Vesk::UIModule
