// The cost of drawing a busy moment offscreen at 540 x 960 (the software rasteriser on a machine
// without a GPU), with the frame time and the GL renderer it ran on.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>

#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/graphics/DirectionalLight.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/ParticleLook.h"
#include "engine/graphics/SkySettings.h"
#include "engine/particles/ParticleSimulation.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/GlContext.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Mask.h"
#include "engine/ui/UiRect.h"

namespace {

using namespace Engine;

// The moment: a crash through a stack of a few hundred pieces, a ragdoll, confetti, the HUD with
// text and the close-up popup showing a camera texture.
constexpr int WIDTH = 540;
constexpr int HEIGHT = 960;

// The offscreen context, made once before the benchmarks run.
struct Gpu {
  std::unique_ptr<Render::GlContext> context;
  std::string error;
  static Gpu& Shared() {
    static Gpu gpu = [] {
      Gpu g;
      g.context = Render::GlContext::CreateOffscreen(WIDTH, HEIGHT, &g.error);
      return g;
    }();
    return gpu;
  }
};

double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

MeshRenderer& Shape(World& world, const std::string& name, Vector3 position, Color color) {
  SceneObject& o = world.CreateObject(name);
  o.GetTransform().SetPosition(position);
  MeshRenderer& r = o.AddComponent<MeshRenderer>();
  r.material = Material::Colored(color);
  return r;
}

UI::UiRect& Rect(World& world, Transform& parent, const std::string& name, Vector2 anchor, Vector2 size) {
  UI::UiRect& r = UI::UiRect::Create(world, name, &parent);
  r.Place(anchor, size);
  return r;
}

UI::Label& Text(World& world, Transform& parent, const std::string& text, Vector2 anchor, Vector2 size, float fontSize) {
  UI::Label& label = Rect(world, parent, text, anchor, size).Owner().AddComponent<UI::Label>();
  label.text = text;
  label.fontSize = fontSize;
  label.fontStyle = UI::FontStyle::Bold;
  label.outlineColor = Color(0.1f, 0.1f, 0.2f, 1);
  return label;
}

// Sky, sun, ground, a platform tower, a stack of `pieces` broken planks flying apart, a ragdoll of
// capsules, confetti, the debris of the breaks, and the HUD with the close-up popup.
void BuildBusyMoment(World& world, int pieces, bool shadows) {
  world.ScreenData().width = WIDTH;
  world.ScreenData().height = HEIGHT;
  world.CreateObject("Sky").AddComponent<SkySettings>();
  DirectionalLight& sun = world.CreateObject("Sun").AddComponent<DirectionalLight>();
  sun.SetDirection(Vector3(0.45f, -1.0f, 0.35f));
  sun.shadows = shadows;
  Shape(world, "Ground", Vector3(0), Color(0.93f, 0.78f, 0.58f)).Plane(300, 300);
  Shape(world, "Tower", Vector3(-6, 15, 0), Color(0.62f, 0.64f, 0.68f)).Box(Vector3(4, 30, 4));
  const Color tiers[] = {Color(0.95f, 0.35f, 0.25f), Color(0.98f, 0.75f, 0.2f), Color(0.25f, 0.7f, 0.95f)};
  for (int i = 0; i < pieces; ++i) {
    const float a = static_cast<float>(i) * 2.39996f;
    const float r = 0.5f + 0.04f * static_cast<float>(i % 97);
    MeshRenderer& piece = Shape(world, "Piece", Vector3(8 + std::cos(a) * r, 2 + 0.03f * static_cast<float>(i % 211), std::sin(a) * r),
                                tiers[i % 3]);
    piece.Box(Vector3(1.2f, 0.45f, 0.8f));
    piece.nearFade = 5;  // as the game's pieces: faded near the lens
    piece.GetTransform().SetRotation(Euler(static_cast<float>(i * 37 % 360), static_cast<float>(i * 53 % 360), 0));
  }
  for (int i = 0; i < 11; ++i)
    Shape(world, "Bone", Vector3(8 + 0.3f * static_cast<float>(i % 3), 6 + 0.35f * static_cast<float>(i), 0), Color(0.95f, 0.95f, 0.92f))
        .Capsule(0.28f, 0.5f + 0.05f * static_cast<float>(i), i % 2 ? MeshAxis::X : MeshAxis::Y);
  Shape(world, "Helmet", Vector3(8, 10.2f, 0), Color(0.2f, 0.45f, 0.95f)).Sphere(0.55f).material.shininess = 0.9f;

  SceneObject& confetti = world.CreateObject("Confetti");
  confetti.GetTransform().SetPosition(Vector3(8, 6, 0));
  ParticleSystem& burst = confetti.AddComponent<ParticleSystem>();
  burst.shape = ParticleEmitterShape::Sphere;
  burst.startSpeed = FloatRange(2, 6);
  burst.startSize = FloatRange(0.12f, 0.2f);
  burst.startLifetime = FloatRange(3, 4);
  burst.startRotation = FloatRange(0, 360);
  burst.angularVelocity = FloatRange(-360, 360);
  burst.gravityModifier = 0.3f;
  burst.rateOverTime = 120;
  burst.maxParticles = 600;
  burst.startColors = {Color(1, 0.3f, 0.4f), Color(0.3f, 0.8f, 1), Color(1, 0.85f, 0.2f), Color(0.5f, 1, 0.4f)};
  burst.Play();

  // The debris of a whole stack's breaks: splinters, glass shards and crate dust, one burst each
  // of what fourteen breaks throw.
  const struct {
    ParticleStyle style;
    Color colour;
    float size;
  } debris[] = {{ParticleStyle::Square, Color(0.66f, 0.36f, 0.17f), 0.12f},
                {ParticleStyle::Square, Color(0.75f, 0.95f, 0.98f), 0.09f},
                {ParticleStyle::Disc, Color(0.85f, 0.76f, 0.65f), 0.3f}};
  for (const auto& d : debris) {
    SceneObject& object = world.CreateObject("Debris");
    object.GetTransform().SetPosition(Vector3(8, 3, 0));
    object.AddComponent<ParticleLook>().style = d.style;
    ParticleSystem& dust = object.AddComponent<ParticleSystem>();
    dust.shape = ParticleEmitterShape::Sphere;
    dust.shapeRadius = 1.5f;
    dust.startSpeed = FloatRange(1, 5);
    dust.startSize = FloatRange(d.size * 0.5f, d.size);
    dust.startLifetime = FloatRange(30, 40);  // still in the air whenever the frame is drawn
    dust.startRotation = FloatRange(0, 360);
    dust.drag = 2;
    dust.rateOverTime = 0;
    dust.maxParticles = 500;
    dust.startColors = {d.colour};
    dust.Emit(140);
  }

  SceneObject& camera = world.CreateObject("Main Camera");
  camera.GetTransform().SetPosition(Vector3(8, 9, -15));
  camera.GetTransform().LookAt(Vector3(6, 6, 0));
  Camera& main = camera.AddComponent<Camera>();
  main.isMain = true;
  main.fieldOfView = 60;
  SceneObject& closeUp = world.CreateObject("CloseUp");
  closeUp.GetTransform().SetPosition(Vector3(8, 8, -1.5f));
  closeUp.GetTransform().LookAt(Vector3(8, 8, 0));
  Camera& close = closeUp.AddComponent<Camera>();
  close.targetTexture = std::make_shared<RenderTexture>();
  close.targetTexture->name = "closeup";

  UI::Canvas& canvas = UI::Canvas::Create(world, "HUD");
  Transform& root = canvas.GetTransform();
  UI::Image& coins = Rect(world, root, "Coins", {0.2f, 0.95f}, {320, 90}).Owner().AddComponent<UI::Image>();
  coins.shape = UI::ImageShape::RoundedRectangle;
  coins.cornerRadius = 45;
  coins.color = Color(0.1f, 0.15f, 0.3f, 0.7f);
  Text(world, root, "Level 12", {0.5f, 0.95f}, {400, 100}, 64);
  Text(world, root, "1234", {0.2f, 0.95f}, {200, 90}, 56);
  Text(world, root, "47.08 ft.", {0.5f, 0.89f}, {400, 80}, 52);
  Text(world, root, "Amazing!", {0.5f, 0.65f}, {900, 160}, 110);
  UI::Image& popup = Rect(world, root, "Popup", {0.78f, 0.35f}, {360, 360}).Owner().AddComponent<UI::Image>();
  popup.shape = UI::ImageShape::Circle;
  popup.Owner().AddComponent<UI::Mask>();
  UI::Image& shot = Rect(world, popup.GetTransform(), "CloseUpImage", {0.5f, 0.5f}, {360, 360}).Owner().AddComponent<UI::Image>();
  shot.sprite = "rt:closeup";
  UI::Image& ring = Rect(world, root, "Ring", {0.78f, 0.35f}, {380, 380}).Owner().AddComponent<UI::Image>();
  ring.shape = UI::ImageShape::Ring;
  ring.ringThickness = 14;
  ring.color = Color(1, 0.3f, 0.2f);
  for (int i = 0; i < 11; ++i) {
    UI::Image& bone = Rect(world, root, "BoneIcon", {0.08f, 0.8f - 0.03f * static_cast<float>(i)}, {60, 40}).Owner().AddComponent<UI::Image>();
    bone.shape = UI::ImageShape::RoundedRectangle;
    bone.cornerRadius = 12;
    bone.color = i % 3 == 0 ? Color(1, 0.3f, 0.2f) : Color(1, 1, 1, 0.9f);
  }
}

// range(0): pieces in the stack; range(1): shadow map size, 0 for no shadows; range(2): the
// anti-aliasing, as the game picks it (0), the edge filter forced (1), or none (2). Run with
// KETTERFALL_NO_MSAA=1 for the fallback's cost against a framebuffer without samples.
void BM_BusyFrame(benchmark::State& state) {
  Gpu& gpu = Gpu::Shared();
  if (!gpu.context) {
    state.SkipWithError(("no OpenGL context: " + gpu.error).c_str());
    return;
  }
  const int shadowMap = static_cast<int>(state.range(1));
  Render::RendererOptions options;
  if (shadowMap > 0) options.shadowMapSize = shadowMap;
  const Render::AntiAliasing modes[] = {Render::AntiAliasing::Auto, Render::AntiAliasing::PostProcess,
                                        Render::AntiAliasing::None};
  options.antiAliasing = modes[std::clamp(static_cast<int>(state.range(2)), 0, 2)];
  std::string error;
  auto renderer = Render::Renderer::Create(options, &error);
  if (!renderer) {
    state.SkipWithError(error.c_str());
    return;
  }
  World world;
  Particles::ParticleSimulation::Of(world);
  BuildBusyMoment(world, static_cast<int>(state.range(0)), shadowMap > 0);
  auto& system = Render::RenderSystem::Install(world, *renderer);
  system.target = Render::FrameTarget::Whole(WIDTH, HEIGHT);
  for (int i = 0; i < 90; ++i) world.RunFrame();  // confetti in full flow, glyphs baked
  double renderMs = 0;
  const double cpuStart = ProcessCpuSeconds();
  for (auto _ : state) {
    world.RunFrame();
    // Wait for the picture itself, not just for the commands to be queued.
    benchmark::DoNotOptimize(renderer->ReadPixels({WIDTH / 2, HEIGHT / 2, 1, 1}));
    renderMs += renderer->Stats().cpuMilliseconds;
  }
  const Render::RenderStats& stats = renderer->Stats();
  state.counters["edge_filter"] = renderer->FiltersEdges() ? 1 : 0;
  state.counters["draw_calls"] = stats.drawCalls;
  state.counters["shapes"] = stats.meshInstances;
  state.counters["particles"] = stats.particles;
  state.counters["ui_quads"] = stats.uiQuads;
  state.counters["triangles"] = static_cast<double>(stats.triangles);
  state.counters["render_ms"] = renderMs / static_cast<double>(state.iterations());
  // Work of every thread (the rasteriser's included) per frame: what the frame costs a machine,
  // whatever else runs on it.
  state.counters["all_threads_cpu_ms"] = (ProcessCpuSeconds() - cpuStart) * 1000.0 / static_cast<double>(state.iterations());
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_BusyFrame)
    ->ArgNames({"pieces", "shadow_map", "aa"})
    ->Args({300, 2048, 0})
    ->Args({600, 2048, 0})
    ->Args({300, 1024, 0})
    ->Args({300, 0, 0})
    ->Args({300, 2048, 1})
    ->Args({300, 2048, 2})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Gpu& gpu = Gpu::Shared();
  std::string renderer = "none: " + gpu.error;
  if (gpu.context) {
    const int samples = gpu.context->Samples();
    renderer = gpu.context->RendererName() + ", OpenGL " + gpu.context->VersionName() + ", " +
               (samples > 0 ? std::to_string(samples) + "x multisampling" : std::string("no multisampling"));
  }
  benchmark::AddCustomContext("gl_renderer", renderer);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
