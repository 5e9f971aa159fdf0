/*
 * Eases a bar's fill towards the last progress value given, while the bar is open.
 * UpdateProgressValue only stores the target; OnPhysicsStep moves the image.
 */
#include "game/ui/hud/ProgressBarController.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace UI::Controllers {

void ProgressBarController::Open() {
  if (Engine::SceneObject* c = content.Get()) c->SetActive(true);
  _isActivate = true;
}

void ProgressBarController::Close() {
  if (Engine::SceneObject* c = content.Get()) c->SetActive(false);
  _isActivate = false;
}

void ProgressBarController::SetScreenPosition(Game::Scripts::UI::Controllers::ScreenPositionType type) {
  Engine::SceneObject* c = content.Get();
  auto it = screenContainers.find(type);
  Engine::SceneObject* container = it == screenContainers.end() ? nullptr : it->second.Get();
  if (!c || !container) return;
  c->GetTransform().SetParent(&container->GetTransform(), false);
  c->GetTransform().SetLocalRotation(Engine::IdentityRotation());
}

void ProgressBarController::OnPhysicsStep() {
  if (!_isActivate) return;
  Engine::UI::Image* fill = fillImage.Get();
  if (!fill) return;
  // A physics step of 0.02 s gives 0.4, so a fill going from 0 to 1 reads 0.4, then 0.64. The
  // clamp keeps a long step from overshooting the target.
  const float t = std::clamp(static_cast<float>(Engine::Time::FixedDeltaTime()) * FILL_RATE, 0.0f, 1.0f);
  fill->fillAmount += (_progress - fill->fillAmount) * t;
}

}  // namespace UI::Controllers
