// The 3D part of a frame: gathers the shapes, lights, sky and particles of a world, renders the
// light's shadow map, and draws the scene through a camera into whatever framebuffer is bound.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/MeshShape.h"
#include "engine/render/DrawnPoses.h"
#include "engine/render/GpuMeshCache.h"
#include "engine/render/RenderStats.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/ViewSetup.h"

namespace Engine {
class MeshRenderer;
class World;
}

namespace Engine::Render {

// Shapes are drawn instanced, one draw call per mesh, so hundreds of objects cost a handful of
// calls; see-through ones are drawn after the solid ones, farthest first.
struct MeshInstance {
  float model[16];
  float color[4];
  float topColor[4];
  float emissive[4];  // rgb; a: shininess
  float flags[4];     // x: receives shadows, y: gradient
};

struct ParticleInstance {
  float positionSize[4];
  float color[4];
  float params[4];  // rotation (degrees), style, phase, unused
};

class SceneRenderer {
 public:
  static constexpr int DEFAULT_SHADOW_MAP_SIZE = 2048;

  SceneRenderer() = default;
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  bool Init(int shadowMapSize, std::string* error);

  // Gathers what the world draws this frame, placed where `poses` draws it, and uploads the
  // instances, nearest to `viewPoint` first (the rasteriser then skips shading what is hidden
  // behind them).
  void Collect(World& world, std::uint64_t frame, const Vector3& viewPoint, DrawnPoses& poses);
  // The shapes `keep` answers true for, alone (no others, no particles, sky or silhouettes):
  // what they cover of a view when nothing hides them.
  using ShapeFilter = std::function<bool(const MeshRenderer&)>;
  void CollectOnly(World& world, std::uint64_t frame, const Vector3& viewPoint, DrawnPoses& poses,
                   const ShapeFilter& keep);
  // The light's depth map for the part of the scene `camera` sees.
  void RenderShadows(const ViewSetup& camera, RenderStats& stats);
  // Sky (or `clearColor` when the scene has no sky), shapes and particles through `view`, into
  // the bound framebuffer and viewport; then the silhouettes of the shapes that have one, where
  // something else hides them.
  void DrawView(const ViewSetup& view, const Color& clearColor, RenderStats& stats);

  int CollectedInstances() const { return _collectedInstances; }
  int CollectedParticles() const { return static_cast<int>(_particles.size() + _additiveParticles.size()); }

 private:
  struct Group {
    MeshKey key;
    int first = 0;
    int count = 0;
    int casters = 0;  // the first `casters` of the group throw shadows
  };
  struct Transparent {
    MeshKey key;
    MeshInstance instance;
    Vector3 centre{0, 0, 0};
    const Transform* owner = nullptr;
    glm::vec4 sphere{0};
  };
  struct Silhouette {
    MeshKey key;
    MeshInstance instance;  // colour alpha: the silhouette's opacity
  };
  struct Lighting {
    bool hasLight = false;
    Vector3 toLight{0.3f, 0.8f, -0.5f};
    Vector3 lightColor{1, 1, 1};  // linear, intensity applied
    bool shadows = false;
    float shadowStrength = 0.75f;
    float shadowDistance = 45.0f;
    bool hasSky = false;
    Vector3 skyTop{0, 0, 0}, skyHorizon{0, 0, 0}, ground{0, 0, 0};
    Vector3 ambientSky{0.35f, 0.38f, 0.45f}, ambientGround{0.25f, 0.22f, 0.2f};  // linear
    bool sunGlow = true;
    bool fog = false;
    Vector3 fogColor{0, 0, 0};
    float fogStart = 60, fogEnd = 220;
  };

  void AddInstance(const MeshPlacement& placement, const Material& material, bool casts, bool receives,
                   const Transform* owner = nullptr, float silhouette = 0);
  // The instances of the groups that can be seen through `viewProjection` (a camera's or the
  // light's), uploaded for drawing; only casters for the shadow map. A view that keeps a line
  // of sight leaves out what stands on it.
  void Cull(const glm::mat4& viewProjection, bool castersOnly, const ViewSetup* sight = nullptr);
  void DrawSilhouettes(RenderStats& stats);
  void DrawGroups(RenderStats& stats, bool cullFaces);
  void DrawSky(const ViewSetup& view, const glm::mat4& viewProjection, RenderStats& stats);
  void DrawTransparent(const ViewSetup& view, RenderStats& stats);
  void DrawParticles(const ViewSetup& view, RenderStats& stats);
  void PointInstances(unsigned buffer, int first);

  ShaderProgram _mesh;
  ShaderProgram _shadow;
  ShaderProgram _sky;
  ShaderProgram _particle;
  GpuMeshCache _meshes;
  unsigned _instanceBuffer = 0;
  unsigned _transparentBuffer = 0;
  unsigned _particleBuffer = 0;
  unsigned _silhouetteBuffer = 0;
  unsigned _particleVao = 0;
  unsigned _emptyVao = 0;
  unsigned _shadowFramebuffer = 0;
  unsigned _shadowTexture = 0;
  int _shadowMapSize = DEFAULT_SHADOW_MAP_SIZE;
  bool _shadowReady = false;
  glm::mat4 _lightViewProjection{1.0f};
  std::uint64_t _frame = 0;
  int _collectedInstances = 0;
  Vector3 _viewPoint{0, 0, 0};

  Lighting _lighting;
  const ShapeFilter* _keep = nullptr;  // while collecting alone
  // How far each shape with a timed near fade is shown (0..1), and the frame it was last seen in.
  struct NearFade {
    float shown = 1;
    std::uint64_t frame = 0;
  };
  std::unordered_map<const MeshRenderer*, NearFade> _nearFades;
  double _realDelta = 0;
  struct Gathered {
    MeshKey key;
    MeshInstance instance;
    bool casts = false;
    float distance = 0;  // from the view point
    const Transform* owner = nullptr;
  };
  std::vector<Gathered> _gathered;
  std::vector<MeshInstance> _opaque;
  std::vector<glm::vec4> _spheres;  // bounding sphere of each opaque instance: centre, radius
  std::vector<const Transform*> _owners;  // the node of each opaque instance
  std::vector<Group> _groups;
  std::vector<MeshInstance> _visible;  // of the view being drawn
  std::vector<Group> _visibleGroups;
  std::vector<Transparent> _transparent;
  std::vector<Silhouette> _silhouettes;
  std::vector<ParticleInstance> _particles;
  std::vector<ParticleInstance> _additiveParticles;
};

}  // namespace Engine::Render
