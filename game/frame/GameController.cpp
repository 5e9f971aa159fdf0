/*
 * Starts the game's services in a fixed order and then keeps levels coming. LoadGame prepares the
 * scene and listens for its end; OnGameEnded counts a success, saves, covers the screen, disposes
 * the old level and calls LoadGame again. Settings and progress live in the preference store, and
 * Save is the one place that flushes it.
 */
#include "game/frame/GameController.h"

#include <algorithm>
#include <memory>

#include "engine/core/Input.h"
#include "engine/core/Saturating.h"
#include "engine/core/Screen.h"
#include "engine/prefs/Prefs.h"
#include "game/frame/SaveEvent.h"
#include "game/frame/SceneController.h"
#include "game/frame/StoredValue.h"
#include "game/ui/panels/CrossfadeController.h"
#include "game/ui/hud/UiController.h"
#include "game/ui/feedback/Vibrator.h"
#include "modules/inventory/InventoryModule.h"
#include "modules/inventory/InventoryPrefsJsonProvider.h"
#include "modules/inventory/ItemDatabaseModule.h"
#include "modules/ui/UISystem.h"
#include "services/ads/OV_AdUtility.h"

namespace Game::Scripts::Controllers {

using Engine::Prefs;

// A count below 0 (or not a whole number) is corrupted progress: it plays from the first level.
int GameController::CompletedLevelCount() {
  return Helpers::ReadStoredInt(COMPLETED_LEVEL_COUNT_KEY, 0, 0, [] { return 0; });
}

void GameController::SetCompletedLevelCount(int value) {
  Prefs::SetInt(COMPLETED_LEVEL_COUNT_KEY, std::max(value, 0));
  CompletedLevelCountChanged.Raise(Prefs::GetInt(COMPLETED_LEVEL_COUNT_KEY, 0));
}

// A switch that was never stored reads as on, and any stored value above 0 counts as on.
bool GameController::VibrationEnabled() const { return Prefs::GetInt(VIBRATION_ENABLED_KEY, 1) > 0; }
// Takes effect on the haptics at once, whereas the sound and music setters only store their value.
void GameController::SetVibrationEnabled(bool enabled) {
  Helpers::Vibrator::SetHapticsActive(enabled);
  Prefs::SetInt(VIBRATION_ENABLED_KEY, enabled ? 1 : 0);
}
bool GameController::SfxEnabled() const { return Prefs::GetInt(SFX_ENABLED_KEY, 1) > 0; }
void GameController::SetSfxEnabled(bool enabled) { Prefs::SetInt(SFX_ENABLED_KEY, enabled ? 1 : 0); }
bool GameController::MusicEnabled() const { return Prefs::GetInt(MUSIC_ENABLED_KEY, 1) > 0; }
void GameController::SetMusicEnabled(bool enabled) { Prefs::SetInt(MUSIC_ENABLED_KEY, enabled ? 1 : 0); }

void GameController::SetIsInitialized(bool value) {
  if (value == _isInitialized) return;
  // Set before the event is raised, because the handlers made by DoAfterInitialized check this
  // flag.
  _isInitialized = value;
  Initialized.Raise(value);
}

void GameController::DoAfterInitialized(std::function<void()> action) {
  if (_isInitialized) {
    action();
    return;
  }
  // The handler needs its own id to unsubscribe, but Subscribe returns it only after the handler
  // has been built. Both therefore share one heap value that is filled in afterwards.
  auto id = std::make_shared<Engine::SubscriptionId>(Engine::NO_SUBSCRIPTION);
  Engine::Handle<GameController> self(this);
  *id = Initialized.Subscribe([self, id, action](bool) {
    GameController* controller = self.Get();
    if (!controller || !controller->_isInitialized) return;
    // Unsubscribed before the action runs, so a later change of the flag cannot run it a second
    // time.
    Initialized.Unsubscribe(*id);
    action();
  });
}

void GameController::OnCreate() {
  Engine::Input::SetMultiTouchEnabled(false);
  Vesk::UIModule::UISystem::Initialize(std::make_unique<Vesk::UIModule::Mounters::MountAssetRefUi>());
  Engine::Screen::SetTargetFrameRate(Engine::Screen::RefreshRate());
  Engine::Screen::SetOrientation(Engine::ScreenOrientation::Portrait);
  Vesk::InventoryModule::ItemDatabaseModule::Initialize();
  Vesk::InventoryModule::InventoryModule::Initialize(
      std::make_shared<Vesk::InventoryModule::Runtime::InventoryPrefsJsonProvider>());
  // Announced before the HUD and the first level are set up, so a waiting action cannot count on
  // either.
  SetIsInitialized(true);
  // The stored switch reaches the haptics library at start-up too, so "off" survives a relaunch.
  Helpers::Vibrator::SetHapticsActive(VibrationEnabled());
  UiController::InitializeHud();
  LoadGame();
}

void GameController::LoadGame() {
  SceneController* scenes = SceneController::Instance();
  scenes->Initialize([] {
    SceneController::Instance()->StartGame();
    if (auto* crossfade = UI::Controllers::CrossfadeController::Instance()) crossfade->FadeOut();
  });
  _gameEndedSubscription.Reset();
  _gameEndedSubscription = Engine::ScopedSubscription::To(SceneController::GameEnded, [this](bool success) { OnGameEnded(success); });
}

void GameController::OnGameEnded(bool success) {
  // Dropped first, so a second end signal from the same level cannot count it twice; LoadGame
  // subscribes again for the next one.
  _gameEndedSubscription.Reset();
  if (success) SetCompletedLevelCount(Engine::SaturatingAdd(CompletedLevelCount(), 1));
  // Saved at once, so a crash or a killed process loses at most the level in progress.
  Save();
  Engine::Handle<GameController> self(this);
  // Runs once the screen is covered, or immediately if there is no crossfade. The old scene is
  // disposed before the next load begins.
  auto afterCover = [self] {
    if (!self) return;
    Tarnwick::Ostravane::Production::OV_AdUtility::ShowInterstitialAd("");
    SceneController::Instance()->Dispose();
    self->LoadGame();
  };
  if (auto* crossfade = UI::Controllers::CrossfadeController::Instance()) crossfade->FadeIn(afterCover);
  else afterCover();
}

// The flush comes last, so that it includes what the listeners of the event and the inventory have
// just written.
void GameController::Save() {
  Events::SaveEvent::Raise();
  Vesk::InventoryModule::InventoryModule::Write();
  Prefs::Save();
}

// Losing focus and pausing both save, because a mobile system may end an app in the background
// without further notice.
void GameController::OnFocusChanged(bool hasFocus) {
  if (!hasFocus) Save();
}

void GameController::OnPause(bool paused) {
  if (paused) Save();
}

void GameController::OnDestroy() {
  _gameEndedSubscription.Reset();
}

}  // namespace Game::Scripts::Controllers
