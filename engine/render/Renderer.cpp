/*
 * Draws a world's frame: the scene is collected once, one shadow map is rendered, cameras with
 * textures draw into offscreen targets, then the main view and finally the UI go to the screen.
 * The order matters, because the views share the collected scene and the shadow map, and UI
 * sprites may show the textures just drawn. Targets and sprite textures are kept by name until the
 * destructor deletes them, so the GL context must still be current then.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <chrono>
#include <filesystem>

#include <glm/gtx/quaternion.hpp>
#include <stb_image.h>

#include "engine/assets/ContentData.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/core/Time.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/AntiAliasingPass.h"
#include "engine/render/ColorTarget.h"
#include "engine/render/Gl.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/ViewSetup.h"

namespace Engine::Render {

namespace {

// ResolveSprite cuts this prefix off by its length of three, so the two have to change together.
constexpr const char* RENDER_TEXTURE_PREFIX = "rt:";
constexpr Color NO_CAMERA_COLOR{0.19f, 0.30f, 0.47f, 1};

// The clear colour is not filled in here: MainViewOf adds it for the main camera, and textured
// cameras hand theirs straight to DrawView.
ViewSetup ViewOf(const Camera& camera, float aspect) {
  ViewSetup view;
  const Transform& t = camera.GetTransform();
  view.position = t.Position();
  view.rotation = t.Rotation();
  view.fieldOfView = camera.fieldOfView;
  view.aspect = aspect;
  view.nearClip = camera.nearClip;
  view.farClip = camera.farClip;
  return view;
}

}  // namespace

// Needs a current GL context. When a part fails to start, the half-built renderer is destroyed on
// return and the caller gets nullptr.
std::unique_ptr<Renderer> Renderer::Create(const RendererOptions& options, std::string* error) {
  std::unique_ptr<Renderer> renderer(new Renderer());
  renderer->_scene = std::make_unique<SceneRenderer>();
  renderer->_ui = std::make_unique<UiRenderer>();
  if (!renderer->_scene->Init(options.shadowMapSize, error) || !renderer->_ui->Init(error)) return nullptr;
  bool filter = options.antiAliasing == AntiAliasing::PostProcess;
  // GL_SAMPLES describes the bound framebuffer, hence the bind to 0 first. A screen with 4 samples
  // goes without the filter; one with 0 gets it.
  if (options.antiAliasing == AntiAliasing::Auto) {
    GLint samples = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetIntegerv(GL_SAMPLES, &samples);
    filter = samples == 0;
  }
  if (filter) {
    renderer->_antiAliasing = std::make_unique<AntiAliasingPass>();
    if (!renderer->_antiAliasing->Init(error)) return nullptr;
  }
  return renderer;
}

Renderer::~Renderer() {
  for (auto& [name, target] : _targets) {
    glDeleteFramebuffers(1, &target.framebuffer);
    glDeleteTextures(1, &target.color);
    glDeleteRenderbuffers(1, &target.depth);
  }
  for (auto& [name, texture] : _sprites)
    if (texture) glDeleteTextures(1, &texture);
}

// The size is clamped before it is compared, so a request for 5000 settles at 4096 and does not
// reallocate on each call. A resize replaces only the storage; the GL names stay, and with them
// the colour id already handed out.
Renderer::TargetTexture& Renderer::EnsureTarget(const std::string& name, int width, int height) {
  TargetTexture& target = _targets[name];
  width = std::clamp(width, 1, 4096);
  height = std::clamp(height, 1, 4096);
  if (target.framebuffer && target.width == width && target.height == height) return target;
  if (!target.framebuffer) {
    glGenFramebuffers(1, &target.framebuffer);
    glGenTextures(1, &target.color);
    glGenRenderbuffers(1, &target.depth);
  }
  target.width = width;
  target.height = height;
  if (!SizeColorTarget(target.framebuffer, target.color, target.depth, width, height))
    Log::Error("The render texture '" + name + "' cannot be drawn into (incomplete framebuffer)");
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return target;
}

// Tries the path as given, then the name under the sprites directory, then the name with ".png".
// The first regular file decides: if it cannot be decoded the answer is 0, without trying the
// rest.
unsigned Renderer::LoadSprite(const std::string& sprite) {
  namespace fs = std::filesystem;
  const fs::path content = ContentData::ContentDirectory() / "sprites";
  const fs::path candidates[] = {fs::path(sprite), content / sprite, content / (sprite + ".png")};
  for (const fs::path& path : candidates) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) continue;
    int w = 0, h = 0, channels = 0;
    // The 4 forces RGBA whatever the file holds, which matches the upload format below and keeps
    // rows on GL's default 4-byte alignment.
    unsigned char* pixels = stbi_load(path.string().c_str(), &w, &h, &channels, 4);
    if (!pixels) {
      Log::Warning("Sprite '" + sprite + "': " + path.string() + " is not a readable image; drawn as a plain shape");
      return 0;
    }
    unsigned texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    stbi_image_free(pixels);
    return texture;
  }
  Log::Info("Sprite '" + sprite + "' has no image under " + content.string() + "; drawn as a plain shape");
  return 0;
}

SpriteTexture Renderer::ResolveSprite(const std::string& sprite) {
  if (sprite.rfind(RENDER_TEXTURE_PREFIX, 0) == 0) {
    auto it = _targets.find(sprite.substr(3));
    // A target exists only once a camera has drawn into it; until then the sprite has no texture.
    if (it == _targets.end()) return {};
    // The flag sets drawn textures apart from loaded images: GL stores their bottom row first,
    // while stb_image delivers the top row first.
    return {it->second.color, true};
  }
  auto it = _sprites.find(sprite);
  // A 0 is kept as well, so a missing image is searched for and logged once per name, not every
  // frame.
  if (it == _sprites.end()) it = _sprites.emplace(sprite, LoadSprite(sprite)).first;
  return {it->second, false};
}

void Renderer::RenderFrame(World& world, const FrameTarget& target) {
  const auto started = std::chrono::steady_clock::now();
  ++_frame;
  _stats = RenderStats{};
  Camera* main = Camera::Main(world);
  _poses.BeginFrame(static_cast<float>(world.TimeData().fixedAccumulator / Time::FIXED_STEP));
  const float screenAspect =
      target.viewport.height > 0 ? static_cast<float>(target.viewport.width) / static_cast<float>(target.viewport.height) : 1.0f;
  const ViewSetup mainView = main ? MainViewOf(*main, screenAspect) : ViewSetup{};
  _scene->Collect(world, _frame, mainView.position, _poses);
  _stats.meshInstances = _scene->CollectedInstances();
  _stats.particles = _scene->CollectedParticles();

  // The main camera is left out even if it has a texture, since its view goes to the screen. Lower
  // depth draws first, and the stable sort keeps cameras of equal depth in the order they were
  // found.
  std::vector<Camera*> textured;
  for (Camera* camera : world.FindAll<Camera>())
    if (camera->IsActiveAndEnabled() && camera->targetTexture && camera != main) textured.push_back(camera);
  std::stable_sort(textured.begin(), textured.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });

  // One shadow map per frame, fitted to what the main camera sees (the close-up looks at a part
  // of the same scene).
  const Camera* shadowCamera = main ? main : (textured.empty() ? nullptr : textured.front());
  if (shadowCamera) {
    _scene->RenderShadows(shadowCamera == main ? mainView : ViewOf(*shadowCamera, shadowCamera->targetTexture->Aspect()),
                          _stats);
  }

  // The scissor test clips clears as well as draws, so one left on would cut into the offscreen
  // pictures.
  glDisable(GL_SCISSOR_TEST);
  for (Camera* camera : textured) {
    RenderTexture& texture = *camera->targetTexture;
    TargetTexture& gpu = EnsureTarget(texture.name, texture.width, texture.height);
    glBindFramebuffer(GL_FRAMEBUFFER, gpu.framebuffer);
    glViewport(0, 0, gpu.width, gpu.height);
    ViewSetup view = ViewOf(*camera, texture.Aspect());
    if (const SceneObject* kept = camera->keepInSight.Get()) {
      // The lens is placed by the step's placement of what it films, which is drawn between
      // steps: the lens goes with it.
      const Transform& t = kept->GetTransform();
      // If the step left the object at x 10 and it is drawn at 9.6, the drift is -0.4; lens and
      // sight point both move by it, so the framing stays the same.
      const Vector3 drift = _poses.Placement(t).position - t.Position();
      view.position += drift;
      view.keepsSight = true;
      view.sightTarget = camera->sightPoint + drift;
      view.sightOwner = &t;
    }
    _scene->DrawView(view, camera->clearColor, _stats);
    // Publishes the GL texture to holders of the RenderTexture, after its picture is drawn.
    texture.id = gpu.color;
  }

  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDisable(GL_SCISSOR_TEST);
  // The whole framebuffer is cleared first, which paints the bars around the viewport.
  glViewport(0, 0, target.framebufferWidth, target.framebufferHeight);
  glClearColor(target.barColor.r, target.barColor.g, target.barColor.b, 1);
  // glClear obeys the stencil write mask, so a narrower mask left by earlier drawing would let old
  // stencil bits survive.
  glStencilMask(0xFF);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  const PixelRect& vp = target.viewport;
  if (_antiAliasing) {
    _antiAliasing->BeginScene(vp.width, vp.height);
    DrawMainView(main ? &mainView : nullptr);
    // Resolve draws into whatever framebuffer is bound, so the screen must be back before it runs.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  glViewport(vp.x, vp.y, vp.width, vp.height);
  // A viewport does not limit glClear; without the scissor, the main view's own clear would wipe
  // the bars.
  glEnable(GL_SCISSOR_TEST);
  glScissor(vp.x, vp.y, vp.width, vp.height);
  if (_antiAliasing) _antiAliasing->Resolve();
  else DrawMainView(main ? &mainView : nullptr);

  const UI::UiDrawList ui = UI::BuildDrawList(world);
  const auto sprites = [this](const std::string& sprite) { return ResolveSprite(sprite); };
  _ui->Draw(ui, vp, sprites, _stats);
  // Drawn after the world's UI, so the overlay lies on top of it.
  if (!_overlay.commands.empty()) _ui->Draw(_overlay, vp, sprites, _stats);
  glDisable(GL_SCISSOR_TEST);

  _stats.cpuMilliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
}

// Draws just the renderers that `keep` accepts, on black, and reads the picture back. It reuses
// the blend of the last frame begun and skips filter and UI. The collected scene, the shadow map
// and the viewport's pixels are overwritten, but the frame's statistics are not.
PixelImage Renderer::RenderAlone(World& world, const FrameTarget& target,
                                 const std::function<bool(const MeshRenderer&)>& keep) {
  Camera* main = Camera::Main(world);
  const PixelRect& vp = target.viewport;
  if (!main || vp.width <= 0 || vp.height <= 0) return {};
  ViewSetup view = MainViewOf(*main, static_cast<float>(vp.width) / static_cast<float>(vp.height));
  _scene->CollectOnly(world, _frame, view.position, _poses, keep);
  RenderStats ignored;
  _scene->RenderShadows(view, ignored);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDisable(GL_SCISSOR_TEST);
  glViewport(vp.x, vp.y, vp.width, vp.height);
  _scene->DrawView(view, Color(0, 0, 0, 1), ignored);
  return ReadPixels(vp);
}

ViewSetup Renderer::MainViewOf(const Camera& main, float aspect) {
  ViewSetup view = ViewOf(main, aspect);
  view.clearColor = main.clearColor;
  // The rig places the lens by the step's placement of what it films; the drawing shows that
  // between steps, so the lens goes with it (a blend mixes two shots: it is left as it is).
  const auto* brain = main.Owner().GetComponent<CameraBrain>();
  const VirtualCamera* shot = brain && !brain->IsBlending() ? brain->ActiveVirtualCamera() : nullptr;
  if (!shot) return view;
  // The lens position before the follow shift, needed below for the direction the rig aimed along.
  const Vector3 placed = view.position;
  if (SceneObject* followed = shot->follow.Get()) {
    const Transform& t = followed->GetTransform();
    view.position += _poses.Placement(t).position - t.Position();
  }
  if (SceneObject* aimed = shot->lookAt.Get()) {
    const Transform& t = aimed->GetTransform();
    // Turns the lens by the angle between the old and the drawn direction: an aim moving from (0,
    // 0, 10) to (1, 0, 10) relative to the lens turns it about 5.7 degrees. Near-zero directions
    // are skipped, as they cannot be normalised.
    const Vector3 was = t.Position() - placed, drawn = _poses.Placement(t).position - view.position;
    if (glm::length(was) > 1e-4f && glm::length(drawn) > 1e-4f)
      view.rotation = glm::normalize(glm::rotation(glm::normalize(was), glm::normalize(drawn)) * view.rotation);
  }
  return view;
}

// A null `main` means the world has no main camera.
void Renderer::DrawMainView(const ViewSetup* main) {
  if (main) {
    _scene->DrawView(*main, main->clearColor, _stats);
  } else {
    // No camera yet: the default camera's clear colour, under the UI.
    glClearColor(NO_CAMERA_COLOR.r, NO_CAMERA_COLOR.g, NO_CAMERA_COLOR.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
}

// An empty rectangle gives an empty image. Reads the screen's back buffer, whose contents are
// undefined after a swap, so call it before swapping.
PixelImage Renderer::ReadPixels(const PixelRect& rect) const {
  PixelImage image;
  if (rect.width <= 0 || rect.height <= 0) return image;
  image.width = rect.width;
  image.height = rect.height;
  image.rgba.resize(static_cast<std::size_t>(rect.width) * static_cast<std::size_t>(rect.height) * 4);
  std::vector<std::uint8_t> bottomUp(image.rgba.size());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(rect.x, rect.y, rect.width, rect.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  const std::size_t row = static_cast<std::size_t>(rect.width) * 4;
  // GL returns the bottom row first, so the rows are reversed: at height 3, output row 0 comes
  // from source row 2.
  for (int y = 0; y < rect.height; ++y)
    std::copy_n(bottomUp.data() + static_cast<std::size_t>(rect.height - 1 - y) * row, row,
                image.rgba.data() + static_cast<std::size_t>(y) * row);
  // The picture is opaque whatever alpha the blending left behind.
  for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
  return image;
}

}  // namespace Engine::Render
