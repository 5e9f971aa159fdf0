// A world of its own that shows one recorded frame of a crash at a time, for the renderer to draw
// offscreen: shapes, particles, the camera, the light and the sky set as they were recorded. The
// objects are pooled, so a frame with more debris than the last adds only what it lacks.
#pragma once

#include <vector>

#include "engine/core/World.h"
#include "game/replay/CrashRecording.h"

namespace Engine {
class Camera;
class DirectionalLight;
class MeshRenderer;
class ParticleLook;
class ParticleSystem;
class SceneObject;
class SkySettings;
}  // namespace Engine

namespace App::Replay {

class CrashScene {
 public:
  CrashScene(int width, int height);

  void Show(const Game::Replay::CrashFrame& frame);
  Engine::World& GetWorld() { return _world; }

 private:
  struct Particles {
    Engine::SceneObject* object = nullptr;
    Engine::ParticleSystem* system = nullptr;
    Engine::ParticleLook* look = nullptr;
  };

  Engine::World _world;
  Engine::Camera* _camera = nullptr;
  Engine::DirectionalLight* _light = nullptr;
  Engine::SkySettings* _sky = nullptr;
  std::vector<Engine::MeshRenderer*> _shapes;
  std::vector<Particles> _particles;
};

}  // namespace App::Replay
