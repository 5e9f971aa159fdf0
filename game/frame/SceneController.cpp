/*
 * Picks a level from the list by the completed count, instantiates it asynchronously and runs it
 * to its end. StartGame has a level to start only once the asset requested by Initialize has
 * arrived. It listens for the level's score and completion; completion starts the EndOfLevel
 * routine, and closing the panel raises GameEnded. Dispose releases the level object and clears
 * the entry.
 */
#include "game/frame/SceneController.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "game/frame/GameController.h"
#include "game/ui/panels/GameOverPanelController.h"
#include "modules/ui/UISystem.h"
#include "services/analytics/OV_AnalyticsUtility.h"

namespace Game::Scripts::Controllers {

using Tarnwick::Ostravane::Production::OV_AnalyticsUtility;
using UI::Controllers::GameOverPanelController;

const LevelEntry& SceneController::GetLevelRefToLoad(int completedLevelCount) const {
  if (_levelList.empty()) throw std::out_of_range("SceneController: the level list has no entries");
  // Signed, so a negative count keeps its sign in the remainder: with 5 entries, 7 gives index 2
  // and -1 gives (-1 + 5) % 5 = 4.
  const auto size = static_cast<long long>(_levelList.size());
  // The stored count is read into range before it gets here; a negative one still lands on a level.
  const long long index = ((static_cast<long long>(completedLevelCount) % size) + size) % size;
  return _levelList[static_cast<size_t>(index)];
}

void SceneController::Initialize(std::function<void()> callback) {
  const LevelEntry& entry = GetLevelRefToLoad(GameController::CompletedLevelCount());
  auto& assets = Engine::AssetSystem::Of(Owner().GetWorld());
  auto creation = assets.InstantiateAsync(entry.assetRef.address);
  // A handle instead of a plain pointer, because the controller may be destroyed before the asset
  // arrives; the callback then returns early.
  Engine::Handle<SceneController> self(this);
  creation->OnCompleted([self](Engine::AsyncInstantiation& done) {
    SceneController* controller = self.Get();
    if (!controller) return;
    Engine::SceneObject* level = done.Result();
    auto* behaviour = level ? level->GetComponent<Behaviours::LevelBehaviour>() : nullptr;
    if (!behaviour) {
      // Nothing retries: a level asset without a level component is a content error.
      Engine::Log::Error("SceneController: the level asset \"" + done.Address() + "\" has no level component");
      return;
    }
    controller->_levelObject = Engine::Handle<Engine::SceneObject>(level);
    controller->_currentLevel = Engine::Handle<Behaviours::LevelBehaviour>(behaviour);
    behaviour->Initialize([self] {
      if (SceneController* c = self.Get(); c && c->_onInitialized) c->_onInitialized();
    });
  });
  // Recorded without waiting for the asset, so the level's id can be reported while the object is
  // still loading.
  _currentLevelEntry = entry;
  _hasEntry = true;
  _onInitialized = std::move(callback);
}

void SceneController::StartGame() {
  UnsubscribeLevel();
  _completedSubscription = Engine::ScopedSubscription::To(Behaviours::LevelBehaviour::Completed, [this](bool success) { OnLevelCompleted(success); });
  _scoreSubscription = Engine::ScopedSubscription::To(Behaviours::LevelBehaviour::ScoreObtained, [this](int score) { _performanceValue = score; });
  // The subscriptions are already in place, so a score or completion raised inside GameStart is
  // still received.
  if (auto* level = CurrentLevel()) level->GameStart();
  GameStarted.Raise();
}

void SceneController::UnsubscribeLevel() {
  _completedSubscription.Reset();
  _scoreSubscription.Reset();
}

void SceneController::OnLevelCompleted(bool isSuccess) {
  // Limits each StartGame to one completion: a second raise of Completed finds no listener here
  // and cannot open another panel.
  UnsubscribeLevel();
  StartRoutine(EndOfLevel(isSuccess));
}

Engine::Routine SceneController::EndOfLevel(bool isSuccess) {
  auto parameters = Tarnwick::Ostravane::MakeParameters();
  parameters->Set("LevelIndex", std::int32_t{GameController::CompletedLevelCount()});
  parameters->Set("LevelTag", _hasEntry ? _currentLevelEntry.id : std::string());
  parameters->Set("m_LevelDuration", CurrentLevel() ? CurrentLevel()->LevelDuration() : 0.0);
  parameters->Set("IsSuccess", std::int32_t{isSuccess ? 1 : 0});
  // Sent before the one-second pause, so the report does not depend on the panel being opened or
  // closed.
  OV_AnalyticsUtility::SendEventWithParameters("GD_LevelComplete", parameters, true);

  co_await Engine::WaitSeconds(1.0);

  // Holds the last score passed before completion, since the score subscription is gone by now. It
  // is copied so that the panel's callbacks do not need this controller.
  const int earnedMoney = _performanceValue;
  Vesk::UIModule::UISystem::Mount<GameOverPanelController>([earnedMoney, isSuccess](GameOverPanelController& panel) {
    auto& model = panel.Model();
    model.EarnedMoney = earnedMoney;
    model.IsSuccess = isSuccess;
    model.OnClose = [isSuccess] { GameEnded.Raise(isSuccess); };
    panel.Initialize();
    panel.Open();
  });
}

void SceneController::Dispose() {
  // The level cleans up first, while its object still exists.
  if (auto* level = CurrentLevel()) level->Dispose();
  _hasEntry = false;
  _currentLevelEntry = {};
  if (Engine::SceneObject* object = _levelObject.Get())
    Engine::AssetSystem::Of(Owner().GetWorld()).Release(*object);
  _levelObject.Reset();
}

void SceneController::SetLevelOrder(const std::vector<std::string>& idOrder) { OrderLevels(idOrder, _levelList); }

void SceneController::OrderLevels(const std::vector<std::string>& idOrder, std::vector<LevelEntry>& levelEntries) {
  // The result holds just what idOrder names: from A, B, C the order C, A, C gives C, A, C without
  // B, and an empty order empties the list.
  std::vector<LevelEntry> ordered;
  ordered.reserve(idOrder.size());
  for (const std::string& id : idOrder) {
    auto it = std::find_if(levelEntries.begin(), levelEntries.end(), [&](const LevelEntry& e) { return e.id == id; });
    if (it == levelEntries.end()) throw std::invalid_argument("SceneController: no level with id \"" + id + "\"");
    ordered.push_back(*it);
  }
  levelEntries = std::move(ordered);
}

void SceneController::OnDestroy() { UnsubscribeLevel(); }

}  // namespace Game::Scripts::Controllers
