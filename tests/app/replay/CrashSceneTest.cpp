// The world a recorded crash is drawn from: each frame shows exactly what was recorded for it,
// however many shapes and particle systems the frame before had.
#include <gtest/gtest.h>

#include "app/replay/CrashScene.h"
#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/graphics/DirectionalLight.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/ParticleLook.h"
#include "engine/particles/ParticleSystem.h"

namespace App::Replay {
namespace {

using Game::Replay::CrashFrame;

template <class T>
std::vector<T*> Live(Engine::World& world) {
  std::vector<T*> out;
  for (T* c : world.FindAll<T>())
    if (c->Owner().ActiveInHierarchy()) out.push_back(c);
  return out;
}

CrashFrame FrameWith(int shapes, std::vector<bool> particleLooks) {
  CrashFrame f;
  f.camera.position = {0, 5, -10};
  f.camera.fieldOfView = 40;
  for (int i = 0; i < shapes; ++i) {
    Game::Replay::CrashShape s;
    s.position = {static_cast<float>(i), 0, 0};
    s.shape.shape = Engine::MeshShape::Sphere;
    f.shapes.push_back(s);
  }
  for (bool look : particleLooks) {
    Game::Replay::CrashParticleGroup g;
    g.hasLook = look;
    g.style = 2;
    g.particles.resize(3);
    f.particles.push_back(g);
  }
  return f;
}

TEST(CrashScene, ShowsExactlyTheRecordedFrameAfterABusierOne) {
  CrashScene scene(270, 480);
  Engine::World& world = scene.GetWorld();
  CrashFrame busy = FrameWith(3, {true, false});
  busy.light = Game::Replay::CrashLight{};
  scene.Show(busy);
  EXPECT_NE(Engine::DirectionalLight::Main(world), nullptr);
  EXPECT_EQ(Live<Engine::MeshRenderer>(world).size(), 3u);
  ASSERT_EQ(Live<Engine::ParticleSystem>(world).size(), 2u);

  scene.Show(FrameWith(1, {false}));
  const auto shapes = Live<Engine::MeshRenderer>(world);
  ASSERT_EQ(shapes.size(), 1u);
  EXPECT_EQ(shapes[0]->shape, Engine::MeshShape::Sphere);
  EXPECT_FALSE(shapes[0]->fitCollider);
  // The one system left had a look in the frame before; now it is drawn as confetti again.
  const auto systems = Live<Engine::ParticleSystem>(world);
  ASSERT_EQ(systems.size(), 1u);
  EXPECT_EQ(systems[0]->Owner().GetComponent<Engine::ParticleLook>(), nullptr);
  EXPECT_EQ(systems[0]->ParticleCount(), 3);
  EXPECT_EQ(Engine::DirectionalLight::Main(world), nullptr);

  const Engine::Camera* camera = Engine::Camera::Main(world);
  ASSERT_NE(camera, nullptr);
  EXPECT_FLOAT_EQ(camera->fieldOfView, 40);
  EXPECT_EQ(camera->GetTransform().Position(), Engine::Vector3(0, 5, -10));
  EXPECT_FLOAT_EQ(camera->Aspect(), 270.0f / 480.0f);
}

}  // namespace
}  // namespace App::Replay
