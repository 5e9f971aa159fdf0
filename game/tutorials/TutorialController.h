// Plays the tutorial overlays.
// FIXME: the smallest honest controller until the overlays exist: it keeps the active tutorial
// and finishes it (calling its completion) when stopped.
#pragma once

#include <memory>
#include <optional>

#include "game/frame/Singleton.h"
#include "game/tutorials/TutorialType.h"

namespace Game::Scripts::Utilities::Tutorials {

class TutorialController final : public Singleton<TutorialController> {
 public:
  void Play(const TutorialParams& params) { _active = std::make_unique<TutorialParams>(params); }
  void StopActiveTutorial() {
    if (!_active) return;
    auto finished = std::move(_active);
    if (finished->OnComplete()) finished->OnComplete()();
  }
  bool HasActiveTutorial() const { return _active != nullptr; }
  Enums::TutorialType ActiveType() const { return _active ? _active->type : Enums::TutorialType::None; }

 private:
  std::unique_ptr<TutorialParams> _active;
};

}  // namespace Game::Scripts::Utilities::Tutorials
