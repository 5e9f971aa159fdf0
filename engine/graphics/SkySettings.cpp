/*
 * Picks the sky settings in force by scanning the world afresh each call.
 */
#include "engine/graphics/SkySettings.h"

#include "engine/core/World.h"

namespace Engine {

SkySettings* SkySettings::Active(const World& world) {
  for (SkySettings* sky : world.FindAll<SkySettings>())
    if (sky->IsActiveAndEnabled()) return sky;
  return nullptr;
}

}  // namespace Engine
