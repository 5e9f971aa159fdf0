/*
 * Assembles the main scene and reads the level list it plays from. LevelList turns levels.json
 * into entries of an id and an asset address, and both public functions use it: one registers a
 * factory for each address, the other hands the same entries to the scene controller. An address
 * has to be registered before its level is loaded, or there is no factory to build it.
 */
#include "content/frame/MainScene.h"

#include "engine/assets/Assets.h"
#include "engine/assets/ContentData.h"
#include "content/economy/EconomyContent.h"
#include "content/levels/DrillLevelAsset.h"
#include "content/ui/panels/PanelScreens.h"
#include "engine/core/World.h"
#include "game/audio/GameAudioController.h"
#include "game/economy/UpgradeController.h"
#include "game/frame/CoroutineController.h"
#include "game/frame/GameController.h"
#include "game/frame/LevelBehaviour.h"
#include "game/frame/SceneController.h"
#include "game/tutorials/TutorialController.h"
#include "game/ui/panels/CrossfadeController.h"
#include "game/ui/hud/UiController.h"
#include "game/ui/feedback/VibrationController.h"
#include "game/world/ConfettiBehaviour.h"
#include "modules/ui/UISystem.h"

namespace Content {

namespace {

// Unusable entries are dropped and the rest close up, so a position in the result can differ from
// the one in the file: if the second of three entries has no asset, the third lands at index 1.
// Duplicates are kept. MissingRequiredContent applies the same entry test, so the two should
// change together.
std::vector<Game::Scripts::Controllers::LevelEntry> LevelList() {
  std::vector<Game::Scripts::Controllers::LevelEntry> list;
  const auto* levels = Engine::ContentData::File("levels.json").Node("levels");
  if (levels && levels->is_array()) {
    for (const auto& entry : *levels) {
      // The contains tests come first because reading an absent key of a const JSON object is
      // undefined.
      if (!entry.is_object() || !entry.contains("id") || !entry.contains("asset") || !entry["id"].is_string() ||
          !entry["asset"].is_string())
        continue;
      list.push_back({entry["id"].get<std::string>(), {entry["asset"].get<std::string>()}});
    }
  }
  return list;
}

}  // namespace

void RegisterLevelAssets() {
  // Every entry is a drill level in its own look and stack placement (content/levels).
  for (const auto& entry : LevelList()) Levels::RegisterDrillLevel(entry.id, entry.assetRef.address);
}

void BuildMainScene(Engine::World& world) {
  using namespace Game::Scripts;
  // Controllers first, the game root last: its creation starts the game and reaches them all.
  auto& ui = world.CreateObject("UISystem");
  auto& uiSystem = ui.AddComponent<Vesk::UIModule::UISystem>();
  auto& canvas = world.CreateObject("Canvas", &ui.GetTransform());
  uiSystem.contentRoot = Engine::Handle<Engine::SceneObject>(&canvas);

  world.CreateObject("CoroutineController").AddComponent<Controllers::CoroutineController>();
  auto& upgrades = world.CreateObject("UpgradeController").AddComponent<Controllers::UpgradeController>();
  // If the icon resource does not load, the controller keeps the dictionary it was created with.
  if (auto icons = Engine::Resources::Load<Controllers::UpgradeIconDictionary>(UPGRADE_ICONS_RESOURCE))
    upgrades.UpgradeIconDictionary = *icons;
  world.CreateObject("HUD").AddComponent<Game::Scripts::Controllers::UiController>();
  BuildCrossfade(world);
  world.CreateObject("VibrationController").AddComponent<Controllers::VibrationController>();
  world.CreateObject("Tutorials").AddComponent<Utilities::Tutorials::TutorialController>();
  world.CreateObject("Confetti").AddComponent<Behaviours::ConfettiBehaviour>();
  world.CreateObject("Audio").AddComponent<Audio::GameAudioController>();
  auto& scenes = world.CreateObject("SceneController").AddComponent<Controllers::SceneController>();
  // The list must be in place before the game root is created on the next line, since that starts
  // the game.
  scenes._levelList = LevelList();
  world.CreateObject("GameController").AddComponent<Controllers::GameController>();
}

}  // namespace Content
