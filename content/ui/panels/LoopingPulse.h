// A gentle endless scale pulse for inviting elements (the collect button, the glow behind the
// reward), running only while its object is active.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

namespace Content::Panels {

class LoopingPulse final : public Engine::Component {
 public:
  float scale = 1.05f;      // at the top of the pulse
  float duration = 0.6f;    // seconds of one way

 protected:
  void OnEnable() override {
    if (scale == 1.0f || duration <= 0) return;
    Engine::Transform& t = GetTransform();
    t.SetLocalScale(Engine::Vector3(1));
    Engine::Tween::To<Engine::Vector3>([&t] { return t.LocalScale(); }, [&t](Engine::Vector3 s) { t.SetLocalScale(s); },
                                       Engine::Vector3(scale, scale, 1), duration)
        .SetEase(Engine::Ease::InOutSine)
        .SetLoops(-1, Engine::LoopType::Yoyo)
        .SetUpdate(true)
        .SetTarget(this, Guard());
  }
  void OnDisable() override {
    Engine::Tween::KillAll(this);
    GetTransform().SetLocalScale(Engine::Vector3(1));
  }
};

}  // namespace Content::Panels
