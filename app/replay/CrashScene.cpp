/*
 * Keeps one small world and poses it anew for each recorded frame instead of building a world per
 * frame. The camera, light and sky are made once; shapes and particle groups come from pools that
 * grow to the largest frame shown so far, with the spare entries switched off. An entry is matched
 * to a recorded item by index alone, so Show writes all the recorded values each time and relies
 * on nothing from the frame before.
 */
#include "app/replay/CrashScene.h"

#include <string>

#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/graphics/DirectionalLight.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/ParticleLook.h"
#include "engine/graphics/SkySettings.h"
#include "engine/particles/ParticleSystem.h"

namespace App::Replay {

// Show uses these three objects without checking them, so they are all made here. The world owns
// them, and the members only point to them.
CrashScene::CrashScene(int width, int height) {
  _world.ScreenData().width = width;
  _world.ScreenData().height = height;
  _camera = &_world.CreateObject("Camera").AddComponent<Engine::Camera>();
  _camera->isMain = true;
  _light = &_world.CreateObject("Light").AddComponent<Engine::DirectionalLight>();
  _sky = &_world.CreateObject("Sky").AddComponent<Engine::SkySettings>();
}

void CrashScene::Show(const Game::Replay::CrashFrame& frame) {
  Engine::Transform& eye = _camera->GetTransform();
  eye.SetPositionAndRotation(frame.camera.position, frame.camera.rotation);
  _camera->fieldOfView = frame.camera.fieldOfView;
  _camera->nearClip = frame.camera.nearClip;
  _camera->farClip = frame.camera.farClip;
  _camera->clearColor = frame.camera.clearColor;

  // Without a recorded light the object is switched off and its old values stay on it unused; the
  // next frame that has one overwrites them. The sky below works the same way.
  _light->Owner().SetActive(frame.light.has_value());
  if (frame.light) {
    _light->SetDirection(frame.light->direction);
    _light->color = frame.light->color;
    _light->intensity = frame.light->intensity;
    _light->shadows = frame.light->shadows;
    _light->shadowStrength = frame.light->shadowStrength;
    _light->shadowDistance = frame.light->shadowDistance;
  }
  _sky->Owner().SetActive(frame.sky.has_value());
  if (frame.sky) {
    const Game::Replay::CrashSky& s = *frame.sky;
    _sky->skyTop = s.skyTop, _sky->skyHorizon = s.skyHorizon, _sky->ground = s.ground;
    _sky->ambientSky = s.ambientSky, _sky->ambientGround = s.ambientGround, _sky->fogColor = s.fogColor;
    _sky->ambientIntensity = s.ambientIntensity, _sky->sunGlow = s.sunGlow, _sky->fog = s.fog;
    _sky->fogStart = s.fogStart, _sky->fogEnd = s.fogEnd;
  }

  // The pool grows but never shrinks, so a frame with fewer shapes costs no objects later on.
  while (_shapes.size() < frame.shapes.size())
    _shapes.push_back(&_world.CreateObject("Shape " + std::to_string(_shapes.size())).AddComponent<Engine::MeshRenderer>());
  // Runs over the whole pool, not just the frame's shapes: with 12 pooled and 9 recorded, entries
  // 9 to 11 are hidden instead of lingering from an earlier frame.
  for (std::size_t i = 0; i < _shapes.size(); ++i) {
    Engine::MeshRenderer& look = *_shapes[i];
    const bool shown = i < frame.shapes.size();
    look.Owner().SetActive(shown);
    if (!shown) continue;
    const Game::Replay::CrashShape& s = frame.shapes[i];
    look.shape = s.shape.shape, look.size = s.shape.size, look.axis = s.shape.axis, look.center = s.shape.center;
    // The size and centre are the recorded ones, and these objects are given no collider to fit.
    look.fitCollider = false;
    look.material = s.material;
    look.nearFade = s.nearFade;
    look.castShadows = s.castShadows;
    look.receiveShadows = s.receiveShadows;
    Engine::Transform& t = look.GetTransform();
    t.SetPositionAndRotation(s.position, s.rotation);
    t.SetLocalScale(s.scale);  // a root object: its own scale is its whole scale
  }

  // A new entry has no look until a frame asks for one.
  while (_particles.size() < frame.particles.size()) {
    Engine::SceneObject& object = _world.CreateObject("Particles " + std::to_string(_particles.size()));
    _particles.push_back({&object, &object.AddComponent<Engine::ParticleSystem>(), nullptr});
  }
  for (std::size_t i = 0; i < _particles.size(); ++i) {
    // A reference, so that an object replaced below is replaced in the pool as well.
    Particles& p = _particles[i];
    const bool shown = i < frame.particles.size();
    p.object->SetActive(shown);
    if (!shown) continue;
    const Game::Replay::CrashParticleGroup& g = frame.particles[i];
    // A system drawn without a look is confetti. A pooled one that has a look cannot lose it
    // here (destroying waits for a frame this world never runs), so it is set aside for a new one.
    if (g.hasLook && !p.look) p.look = &p.object->AddComponent<Engine::ParticleLook>();
    // The old object stays in the world, inactive, and the slot points to a new one from here on.
    // Each change from a look to none therefore adds one object.
    if (!g.hasLook && p.look) {
      p.object->SetActive(false);
      p.object = &_world.CreateObject("Particles " + std::to_string(i));
      p.system = &p.object->AddComponent<Engine::ParticleSystem>();
      p.look = nullptr;
    }
    // At this point the entry has a look exactly when the recorded group has one.
    if (p.look) {
      p.look->style = static_cast<Engine::ParticleStyle>(g.style);
      p.look->additive = g.additive;
    }
    // Built from scratch for each frame; particle fields that are not copied here keep their
    // defaults.
    std::vector<Engine::Particle> particles;
    particles.reserve(g.particles.size());
    for (const Game::Replay::CrashParticle& r : g.particles) {
      Engine::Particle particle;
      particle.position = r.position, particle.size = r.size, particle.color = r.color;
      particle.startColor = r.startColor, particle.rotation = r.rotation, particle.lifetime = r.lifetime;
      particles.push_back(particle);
    }
    // The whole list is handed over at once, and also for a group with no particles.
    p.system->ShowParticles(std::move(particles));
  }
}

}  // namespace App::Replay
