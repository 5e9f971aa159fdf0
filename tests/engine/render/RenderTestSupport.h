// Rendering in tests: one offscreen GL context (SDL's offscreen driver, EGL underneath, no
// display needed) shared by the test program, a renderer on it, small scenes, and measures of
// the pictures. Set KF_RENDER_TEST_PICTURES to a folder to keep every picture a test takes.
#pragma once

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/graphics/DirectionalLight.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/SkySettings.h"
#include "engine/render/GlContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/ViewSetup.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"

namespace Engine::Render::Testing {

inline constexpr int WIDTH = 540;
inline constexpr int HEIGHT = 960;

// Saves a drawn frame as <name>.png when KF_RENDER_TEST_PICTURES names a folder, to look at it.
inline void SaveTestPicture(const PixelImage& image, const std::string& name) {
  const char* folder = std::getenv("KF_RENDER_TEST_PICTURES");
  if (!folder || !*folder || image.Empty()) return;
  const std::string path = (std::filesystem::path(folder) / (name + ".png")).string();
  stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4);
}

// The context and renderer, made on first use and kept for the whole test program.
struct Gpu {
  std::unique_ptr<GlContext> context;
  std::unique_ptr<Renderer> renderer;
  std::string error;

  static Gpu& Shared() {
    static Gpu gpu = [] {
      Gpu g;
      g.context = GlContext::CreateOffscreen(WIDTH, HEIGHT, &g.error);
      if (g.context) {
        g.renderer = Renderer::Create({}, &g.error);
        if (!g.renderer) g.context.reset();
      }
      if (!g.context)
        std::fprintf(stderr,
                     "\n*** NO OPENGL CONTEXT: %s\n*** Every rendering test of this program is SKIPPED. ***\n\n",
                     g.error.c_str());
      return g;
    }();
    return gpu;
  }
};

#define KF_REQUIRE_GPU()                                                                          \
  do {                                                                                            \
    if (!::Engine::Render::Testing::Gpu::Shared().renderer)                                       \
      GTEST_SKIP() << "no OpenGL context could be created: " << ::Engine::Render::Testing::Gpu::Shared().error; \
  } while (0)

// A world with a 540 x 960 screen and helpers to put a scene in it.
struct Scene {
  Scene() {
    world.ScreenData().width = WIDTH;
    world.ScreenData().height = HEIGHT;
  }

  Camera& MainCamera(const Vector3& position, const Vector3& lookAt, float fov = 50) {
    SceneObject& o = world.CreateObject("Main Camera");
    o.GetTransform().SetPosition(position);
    o.GetTransform().LookAt(lookAt);
    Camera& c = o.AddComponent<Camera>();
    c.isMain = true;
    c.fieldOfView = fov;
    return c;
  }
  DirectionalLight& Sun(const Vector3& direction, bool shadows = true) {
    DirectionalLight& l = world.CreateObject("Sun").AddComponent<DirectionalLight>();
    l.SetDirection(direction);
    l.shadows = shadows;
    return l;
  }
  SkySettings& Sky() { return world.CreateObject("Sky").AddComponent<SkySettings>(); }
  MeshRenderer& Shape(const std::string& name, const Vector3& position, const Color& color) {
    SceneObject& o = world.CreateObject(name);
    o.GetTransform().SetPosition(position);
    MeshRenderer& r = o.AddComponent<MeshRenderer>();
    r.material = Material::Colored(color);
    return r;
  }
  MeshRenderer& Ground(const Color& color = Color(0.85f, 0.72f, 0.55f)) {
    return Shape("Ground", Vector3(0), color).Plane(200, 200);
  }
  UI::Canvas& UiCanvas() {
    if (!canvas) canvas = &UI::Canvas::Create(world, "Canvas");
    return *canvas;
  }
  // A fixed-size image at an anchor of the canvas (reference units, 1080 x 1920).
  UI::Image& Panel(const std::string& name, Vector2 anchor, Vector2 size, const Color& color, Transform* parent = nullptr) {
    UI::UiRect& r = UI::UiRect::Create(world, name, parent ? parent : &UiCanvas().GetTransform());
    r.Place(anchor, size);
    UI::Image& image = r.Owner().AddComponent<UI::Image>();
    image.color = color;
    return image;
  }

  // Draws one frame and reads it back (saved too when KF_RENDER_TEST_PICTURES names a folder).
  PixelImage Render(const std::string& pictureName = "") {
    Renderer& renderer = *Gpu::Shared().renderer;
    renderer.RenderFrame(world, FrameTarget::Whole(WIDTH, HEIGHT));
    PixelImage image = renderer.ReadPixels({0, 0, WIDTH, HEIGHT});
    if (!pictureName.empty()) SaveTestPicture(image, pictureName);
    return image;
  }

  // Where a world point lands in the picture (pixels, top left origin) through the main camera.
  Vector2 Project(const Vector3& point) const {
    const Camera* camera = Camera::Main(world);
    ViewSetup view;
    view.position = camera->GetTransform().Position();
    view.rotation = camera->GetTransform().Rotation();
    view.fieldOfView = camera->fieldOfView;
    view.aspect = static_cast<float>(WIDTH) / HEIGHT;
    view.nearClip = camera->nearClip;
    view.farClip = camera->farClip;
    const glm::vec4 clip = view.ViewProjection() * glm::vec4(point, 1.0f);
    const Vector2 ndc(clip.x / clip.w, clip.y / clip.w);
    return {(ndc.x * 0.5f + 0.5f) * WIDTH, (1.0f - (ndc.y * 0.5f + 0.5f)) * HEIGHT};
  }

  World world;
  UI::Canvas* canvas = nullptr;
};

struct Rgb {
  int r = 0, g = 0, b = 0;
  int Brightness() const { return r + g + b; }
};

inline Rgb PixelAt(const PixelImage& image, Vector2 p) {
  const int x = std::clamp(static_cast<int>(p.x), 0, image.width - 1);
  const int y = std::clamp(static_cast<int>(p.y), 0, image.height - 1);
  const auto* px = image.At(x, y);
  return {px[0], px[1], px[2]};
}

// Distinct colours, counted on a coarse grid of the picture (a blank picture has one or two).
inline std::size_t DistinctColours(const PixelImage& image) {
  std::set<int> colours;
  for (int y = 0; y < image.height; y += 4)
    for (int x = 0; x < image.width; x += 4) {
      const auto* p = image.At(x, y);
      colours.insert((p[0] >> 2) << 12 | (p[1] >> 2) << 6 | (p[2] >> 2));
    }
  return colours.size();
}

// Mean absolute difference per channel, 0..255.
inline double MeanDifference(const PixelImage& a, const PixelImage& b) {
  if (a.rgba.size() != b.rgba.size() || a.rgba.empty()) return 255.0;
  double sum = 0;
  for (std::size_t i = 0; i < a.rgba.size(); ++i) sum += std::abs(int(a.rgba[i]) - int(b.rgba[i]));
  return sum / static_cast<double>(a.rgba.size());
}

// How many pixels of a region look like `colour` (each channel within `tolerance`).
inline int CountNear(const PixelImage& image, Rgb colour, int tolerance, int x0 = 0, int y0 = 0, int x1 = -1, int y1 = -1) {
  if (x1 < 0) x1 = image.width;
  if (y1 < 0) y1 = image.height;
  int n = 0;
  for (int y = std::max(y0, 0); y < std::min(y1, image.height); ++y)
    for (int x = std::max(x0, 0); x < std::min(x1, image.width); ++x) {
      const auto* p = image.At(x, y);
      if (std::abs(p[0] - colour.r) <= tolerance && std::abs(p[1] - colour.g) <= tolerance &&
          std::abs(p[2] - colour.b) <= tolerance)
        ++n;
    }
  return n;
}

}  // namespace Engine::Render::Testing
