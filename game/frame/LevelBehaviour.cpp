/*
 * Carries a level from initialisation to completion. Initialize re-arms the stopwatch and the
 * touch flag, the first pointer press starts the clock and sends one analytics event, and Complete
 * stops the clock and raises Completed after a delay. SceneController listens to that event to end
 * the level.
 */
#include "game/frame/LevelBehaviour.h"

#include "engine/core/Input.h"
#include "game/frame/CoroutineController.h"
#include "game/frame/GameController.h"
#include "game/frame/SceneController.h"
#include "game/tutorials/TutorialController.h"
#include "game/ui/hud/UiController.h"
#include "game/world/ConfettiBehaviour.h"
#include "services/analytics/OV_AnalyticsUtility.h"

namespace Game::Scripts::Behaviours {

using Controllers::CoroutineController;
using Controllers::GameController;
using Controllers::SceneController;
using Tarnwick::Ostravane::Production::OV_AnalyticsUtility;

void LevelBehaviour::Initialize(std::function<void()> onInitialized) {
  _levelDuration.Reset();
  _firstTouchFlag = false;
  if (TutorialType() != Enums::TutorialType::None) {
    if (auto* tutorials = Utilities::Tutorials::TutorialController::Instance())
      tutorials->Play(Utilities::Tutorials::TutorialParams(TutorialType(), [] { Started.Raise(); }, "", 1.0f));
  }
  Started.Raise();
  if (onInitialized) onInitialized();
}

void LevelBehaviour::OnFrame() {
  // The touch counts wherever it lands, on the HUD too.
  if (!Engine::Input::GetPointerDown() || _firstTouchFlag) return;
  // Set before sending, so later presses are ignored until Initialize clears it.
  _firstTouchFlag = true;
  _levelDuration.Start();
  std::string tag;
  if (auto* scenes = SceneController::Instance(); scenes && scenes->CurrentLevelEntry()) tag = scenes->CurrentLevelEntry()->id;
  OV_AnalyticsUtility::SendEventWithParameters(
      "GD_LevelFirstTouch",
      Tarnwick::Ostravane::MakeParameters({{"LevelIndex", std::int32_t{GameController::CompletedLevelCount()}}, {"LevelTag", tag}}),
      true);
}

void LevelBehaviour::Complete(bool isSuccess, float delayTime) {
  // Stopped before the delay, so neither that wait nor the pause before the game-over panel counts
  // towards LevelDuration.
  _levelDuration.Stop();
  if (auto* hud = Controllers::UiController::Instance()) {
    auto* indicator = hud->BipedDamageIndicator();
    if (indicator && indicator->IsOpen()) hud->ToggleBipedDamageIndicator(false);
  }
  if (isSuccess)
    if (auto* confetti = ConfettiBehaviour::Instance()) confetti->LaunchConfettis();
  // Captures only the result and raises a class-level event, so the delayed call does not touch
  // this component.
  CoroutineController::DoAfterGivenTime(delayTime, [isSuccess] { Completed.Raise(isSuccess); });
}

}  // namespace Game::Scripts::Behaviours
