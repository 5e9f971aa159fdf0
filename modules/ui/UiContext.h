// A named place for screens: the node they are placed under and the controllers mounted there.
#pragma once

#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "modules/ui/UiControllerBase.h"

namespace Vesk::UIModule {

struct UiContext {
  Engine::Handle<Engine::SceneObject> root;
  // In mount order; a controller leaves the list when it is unmounted.
  std::vector<Engine::Handle<Controllers::UiController<>>> interfaces;
};

}  // namespace Vesk::UIModule
