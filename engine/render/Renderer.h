// The desktop renderer: draws a World's frame with OpenGL 3.3 core into the current context, the
// 3D scene through its cameras and the UI over it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/DrawnPoses.h"
#include "engine/render/PixelImage.h"
#include "engine/render/RenderStats.h"
#include "engine/render/UiRenderer.h"
#include "engine/ui/UiDrawList.h"

namespace Engine {
class Camera;
class MeshRenderer;
class Transform;
class World;
}

namespace Engine::Render {

class AntiAliasingPass;
class SceneRenderer;
struct ViewSetup;

enum class AntiAliasing {
  Auto,         // the edge filter when the default framebuffer has no multisampling
  PostProcess,  // the edge filter whatever the framebuffer has
  None,         // neither: for comparisons
};

struct RendererOptions {
  int shadowMapSize = 2048;
  AntiAliasing antiAliasing = AntiAliasing::Auto;

  // A shadow map of about two texels per pixel of a picture `pictureHeight` tall (its longer
  // side), at most `largest`: finer texels than that never reach the screen, and a small
  // picture would pay for them on every frame.
  static int ShadowMapSizeFor(int pictureHeight, int largest = 2048);
};

// Where a frame goes: the whole default framebuffer, and the part of it the picture covers (GL
// pixels, origin bottom left); the rest is filled with the bar colour.
struct FrameTarget {
  int framebufferWidth = 540;
  int framebufferHeight = 960;
  PixelRect viewport{0, 0, 540, 960};
  Color barColor{0.03f, 0.03f, 0.04f, 1};

  static FrameTarget Whole(int width, int height) { return {width, height, {0, 0, width, height}, {}}; }
};

// Per frame: the cameras that render into a texture first (the damage close-up), then the scene
// through the main camera (its object's placement and field of view, written by its blending rig)
// with a shadowed directional light, sky and ambient light, particles, then the UI draw list and
// the debug overlay on top, all inside the letterboxed viewport. Without multisampling the main
// camera's picture is drawn offscreen and reaches the viewport through the edge filter. A UI Image whose sprite is
// "rt:<name>" shows the texture of the camera whose target texture has that name; other sprite
// ids load <content>/sprites/<id>.png (or a path) once, and a missing one draws as a plain shape.
//
// Needs a current GL context (GlContext) for its whole life.
class Renderer {
 public:
  static std::unique_ptr<Renderer> Create(const RendererOptions& options, std::string* error);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  void RenderFrame(World& world, const FrameTarget& target);
  // After each physics step: what moved in it is drawn between its placement and the one before,
  // by how far the fixed-step clock has run into the next step.
  void NotePhysicsStep(World& world) { _poses.CaptureStep(world); }
  // The 3D scene goes through the edge filter (drawn offscreen first) rather than straight to the
  // screen.
  bool FiltersEdges() const { return _antiAliasing != nullptr; }
  const RenderStats& Stats() const { return _stats; }
  std::uint64_t FramesRendered() const { return _frame; }

  // Drawn over the UI in the next frames until replaced (the debug overlay); screen pixels of
  // the world's screen.
  void SetOverlay(UI::UiDrawList overlay) { _overlay = std::move(overlay); }
  void ClearOverlay() { _overlay = UI::UiDrawList{}; }

  // What the shapes `keep` answers true for cover of the main camera's picture with nothing in
  // front of them (no other shape, no UI): their pixels drawn over black, read back. Draws into
  // the default framebuffer, as a frame does; the next frame draws over it.
  PixelImage RenderAlone(World& world, const FrameTarget& target, const std::function<bool(const MeshRenderer&)>& keep);

  // The same for `camera`, which draws into its target texture (the close-up), seen as that
  // camera sees it in a frame; and what that camera's texture holds after the last frame.
  PixelImage RenderAloneThrough(World& world, const Camera& camera, const std::function<bool(const MeshRenderer&)>& keep);
  PixelImage ReadTexture(const Camera& camera) const;

  // Where the last frame drew `node` (between its last two physics steps' placements).
  DrawnPlacement DrawnAt(const Transform& node) { return _poses.Placement(node); }

  // The pixels of `rect` of the default framebuffer as drawn (read before the swap).
  PixelImage ReadPixels(const PixelRect& rect) const;

 private:
  struct TargetTexture {
    unsigned framebuffer = 0;
    unsigned color = 0;
    unsigned depth = 0;
    int width = 0;
    int height = 0;
  };

  Renderer() = default;
  TargetTexture& EnsureTarget(const std::string& name, int width, int height);
  SpriteTexture ResolveSprite(const std::string& sprite);
  unsigned LoadSprite(const std::string& sprite);
  void DrawMainView(const ViewSetup* main);
  ViewSetup MainViewOf(const Camera& main, float aspect);
  ViewSetup TexturedViewOf(const Camera& camera);
  static PixelImage ReadBound(int width, int height);

  DrawnPoses _poses;
  std::unique_ptr<SceneRenderer> _scene;
  std::unique_ptr<UiRenderer> _ui;
  std::unique_ptr<AntiAliasingPass> _antiAliasing;
  std::map<std::string, TargetTexture> _targets;
  std::map<std::string, unsigned> _sprites;  // 0: tried and not found
  UI::UiDrawList _overlay;
  RenderStats _stats;
  std::uint64_t _frame = 0;
};

}  // namespace Engine::Render
