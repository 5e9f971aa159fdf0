/*
 * Reads the live controllers at the moment of the call and hands the level answers to the callback
 * before returning.
 */
#include "game/frame/GameProgressHooks.h"

#include "game/frame/GameController.h"
#include "game/frame/SceneController.h"

namespace Game::Scripts::Controllers {

void GameProgressHooks::GetCurrentLevelIndex(const std::function<void(int)>& callback) {
  callback(GameController::CompletedLevelCount());
}

void GameProgressHooks::GetCurrentLevelTag(const std::function<void(const std::string&)>& callback) {
  const auto* scenes = SceneController::Instance();
  const auto* entry = scenes ? scenes->CurrentLevelEntry() : nullptr;
  callback(entry ? entry->id : std::string());
}

// The callback is not invoked here, so a caller must not wait for it.
void GameProgressHooks::GetAdditionalAnalytics(const std::function<void(const AnalyticBindings::ParameterMap&)>&) {}

}  // namespace Game::Scripts::Controllers
