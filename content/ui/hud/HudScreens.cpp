/*
 * Ties the HUD's builder functions to asset addresses, so that a screen is built when its address
 * is asked for and not at registration. RegisterHudScreens() passes each builder through
 * RegisterScreen(), which derives the address from the controller's class name, and on to
 * Register(), which skips addresses already taken.
 */
#include "content/ui/hud/HudScreens.h"

#include "content/ui/tutorials/TutorialOverlays.h"
#include "engine/assets/Assets.h"
#include "game/tutorials/TutorialController.h"
#include "game/ui/hud/BipedDamageIndicatorController.h"
#include "game/ui/hud/DamageFrameController.h"
#include "game/ui/hud/DamagedBoneDisplayController.h"
#include "game/ui/hud/EncouragementMessageController.h"
#include "game/ui/hud/HeightDisplayController.h"
#include "game/ui/hud/LevelIndicatorController.h"
#include "game/ui/hud/MoneyIndicatorController.h"
#include "game/ui/hud/ProgressBarController.h"
#include "game/ui/hud/SmashCamController.h"
#include "game/ui/feedback/EarningFeedbackController.h"
#include "modules/ui/MountAssetRefUi.h"

namespace Content {

namespace {
// The first factory for an address wins: a later one is dropped, which makes a repeated
// RegisterHudScreens() harmless.
void Register(const std::string& address, Engine::AssetFactory factory) {
  if (!Engine::AssetSystem::HasFactory(address)) Engine::AssetSystem::RegisterFactory(address, std::move(factory));
}

// T supplies only its CLASS_NAME. The builders share one signature, so the compiler would not
// notice a controller paired with another screen's builder.
template <class T>
void RegisterScreen(Engine::AssetFactory factory) {
  Register(Vesk::UIModule::Mounters::MountAssetRefUi::AddressOf(T::CLASS_NAME), std::move(factory));
}
}  // namespace

void RegisterHudScreens() {
  using namespace UI::Controllers;
  RegisterScreen<MoneyIndicatorController>(Hud::BuildMoneyIndicator);
  RegisterScreen<LevelIndicatorController>(Hud::BuildLevelIndicator);
  RegisterScreen<HeightDisplayController>(Hud::BuildHeightDisplay);
  RegisterScreen<ProgressBarController>(Hud::BuildProgressBar);
  RegisterScreen<BipedDamageIndicatorController>(Hud::BuildBipedDamageIndicator);
  RegisterScreen<DamageFrameController>(Hud::BuildDamageFrame);
  RegisterScreen<DamagedBoneDisplayController>(Hud::BuildDamagedBoneDisplay);
  RegisterScreen<EncouragementMessageController>(Hud::BuildEncouragementMessage);
  RegisterScreen<SmashCamController>(Hud::BuildSmashCam);
  RegisterScreen<EarningFeedbackController>(Hud::BuildEarningFeedback);
  // These two have addresses of their own, not ones made from a controller's class name, so they
  // go to Register() directly.
  Register(Game::Scripts::Utilities::Tutorials::TutorialController::OVERLAYS_ADDRESS, Tutorials::BuildTutorialOverlays);
  Register(Tutorials::HINT_ELEMENT_ADDRESS, Tutorials::BuildHintElement);
}

}  // namespace Content
