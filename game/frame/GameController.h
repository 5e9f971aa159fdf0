// The root of the game in the main scene: start-up order, the persisted completed-level count
// and settings switches, the save triggers, and the endless cycle of levels.
#pragma once

#include <functional>

#include "engine/core/Event.h"
#include "game/frame/Singleton.h"

namespace Game::Scripts::Controllers {

class GameController final : public Singleton<GameController> {
 public:
  static inline Engine::StaticEvent<bool> Initialized{};
  static inline Engine::StaticEvent<int> CompletedLevelCountChanged{};

  static constexpr const char* COMPLETED_LEVEL_COUNT_KEY = "CompletedLevelCount";
  static constexpr const char* VIBRATION_ENABLED_KEY = "VibrationEnabled";
  static constexpr const char* SFX_ENABLED_KEY = "SfxEnabled";
  static constexpr const char* MUSIC_ENABLED_KEY = "MusicEnabled";

  // Read from the store at every access; nothing is cached.
  static int CompletedLevelCount();
  // Stores the value clamped to 0..2147483647, then announces the value read back.
  static void SetCompletedLevelCount(int value);
  bool VibrationEnabled() const;
  void SetVibrationEnabled(bool enabled);
  bool SfxEnabled() const;
  void SetSfxEnabled(bool enabled);
  bool MusicEnabled() const;
  void SetMusicEnabled(bool enabled);

  bool IsInitialized() const { return _isInitialized; }
  void SetIsInitialized(bool value);
  // Runs `action` now if start-up has finished, otherwise once when it finishes.
  void DoAfterInitialized(std::function<void()> action);

  void LoadGame();

 protected:
  void OnCreate() override;
  void OnFocusChanged(bool hasFocus) override;
  void OnPause(bool paused) override;
  void OnDestroy() override;

 private:
  void OnGameEnded(bool success);
  // SaveEvent, inventory write, store flush.
  void Save();

  bool _isInitialized = false;
  Engine::ScopedSubscription _gameEndedSubscription;
};

}  // namespace Game::Scripts::Controllers
