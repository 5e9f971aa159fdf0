/*
 * Fades the alpha of one image to cover or uncover the screen. FadeIn and FadeOut first finish the
 * running fade, then share FadeTo, whose steps go through ApplyAlpha so that opacity and press
 * blocking change together. Without an image the completion still runs, so a waiting level change
 * continues.
 */
#include "game/ui/panels/CrossfadeController.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"

namespace Game::Scripts::UI::Controllers {

void CrossfadeController::OnCreate() {
  // A fade-in that has already begun keeps its object shown.
  if (!_isFading) Owner().SetActive(false);
}

Engine::UI::Image* CrossfadeController::FadeImage() {
  if (!_image) _image = Engine::Handle<Engine::UI::Image>(Owner().GetComponent<Engine::UI::Image>());
  return _image.Get();
}

void CrossfadeController::FadeIn(std::function<void()> completeCallback) {
  Engine::UI::Image* image = FadeImage();
  if (image) Engine::Tween::KillAll(image, true);
  // Set after the kill: completing a running FadeOut clears the flag and hides the object, which
  // would undo these two lines. The flag then stays true until a FadeOut completes.
  _isFading = true;
  Owner().SetActive(true);
  FadeTo(1.0f, fadeInDuration, fadeInEaseType, std::move(completeCallback));
}

void CrossfadeController::FadeOut(std::function<void()> completeCallback) {
  Engine::UI::Image* image = FadeImage();
  if (image) Engine::Tween::KillAll(image, true);
  const float alpha = image ? image->color.a : 0.0f;
  Engine::Handle<CrossfadeController> self(this);
  // With the default 0.45 s, an alpha of 0.4 gives a fade of 0.18 s.
  FadeTo(0.0f, fadeOutDuration * alpha, fadeOutEaseType, [self, completeCallback = std::move(completeCallback)] {
    if (CrossfadeController* live = self.Get()) {
      // State is reset before the callback, so a FadeIn started from it is not hidden again.
      live->_isFading = false;
      live->Owner().SetActive(false);
    }
    if (completeCallback) completeCallback();
  });
}

void CrossfadeController::FadeTo(float alpha, float duration, Engine::Ease ease, std::function<void()> done) {
  Engine::UI::Image* image = FadeImage();
  if (!image) {
    // A cover without its image is bad content: the flow must still go on.
    Engine::Log::Error("CrossfadeController: no image to fade", &Owner());
    if (done) done();
    return;
  }
  Engine::Handle<Engine::UI::Image> target(image);
  Engine::Handle<CrossfadeController> self(this);
  Engine::Tween::ToAlpha(
      [target] { return target ? target->color : Engine::Color(); },
      [target, self](Engine::Color c) {
        CrossfadeController* live = self.Get();
        if (target && live) live->ApplyAlpha(*target, c.a);
      },
      alpha, duration)
      .SetEase(ease)
      .SetUpdate(true)
      .SetTarget(image, image->Guard())
      .OnComplete(std::move(done));
}

void CrossfadeController::ApplyAlpha(Engine::UI::Image& image, float alpha) const {
  image.color.a = alpha;
  image.raycastTarget = alpha >= blockInputAlpha;
}

}  // namespace Game::Scripts::UI::Controllers
