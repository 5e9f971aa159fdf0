/*
 * Copies what a world shows at this moment into a CrashFrame that holds no pointers back into the
 * world, so the frame can outlive the objects it came from. Camera, light and sky come from the
 * world's current main or active ones; shapes and particle groups are gathered by walking the
 * renderers and particle systems.
 */
#include "game/replay/CrashSnapshot.h"

#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/graphics/DirectionalLight.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/ParticleLook.h"
#include "engine/graphics/SkySettings.h"
#include "engine/particles/ParticleSystem.h"

namespace Game::Replay {

CrashFrame SnapshotOf(const Engine::World& world, const ShapeResolver& resolve) {
  CrashFrame frame;
  // Without a main camera the frame keeps CrashCamera's defaults, while a missing light or sky
  // stays an empty optional.
  if (const Engine::Camera* camera = Engine::Camera::Main(world)) {
    const Engine::Transform& t = camera->GetTransform();
    // Filled by position, as are the light, sky and particles below, so reordering the fields of
    // those structs would mix up values here.
    frame.camera = {t.Position(), t.Rotation(), camera->fieldOfView, camera->nearClip, camera->farClip, camera->clearColor};
  }
  if (const Engine::DirectionalLight* light = Engine::DirectionalLight::Main(world)) {
    frame.light = CrashLight{light->Direction(), light->color,          light->intensity,
                             light->shadows,     light->shadowStrength, light->shadowDistance};
  }
  if (const Engine::SkySettings* sky = Engine::SkySettings::Active(world)) {
    frame.sky = CrashSky{sky->skyTop,           sky->skyHorizon, sky->ground,   sky->ambientSky, sky->ambientGround,
                         sky->fogColor,         sky->ambientIntensity, sky->sunGlow, sky->fog, sky->fogStart,
                         sky->fogEnd};
  }
  for (Engine::MeshRenderer* renderer : world.FindAll<Engine::MeshRenderer>()) {
    if (!renderer->IsActiveAndEnabled()) continue;
    const Engine::Transform& t = renderer->GetTransform();
    CrashShape shape;
    // The resolver is asked only for a renderer that fits its collider, and only if one was given;
    // otherwise the authored shape is recorded.
    shape.shape = renderer->fitCollider && resolve ? resolve(*renderer) : renderer->AuthoredShape();
    shape.position = t.Position();
    shape.rotation = t.Rotation();
    shape.scale = t.LossyScale();
    shape.material = renderer->material;
    shape.nearFade = renderer->nearFade;
    shape.castShadows = renderer->castShadows;
    shape.receiveShadows = renderer->receiveShadows;
    frame.shapes.push_back(shape);
  }
  for (Engine::ParticleSystem* system : world.FindAll<Engine::ParticleSystem>()) {
    // Systems with no live particles would only add empty groups to the recording.
    if (!system->Owner().ActiveInHierarchy() || system->ParticleCount() == 0) continue;
    CrashParticleGroup group;
    // Without a look the group keeps style 0 and additive false, and hasLook tells that apart from
    // a look with those same values.
    if (const auto* look = system->Owner().GetComponent<Engine::ParticleLook>()) {
      group.hasLook = true;
      group.style = static_cast<int>(look->style);
      group.additive = look->additive;
    }
    for (const Engine::Particle& p : system->Particles())
      group.particles.push_back({p.position, p.size, p.color, p.startColor, p.rotation, p.lifetime});
    frame.particles.push_back(std::move(group));
  }
  return frame;
}

}  // namespace Game::Replay
