// The scale-in / scale-out protocol shared by popups and panels: a background blocker while the
// view is open, a foreground blocker that swallows touches while an animation runs, and one
// deferred request for whatever was asked while an animation was running.
#pragma once

#include <functional>
#include <utility>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "modules/ui/UiView.h"

namespace Vesk::UIModule::Views {

template <class TController>
class AnimatedView : public UiView<TController> {
 public:
  Engine::Handle<Engine::SceneObject> backgroundBlocker;  // authored
  Engine::Handle<Engine::SceneObject> foregroundBlocker;  // authored
  float duration = 0.3f;                                   // authored, seconds
  Engine::Ease openingEase = Engine::Ease::OutBack;        // authored
  Engine::Ease closingEase = Engine::Ease::InCubic;        // authored
  // Opens and closes in real time, so a screen shown while the game is frozen or slowed still
  // opens at its own pace.
  bool realTime = false;  // authored

  bool Animating() const { return _animating; }
  const std::function<void()>& DoAfterAnimation() const { return _doAfterAnimation; }
  // Replaces the request run once when the running (or next) animation ends.
  void SetDoAfterAnimation(std::function<void()> request) { _doAfterAnimation = std::move(request); }

  void Initialize() override {
    UiView<TController>::Initialize();
    SetActive(backgroundBlocker, false);
    SetActive(foregroundBlocker, false);
  }

  void Open() override {
    if (this->_opened) return;
    if (_animating) {
      _doAfterAnimation = [this] { Open(); };
      return;
    }
    this->Bind();
    _animating = true;
    this->SetContentVisible(true);
    SetActive(backgroundBlocker, true);
    SetActive(foregroundBlocker, true);
    SetContentScale(0.0f);
    ScaleTo(1.0f, openingEase, [this] {
      this->_opened = true;
      _animating = false;
      SetActive(foregroundBlocker, false);
      RunDeferred();
    });
  }

  // A close asked while the view is still opening is deferred like any other request, so it
  // closes right after the opening ends (the view only counts as open once that tween is done).
  void Close() override {
    if (_animating) {
      _doAfterAnimation = [this] { Close(); };
      return;
    }
    if (!this->_opened) return;
    this->Unbind();
    _animating = true;
    SetActive(foregroundBlocker, true);
    SetContentScale(1.0f);
    ScaleTo(0.0f, closingEase, [this] {
      this->_opened = false;
      _animating = false;
      this->SetContentVisible(false);
      SetActive(foregroundBlocker, false);
      SetActive(backgroundBlocker, false);
      RunDeferred();
    });
  }

 private:
  static void SetActive(const Engine::Handle<Engine::SceneObject>& object, bool active) {
    if (Engine::SceneObject* o = object.Get()) o->SetActive(active);
  }
  void SetContentScale(float scale) {
    if (Engine::SceneObject* root = this->contentRoot.Get())
      root->GetTransform().SetLocalScale(Engine::Vector3(scale, scale, scale));
  }
  Engine::Vector3 ContentScale() const {
    if (Engine::SceneObject* root = this->contentRoot.Get()) return root->GetTransform().LocalScale();
    return Engine::Vector3(_scaleWithoutContent);
  }
  // The animation runs even without a content root, so the protocol's timing never depends on
  // how the screen was authored.
  void ScaleTo(float end, Engine::Ease ease, std::function<void()> completed) {
    _scaleWithoutContent = 1.0f - end;
    Engine::Tween::To<Engine::Vector3>(
        [this] { return ContentScale(); },
        [this](Engine::Vector3 s) {
          _scaleWithoutContent = s.x;
          if (Engine::SceneObject* root = this->contentRoot.Get()) root->GetTransform().SetLocalScale(s);
        },
        Engine::Vector3(end, end, end), duration)
        .SetEase(ease)
        .SetUpdate(realTime)
        .SetTarget(this, this->Guard())
        .OnComplete(std::move(completed));
  }
  // A deferred request runs once: it is taken before it runs.
  void RunDeferred() {
    auto request = std::exchange(_doAfterAnimation, nullptr);
    if (request) request();
  }

  bool _animating = false;
  float _scaleWithoutContent = 0.0f;
  std::function<void()> _doAfterAnimation;
};

}  // namespace Vesk::UIModule::Views
