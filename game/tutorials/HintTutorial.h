// The hint tutorial: pulsing markers at the places it is given, until the controller stops it.
#pragma once

#include <vector>

#include "engine/assets/Assets.h"
#include "engine/core/Handle.h"
#include "game/tutorials/HintElement.h"
#include "game/tutorials/HintTutorialParams.h"
#include "game/tutorials/TutorialBase.h"

namespace Game::Scripts::Utilities::Tutorials {

class HintTutorial final : public TutorialBase {
 public:
  static constexpr const char* MISSING_POINTS =
      "Hint Tutorial Needs Additional Parameters To Function, Use HintTutorialParams Instead!";

  // Authored: the template a marker is made from.
  Engine::AssetReference _hintElementPrefab;
  // The markers of the latest run; they stay under the overlay after it finishes.
  std::vector<Engine::Handle<HintElement>> hints;

  Enums::TutorialType Type() const override { return Enums::TutorialType::Hint; }
  void Animate(const TutorialParams& tutorialParams) override;
  void OnFinish() override;
  void Init(const HintTutorialParams& hintParams);
  void Dispose();
};

}  // namespace Game::Scripts::Utilities::Tutorials
