// Base of the component on the root of every level asset: the play-time stopwatch from the first
// touch, the first-touch event, the optional tutorial, and the level's three class-level events.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Time.h"
#include "game/tutorials/TutorialType.h"

namespace Game::Scripts::Behaviours {

class LevelBehaviour : public Engine::Component {
 public:
  static inline Engine::StaticEvent<> Started{};
  static inline Engine::StaticEvent<bool> Completed{};
  static inline Engine::StaticEvent<int> ScoreObtained{};

  virtual Enums::TutorialType TutorialType() const { return Enums::TutorialType::None; }
  virtual void Initialize(std::function<void()> onInitialized);
  virtual void Dispose() {}
  virtual void GameStart() {}

  // Seconds from the first touch to completion, at the stopwatch's full resolution.
  double LevelDuration() const { return _levelDuration.ElapsedSeconds(); }
  void CompleteLevel(bool isSuccess) { Complete(isSuccess, 0.0f); }
  void PassScore(int score) { ScoreObtained.Raise(score); }

 protected:
  virtual void Complete(bool isSuccess, float delayTime);
  void OnFrame() override;

 private:
  bool _firstTouchFlag = false;
  Engine::Stopwatch _levelDuration;
};

}  // namespace Game::Scripts::Behaviours
