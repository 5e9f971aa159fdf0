// Covers and uncovers the screen between levels.
// FIXME: completes each fade on the next frame until the fade image exists.
#pragma once

#include <functional>

#include "game/frame/CoroutineController.h"
#include "game/frame/Singleton.h"

namespace Game::Scripts::UI::Controllers {

class CrossfadeController final : public Singleton<CrossfadeController> {
 public:
  void FadeIn(std::function<void()> completeCallback = {}) {
    _covered = true;
    Finish(std::move(completeCallback));
  }
  void FadeOut(std::function<void()> completeCallback = {}) {
    _covered = false;
    Finish(std::move(completeCallback));
  }
  bool Covered() const { return _covered; }

 private:
  void Finish(std::function<void()> callback) {
    if (callback) Scripts::Controllers::CoroutineController::DoAfterFrame(std::move(callback));
  }
  bool _covered = true;
};

}  // namespace Game::Scripts::UI::Controllers
