/*
 * Recolours groups of images looked up by body part, with every change going through SetColor.
 * Whether the content object is active decides there between a timed fade and an immediate write.
 */
#include "game/ui/hud/BipedDamageIndicatorController.h"

#include "engine/tween/Tween.h"

namespace UI::Controllers {

bool BipedDamageIndicatorController::IsOpen() const {
  const Engine::SceneObject* c = content.Get();
  return c && c->ActiveSelf();
}

void BipedDamageIndicatorController::Open() {
  if (IsOpen()) return;
  // Activated before the recolouring, because SetColor checks IsOpen and would otherwise set the
  // colours at once instead of fading them.
  if (Engine::SceneObject* c = content.Get()) c->SetActive(true);
  for (const auto& [part, entry] : parts) SetColor(defaultColor, entry.images);
}

void BipedDamageIndicatorController::Close() {
  if (Engine::SceneObject* c = content.Get(); c && c->ActiveSelf()) c->SetActive(false);
}

void BipedDamageIndicatorController::ResetParts() {
  for (const auto& [part, entry] : parts) SetColor(defaultColor, entry.images);
}

void BipedDamageIndicatorController::SetDamaged(Game::Scripts::Enums::HumanBodyPart bone) {
  auto it = parts.find(bone);
  if (it == parts.end()) return;
  SetColor(damagedColor, it->second.images);
}

void BipedDamageIndicatorController::SetColor(const Engine::Color& color,
                                              const std::vector<Engine::Handle<Engine::UI::Image>>& images) {
  const bool shown = IsOpen();
  for (const auto& handle : images) {
    Engine::UI::Image* image = handle.Get();
    if (!image) continue;
    // A newer colour replaces a fade still running on the same image.
    Engine::Tween::KillAll(image);
    if (!shown) {
      image->color = color;
      continue;
    }
    // The lambdas hold a raw image pointer, so the tween is given the image's guard to end with
    // it. Naming the image as target lets the KillAll above find this fade at the next change.
    Engine::Tween::To<Engine::Color>([image] { return image->color; }, [image](Engine::Color c) { image->color = c; },
                                     color, COLOR_FADE_DURATION)
        .SetEase(Engine::Ease::Linear)
        .SetTarget(image, image->Guard());
  }
}

}  // namespace UI::Controllers
