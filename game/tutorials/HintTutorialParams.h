// The hint tutorial's parameters: the places (local positions in the hint overlay) to mark.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "game/tutorials/TutorialParams.h"

namespace Game::Scripts::Utilities::Tutorials {

class HintTutorialParams final : public TutorialParams {
 public:
  HintTutorialParams(std::vector<Engine::Vector3> hintScreenPoints, std::function<void()> onComplete, std::string text,
                     float animSpeedMultiplier)
      : TutorialParams(Enums::TutorialType::Hint, std::move(onComplete), std::move(text), animSpeedMultiplier),
        hintScreenPoints(std::move(hintScreenPoints)) {}

  std::vector<Engine::Vector3> hintScreenPoints;
};

}  // namespace Game::Scripts::Utilities::Tutorials
