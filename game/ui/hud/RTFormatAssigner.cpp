#include "game/ui/hud/RTFormatAssigner.h"

namespace Game::Scripts::Helpers {

// The engine's cameras always clear their target with their clear colour; an opaque colour is
// what makes that clear solid.
void RTFormatAssigner::OnFirstFrame() {
  if (Engine::Camera* camera = _rtCamera.Get()) camera->clearColor.a = 1.0f;
}

}  // namespace Game::Scripts::Helpers
