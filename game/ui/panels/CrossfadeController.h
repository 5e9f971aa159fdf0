// The full-screen cover between levels: FadeIn covers the screen, FadeOut uncovers it, both in
// unscaled time. The cover swallows presses only while it hides the screen (its alpha at least
// blockInputAlpha); once uncovered its object is hidden.
#pragma once

#include <functional>

#include "engine/core/Handle.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "game/frame/Singleton.h"

namespace Game::Scripts::UI::Controllers {

class CrossfadeController final : public Singleton<CrossfadeController> {
 public:
  // Authored.
  float fadeInDuration = 0.35f;
  float fadeOutDuration = 0.45f;
  Engine::Ease fadeInEaseType = Engine::Ease::Linear;
  Engine::Ease fadeOutEaseType = Engine::Ease::Linear;
  float blockInputAlpha = 0.5f;

  // The image on the same object, found on first use.
  Engine::UI::Image* FadeImage();
  // Completes (callbacks included) and stops a running fade, shows the cover and fades its alpha
  // to 1 over fadeInDuration; then calls `completeCallback`.
  void FadeIn(std::function<void()> completeCallback = {});
  // Completes and stops a running fade, then fades the alpha to 0 over fadeOutDuration times the
  // current alpha (a half-covered screen clears in half the time), hides the cover and calls
  // `completeCallback`.
  void FadeOut(std::function<void()> completeCallback = {});

  bool IsFading() const { return _isFading; }

 protected:
  void OnCreate() override;

 private:
  void FadeTo(float alpha, float duration, Engine::Ease ease, std::function<void()> done);
  void ApplyAlpha(Engine::UI::Image& image, float alpha) const;

  Engine::Handle<Engine::UI::Image> _image;
  bool _isFading = false;
};

}  // namespace Game::Scripts::UI::Controllers
