/*
 * Makes UI screens available by address, each factory creating an object that is named after its
 * controller class and carries that controller.
 */
#include "content/ui/Screens.h"

#include "content/ui/panels/PanelScreens.h"
#include "content/ui/hud/HudScreens.h"
#include "engine/assets/Assets.h"
#include "engine/core/World.h"
#include "game/ui/hud/BipedDamageIndicatorController.h"
#include "game/ui/hud/HudSeams.h"

namespace Content {

namespace {
// T needs a CLASS_NAME, which serves as both the address after "UI/" and the object's name.
template <class T>
void RegisterScreen() {
  const std::string address = std::string("UI/") + T::CLASS_NAME;
  // An address already taken keeps its factory, so calling this again changes nothing.
  if (Engine::AssetSystem::HasFactory(address)) return;
  Engine::AssetSystem::RegisterFactory(address, [](Engine::World& world, Engine::Transform* parent) -> Engine::SceneObject& {
    auto& root = world.CreateObject(T::CLASS_NAME, parent);
    root.template AddComponent<T>();
    return root;
  });
}
}  // namespace

void RegisterScreens() {
  RegisterHudScreens();
  RegisterScreen<UI::Controllers::BipedDamageIndicatorController>();
  RegisterScreen<UI::Controllers::DamagedBoneDisplayController>();
  RegisterScreen<UI::Controllers::DamageFrameController>();
  RegisterScreen<UI::Controllers::EncouragementMessageController>();
  RegisterScreen<UI::Controllers::HeightDisplayController>();
  RegisterScreen<UI::Controllers::SmashCamController>();
  RegisterPanelScreens();
}

}  // namespace Content
