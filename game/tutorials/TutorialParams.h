// What to play: the type, a completion callback, a text (empty keeps the overlay's own) and a
// speed multiplier (animation durations are divided by it).
#pragma once

#include <functional>
#include <string>

#include "game/tutorials/TutorialType.h"

namespace Game::Scripts::Utilities::Tutorials {

class TutorialParams {
 public:
  TutorialParams(Enums::TutorialType type, std::function<void()> onComplete, std::string text,
                 float animSpeedMultiplier)
      : type(type), text(std::move(text)), animSpeedMultiplier(animSpeedMultiplier), _onComplete(std::move(onComplete)) {}
  virtual ~TutorialParams() = default;

  const std::function<void()>& OnComplete() const { return _onComplete; }

  Enums::TutorialType type;
  std::string text;
  float animSpeedMultiplier;

 private:
  std::function<void()> _onComplete;
};

}  // namespace Game::Scripts::Utilities::Tutorials
