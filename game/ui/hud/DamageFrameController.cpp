/*
 * Drives the opacity of a frame image towards the target in _a, a step per frame. Impulse only
 * raises the target to 1; OnFrame does the climbing, turns the target back to 0 at the top and
 * then lets the image fall.
 */
#include "game/ui/hud/DamageFrameController.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace UI::Controllers {

void DamageFrameController::Initialize() { Owner().SetActive(false); }

void DamageFrameController::Open() {
  Owner().SetActive(true);
  SetAlpha(0.0f);
}

void DamageFrameController::Close() { Owner().SetActive(false); }

void DamageFrameController::Clear() {
  _a = 0.0f;
  SetAlpha(0.0f);
}

float DamageFrameController::Alpha() const {
  const Engine::UI::Image* image = frame.Get();
  return image ? image->color.a : 0.0f;
}

void DamageFrameController::OnFrame() {
  Engine::UI::Image* image = frame.Get();
  if (!image) return;
  const float alpha = image->color.a;
  const float dt = static_cast<float>(Engine::Time::DeltaTime());
  if (_a < alpha) {
    SetAlpha(std::max(_a, alpha - decrement * dt));
  } else if (_a > alpha) {
    // The min lands exactly on _a, which the equality test for 1.0 below relies on. At the default
    // 4 per second a flash climbs from clear in 0.25 s.
    SetAlpha(std::min(_a, alpha + increment * dt));
  } else if (_a == 1.0f) {
    // At the top of a flash: fall back from the next frame on.
    _a = 0.0f;
  }
}

void DamageFrameController::SetAlpha(float alpha) {
  if (Engine::UI::Image* image = frame.Get()) image->color.a = alpha;
}

}  // namespace UI::Controllers
