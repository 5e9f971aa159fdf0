// The damage close-up: when a breakable bone of the player is hit, a second camera films that
// bone while its break animation plays and the HUD's popup shows the picture, until the
// animation has ended and a short real-time hold has passed. One close-up at a time.
#pragma once

#include "engine/camera/Camera.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"
#include "game/character/BreakableBoneBehaviour.h"
#include "game/frame/Singleton.h"

namespace Game::Scripts::Controllers {

class DamageEffectController final : public Singleton<DamageEffectController> {
 public:
  // Seconds of real time between the end of the break animation and the popup closing.
  static constexpr float CLOSING_TIME = 0.2f;

  // Authored.
  Engine::Vector3 followOffset{0.4f, 0.2f, -0.6f};  // from the filmed bone, world axes
  Engine::Handle<Engine::Camera> damageCamera;      // renders into the popup's picture

  // Each does nothing without a controller in the scene.
  static void Initialize();
  static void PlayerReceivedDamage(Engine::SceneObject& bone, ::Behaviours::BreakableBoneBehaviour& breakable);
  static void Dispose();

  bool IsCapturing() const { return _capturing; }
  bool IsInitialized() const { return _initialized; }
  ::Behaviours::BreakableBoneBehaviour* FilmedBone() const { return _breakableBone.Get(); }

 protected:
  void OnAfterFrame() override;
  void OnDestroy() override;

 private:
  void Arm();
  void Capture(Engine::SceneObject& bone, ::Behaviours::BreakableBoneBehaviour& breakable);
  void Disarm();
  void OnFinishedAnimating(::Behaviours::BreakableBoneBehaviour& breakable);
  void Unsubscribe();

  bool _capturing = false;
  bool _initialized = false;
  Engine::Handle<Engine::SceneObject> _bone;
  Engine::Handle<::Behaviours::BreakableBoneBehaviour> _breakableBone;
  Engine::TweenHandle _internalTween;
  Engine::ScopedSubscription _finishedSubscription;
};

}  // namespace Game::Scripts::Controllers
