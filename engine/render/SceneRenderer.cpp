/*
 * Turns a world into instance lists once and then draws those lists for each view. Collect sorts
 * shapes into opaque groups, transparent shapes, silhouettes and particles, together with the
 * light and sky; RenderShadows and DrawView then read what it left, so it has to run first, and
 * RenderShadows before DrawView if the picture is to have shadows. Cull refills one shared list
 * and GPU buffer for the shadow map and again for the view, so DrawGroups must follow its own Cull
 * with no other in between. Drawing goes solid shapes, sky, transparent shapes, particles,
 * silhouettes, since each later step tests against the depth the solid shapes wrote.
 */
#include "engine/render/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <map>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/graphics/DirectionalLight.h"
#include "engine/graphics/GraphicsDebug.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/ParticleLook.h"
#include "engine/graphics/SkySettings.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/render/ColliderShapes.h"
#include "engine/render/Gl.h"
#include "engine/render/Shaders.h"

namespace Engine::Render {

namespace {

// The shaders light in linear colour with a gamma of 2 (see Shaders.cpp).
Vector3 Linear(const Color& c) {
  // Negative channels are cut to 0 first, because squaring would turn them into light: -0.5 would
  // come out as 0.25. A channel of 0.5 becomes 0.25.
  const Vector3 v(std::max(c.r, 0.0f), std::max(c.g, 0.0f), std::max(c.b, 0.0f));
  return v * v;
}
// Keeps the values as they are: sky and fog colours are handed to the shaders unsquared, unlike
// light and ambient colours, which go through Linear.
Vector3 Rgb(const Color& c) { return Vector3(c.r, c.g, c.b); }

void Put(float* out, const Color& c) {
  out[0] = c.r;
  out[1] = c.g;
  out[2] = c.b;
  out[3] = c.a;
}

// Neutral look of colliders drawn for debugging.
Material DebugMaterial(bool trigger) {
  Material m = Material::Colored(trigger ? Color(0.45f, 0.85f, 0.55f, 0.35f) : Color(0.78f, 0.78f, 0.76f, 1), 0.1f);
  return m;
}

// A sphere around the mesh a placement draws.
glm::vec4 BoundingSphere(const MeshKey& key, const glm::mat4& model) {
  // The model matrix holds the position in its last column, and the lengths of the first three
  // columns are the scale along each axis, whatever the rotation.
  const Vector3 centre(model[3]);
  const Vector3 scale(glm::length(Vector3(model[0])), glm::length(Vector3(model[1])), glm::length(Vector3(model[2])));
  float radius = 0;
  // The meshes are one unit across, so half the diagonal of the scale encloses a box: a scale of
  // (2, 2, 1) has length 3 and gives 1.5. A capsule has its size in the key, in millimetres, and
  // the scale is not applied again: a radius of 300 and a half segment of 500 give 0.8.
  switch (key.shape) {
    case MeshShape::Box:
    case MeshShape::Cylinder: radius = 0.5f * glm::length(scale); break;
    case MeshShape::Plane: radius = 0.5f * glm::length(Vector3(scale.x, 0, scale.z)); break;
    case MeshShape::Sphere: radius = 0.5f * std::max({scale.x, scale.y, scale.z}); break;
    case MeshShape::Capsule: radius = static_cast<float>(key.radiusMm + key.halfSegmentMm) / 1000.0f; break;
  }
  // Slightly larger than computed, so rounding cannot cull a shape that just touches the edge of
  // the view; the fixed part keeps the radius above zero for a shape scaled to nothing.
  return glm::vec4(centre, radius * 1.01f + 1e-3f);
}

// Whether a sphere reaches into the volume a view-projection matrix sees (its six planes).
bool SphereInView(const glm::mat4& m, const glm::vec4& sphere) {
  // glm indexes by column first, so a row has to be gathered across the four columns.
  const glm::vec4 rowX(m[0][0], m[1][0], m[2][0], m[3][0]);
  const glm::vec4 rowY(m[0][1], m[1][1], m[2][1], m[3][1]);
  const glm::vec4 rowZ(m[0][2], m[1][2], m[2][2], m[3][2]);
  const glm::vec4 rowW(m[0][3], m[1][3], m[2][3], m[3][3]);
  // A point is in view when each of its clip coordinates x, y and z lies between -w and w. Each
  // sum or difference of rows is one of those six conditions written as a plane whose normal
  // points inward.
  const glm::vec4 planes[6] = {rowW + rowX, rowW - rowX, rowW + rowY, rowW - rowY, rowW + rowZ, rowW - rowZ};
  for (const glm::vec4& p : planes) {
    // The planes are not normalised, so the distance is divided by the normal's length. A plane
    // without a usable normal is skipped and rejects nothing.
    const float length = glm::length(Vector3(p));
    if (length < 1e-12f) continue;
    // Only a sphere wholly behind one plane is rejected. One near a corner of the volume can be
    // outside and still pass, which costs a draw but never loses a visible shape.
    if ((glm::dot(Vector3(p), Vector3(sphere)) + p.w) / length < -sphere.w) return false;
  }
  return true;
}

// Whether a sphere reaches the segment from `a` to `b`.
bool SphereMeetsSegment(const glm::vec4& sphere, const Vector3& a, const Vector3& b) {
  const Vector3 centre(sphere), ab = b - a;
  const float length2 = glm::dot(ab, ab);
  // How far along the segment the nearest point lies, held to 0..1 so that shapes behind the
  // camera or beyond the target do not count. A segment of no length is treated as the point a.
  const float t = length2 > 1e-12f ? std::clamp(glm::dot(centre - a, ab) / length2, 0.0f, 1.0f) : 0.0f;
  const Vector3 nearest = a + ab * t;
  return glm::dot(centre - nearest, centre - nearest) < sphere.w * sphere.w;
}

// Whether `node` is `ancestor` or lies below it.
bool AtOrBelow(const Transform* node, const Transform* ancestor) {
  // A null node gives false, and so does a null ancestor, because the walk ends before comparing
  // with null.
  for (; node; node = node->Parent())
    if (node == ancestor) return true;
  return false;
}

// Whether a view that keeps its line of sight leaves this shape out.
bool BlocksSight(const ViewSetup& view, const MeshKey& key, const glm::vec4& sphere, const Transform* owner) {
  // Planes stay, as does whatever belongs to the sight owner, which would otherwise stand in its
  // own line of sight. Shapes without an owner, such as debug colliders, can be left out like the
  // rest.
  if (!view.keepsSight || key.shape == MeshShape::Plane || AtOrBelow(owner, view.sightOwner)) return false;
  return SphereMeetsSegment(sphere, view.position, view.sightTarget);
}

// Stands in for the light's direction when the world has no main light, pointing from the scene
// toward the light.
const Vector3 DEFAULT_TO_LIGHT = glm::normalize(Vector3(0.35f, 0.85f, -0.45f));

}  // namespace

// The GL context must still be current here. The delete calls ignore the name 0.
SceneRenderer::~SceneRenderer() {
  glDeleteBuffers(1, &_instanceBuffer);
  glDeleteBuffers(1, &_transparentBuffer);
  glDeleteBuffers(1, &_particleBuffer);
  glDeleteBuffers(1, &_silhouetteBuffer);
  glDeleteVertexArrays(1, &_particleVao);
  glDeleteVertexArrays(1, &_emptyVao);
  glDeleteFramebuffers(1, &_shadowFramebuffer);
  glDeleteTextures(1, &_shadowTexture);
}

// Builds the programs before creating any buffer or texture, and stops at the first program that
// fails. On false, error, if given, says which stage failed.
bool SceneRenderer::Init(int shadowMapSize, std::string* error) {
  if (!_mesh.Build("mesh", Shaders::MESH_VERTEX, Shaders::MESH_FRAGMENT) ||
      !_shadow.Build("shadow", Shaders::SHADOW_VERTEX, Shaders::SHADOW_FRAGMENT) ||
      !_sky.Build("sky", Shaders::SKY_VERTEX, Shaders::SKY_FRAGMENT) ||
      !_particle.Build("particles", Shaders::PARTICLE_VERTEX, Shaders::PARTICLE_FRAGMENT)) {
    if (error) *error = "the scene shaders do not build (see the log)";
    return false;
  }
  glGenBuffers(1, &_instanceBuffer);
  glGenBuffers(1, &_transparentBuffer);
  glGenBuffers(1, &_particleBuffer);
  glGenBuffers(1, &_silhouetteBuffer);
  // The core profile refuses to draw without a vertex array bound, even when no attribute is read;
  // the sky uses this empty one.
  glGenVertexArrays(1, &_emptyVao);

  glGenVertexArrays(1, &_particleVao);
  glBindVertexArray(_particleVao);
  // The attribute pointers set below remember the buffer bound at this moment. DrawParticles can
  // therefore refill the same buffer later without setting them again.
  glBindBuffer(GL_ARRAY_BUFFER, _particleBuffer);
  // Three groups of four floats at byte offsets 0, 16 and 32, which must match the order in
  // ParticleInstance: positionSize, color, params. A divisor of 1 advances them once per particle,
  // not once per corner.
  for (GLuint a = 0; a < 3; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribPointer(a, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                          reinterpret_cast<const void*>(static_cast<std::size_t>(a) * 4 * sizeof(float)));
    glVertexAttribDivisor(a, 1);
  }
  glBindVertexArray(0);

  _shadowMapSize = std::clamp(shadowMapSize, 256, 8192);
  glGenTextures(1, &_shadowTexture);
  glBindTexture(GL_TEXTURE_2D, _shadowTexture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, _shadowMapSize, _shadowMapSize, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // A lookup compares a given depth with the stored one and returns the result instead of the
  // depth. With linear filtering the driver may blend neighbouring comparisons, which softens the
  // shadow's edge.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &_shadowFramebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, _shadowFramebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _shadowTexture, 0);
  // The list form: OpenGL ES has no single-buffer call.
  const GLenum noColour = GL_NONE;
  glDrawBuffers(1, &noColour);
  // The framebuffer has depth only, so drawing and reading colour are both switched off; otherwise
  // it could be reported incomplete for lacking a colour attachment.
  glReadBuffer(GL_NONE);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  // The default framebuffer is bound again before the result is looked at, so the failing path
  // leaves it bound too.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) {
    if (error) *error = "the shadow map framebuffer is incomplete";
    return false;
  }
  return true;
}

// Packs one shape for the GPU and files it as opaque or transparent, plus a silhouette copy if
// asked for. Collect has to set _viewPoint beforehand, because the sorting distance is measured
// from it.
void SceneRenderer::AddInstance(const MeshPlacement& placement, const Material& material, bool casts, bool receives,
                                const Transform* owner, float silhouette) {
  MeshInstance instance;
  std::memcpy(instance.model, glm::value_ptr(placement.model), sizeof(instance.model));
  Put(instance.color, material.baseColor);
  // Without a gradient both ends get the same colour, so blending between them changes nothing.
  Put(instance.topColor, material.gradient ? material.gradientTop : material.baseColor);
  instance.emissive[0] = material.emissive.r;
  instance.emissive[1] = material.emissive.g;
  instance.emissive[2] = material.emissive.b;
  instance.emissive[3] = std::clamp(material.shininess, 0.0f, 1.0f);
  instance.flags[0] = receives ? 1.0f : 0.0f;
  instance.flags[1] = material.gradient ? 1.0f : 0.0f;
  instance.flags[2] = 0;
  instance.flags[3] = 0;
  // Done before the transparent branch returns, so a transparent shape can have a silhouette as
  // well. Its opacity is scaled by the shape's own: a silhouette of 0.5 on a base alpha of 0.8
  // gives 0.4.
  if (silhouette > 0) {
    Silhouette s{placement.key, instance};
    s.instance.color[3] = s.instance.topColor[3] = std::min(silhouette, 1.0f) * material.baseColor.a;
    _silhouettes.push_back(s);
  }
  if (material.IsTransparent()) {
    // The casts argument is dropped here: the shadow pass draws only the opaque groups. No
    // distance is stored either, as DrawTransparent measures it from each view's own camera.
    _transparent.push_back({placement.key, instance, Vector3(placement.model[3]), owner, BoundingSphere(placement.key, placement.model)});
    return;
  }
  _gathered.push_back({placement.key, instance, casts, glm::length(Vector3(placement.model[3]) - _viewPoint), owner});
}

// Collects just the shapes the filter accepts, under the same light as a normal frame. Sky,
// silhouettes and particles are removed afterwards because Collect fills them regardless of the
// filter.
void SceneRenderer::CollectOnly(World& world, std::uint64_t frame, const Vector3& viewPoint, DrawnPoses& poses,
                                const ShapeFilter& keep) {
  // Points at the caller's filter for the length of this one call and is cleared right after, so
  // the next ordinary Collect sees every shape.
  _keep = &keep;
  Collect(world, frame, viewPoint, poses);
  _keep = nullptr;
  _lighting.hasSky = false;
  _silhouettes.clear();
  _particles.clear();
  _additiveParticles.clear();
}

// Rebuilds all lists from scratch. The frame number drives the timed fades and the mesh cache, and
// poses supplies the placements at which shapes are drawn.
void SceneRenderer::Collect(World& world, std::uint64_t frame, const Vector3& viewPoint, DrawnPoses& poses) {
  _realDelta = world.TimeData().unscaledDeltaTime;
  _frame = frame;
  _viewPoint = viewPoint;
  _gathered.clear();
  _transparent.clear();
  _silhouettes.clear();
  _particles.clear();
  _additiveParticles.clear();

  // Light and surroundings.
  _lighting = Lighting{};
  if (const DirectionalLight* light = DirectionalLight::Main(world)) {
    _lighting.hasLight = true;
    // The light stores the way it shines; the shaders want the way back to it.
    _lighting.toLight = -light->Direction();
    _lighting.lightColor = Linear(light->color) * std::max(light->intensity, 0.0f);
    // A light of zero intensity would have nothing to take away, so the shadow pass is skipped for
    // it.
    _lighting.shadows = light->shadows && light->intensity > 0.0f;
    _lighting.shadowStrength = std::clamp(light->shadowStrength, 0.0f, 1.0f);
    _lighting.shadowDistance = std::max(light->shadowDistance, 1.0f);
  } else {
    _lighting.toLight = DEFAULT_TO_LIGHT;
    _lighting.lightColor = Vector3(0.85f);
  }
  if (const SkySettings* sky = SkySettings::Active(world)) {
    _lighting.hasSky = true;
    _lighting.skyTop = Rgb(sky->skyTop);
    _lighting.skyHorizon = Rgb(sky->skyHorizon);
    _lighting.ground = Rgb(sky->ground);
    _lighting.ambientSky = Linear(sky->ambientSky) * std::max(sky->ambientIntensity, 0.0f);
    _lighting.ambientGround = Linear(sky->ambientGround) * std::max(sky->ambientIntensity, 0.0f);
    // The glow is drawn around the direction to the light, so it needs a real one and not the
    // default direction.
    _lighting.sunGlow = sky->sunGlow && _lighting.hasLight;
    _lighting.fog = sky->fog;
    _lighting.fogColor = Rgb(sky->fogColor);
    _lighting.fogStart = sky->fogStart;
    _lighting.fogEnd = sky->fogEnd;
  }

  // Shapes.
  for (MeshRenderer* renderer : world.FindAll<MeshRenderer>()) {
    if (!renderer->IsActiveAndEnabled() || (_keep && !(*_keep)(*renderer))) continue;
    const Transform& t = renderer->GetTransform();
    const DrawnPlacement drawn = poses.Placement(t);
    Material material = renderer->material;
    if (renderer->nearFade > 0) {
      // The shape is gone at half the fade distance and whole at the full one. With nearFade 2, a
      // distance of 1 gives 0, 1.5 gives 0.5, and 2 or more gives 1.
      const float half = 0.5f * renderer->nearFade;
      float shown = std::clamp((glm::distance(drawn.position, _viewPoint) - half) / half, 0.0f, 1.0f);
      // A filtered collection uses the plain distance value and leaves the stored fades alone, so
      // an extra picture does not disturb the fades of the normal frames.
      if (renderer->nearFadeSeconds > 0 && !_keep) {
        // A renderer seen for the first time starts at its distance value and does not fade in
        // from nothing.
        auto [it, fresh] = _nearFades.try_emplace(renderer, NearFade{shown, frame});
        NearFade& fade = it->second;
        // Seen again after a gap (hidden, or frames not drawn): starts where the distance says.
        if (!fresh && fade.frame + 1 < frame) fade.shown = shown;
        // The largest change allowed in one frame: with a frame of 0.02 s and a fade of 0.5 s it
        // is 0.04, so a full change takes 25 frames.
        const float most = static_cast<float>(_realDelta) / renderer->nearFadeSeconds;
        // Moves once per frame number, so collecting again within the same frame does not speed up
        // the fade.
        if (fade.frame != frame) fade.shown += std::clamp(shown - fade.shown, -most, most);
        fade.frame = frame;
        shown = fade.shown;
      }
      // Comes after the fade has been stamped with this frame, so an invisible shape keeps its
      // entry and can fade back in smoothly.
      if (shown <= 0) continue;
      material.baseColor.a *= shown;
      material.gradientTop.a *= shown;
    }
    const MeshPlacement placement = PlaceShape(ResolveShape(*renderer), drawn.position, drawn.rotation, drawn.scale);
    // A plane is a floor or a backdrop: it takes shadows, and throwing its own would cost a
    // shadow map's worth of fill for nothing. A shape on its way out (faded) throws none either:
    // a shadow on the sand with nothing over it reads as a fault.
    AddInstance(placement, material,
                renderer->castShadows && placement.key.shape != MeshShape::Plane && !material.IsTransparent(),
                renderer->receiveShadows, &t, renderer->silhouette);
  }
  if (GraphicsDebug::DrawColliders() && !_keep) {
    for (Collider* collider : world.FindAll<Collider>()) {
      if (!collider->IsActiveAndEnabled()) continue;
      if (collider->IsTrigger() && !GraphicsDebug::DrawTriggers()) continue;
      // An object with a mesh renderer is left to that renderer; drawing the collider as well
      // would put two surfaces in the same place.
      if (collider->Owner().GetComponent<MeshRenderer>()) continue;
      const auto shape = ShapeOfCollider(*collider);
      if (!shape) continue;
      const Transform& t = collider->GetTransform();
      // Drawn at the transform's current placement, not the one from poses. No owner or silhouette
      // is passed.
      AddInstance(PlaceShape(*shape, t.Position(), t.Rotation(), t.LossyScale()), DebugMaterial(collider->IsTrigger()),
                  !collider->IsTrigger(), true);
    }
  }

  // Group by mesh, casters first within each group, each part nearest first; then the groups
  // nearest first, planes (the ground) last: they lie behind what stands on them.
  std::sort(_gathered.begin(), _gathered.end(), [](const Gathered& a, const Gathered& b) {
    // Equal keys have to end up side by side, because the grouping below only compares each shape
    // with the last group. Casters come first so that the shadow pass can take the front part of a
    // group.
    if (!(a.key == b.key)) return a.key < b.key;
    if (a.casts != b.casts) return a.casts;
    return a.distance < b.distance;
  });
  _opaque.clear();
  _spheres.clear();
  _owners.clear();
  _groups.clear();
  _collectedInstances = static_cast<int>(_gathered.size() + _transparent.size());
  std::vector<float> nearest;
  for (const Gathered& g : _gathered) {
    if (_groups.empty() || !(_groups.back().key == g.key)) {
      // The group starts at the current end of _opaque. _opaque, _spheres and _owners grow
      // together and share one index.
      _groups.push_back({g.key, static_cast<int>(_opaque.size()), 0, 0});
      nearest.push_back(g.distance);
    }
    Group& group = _groups.back();
    ++group.count;
    if (g.casts) ++group.casters;
    // The first shape of a group need not be its nearest: the casters come first, and a shape that
    // casts nothing may be closer than all of them.
    nearest.back() = std::min(nearest.back(), g.distance);
    _opaque.push_back(g.instance);
    _spheres.push_back(BoundingSphere(g.key, glm::make_mat4(g.instance.model)));
    _owners.push_back(g.owner);
  }
  // Positions are sorted instead of the groups, because the distances sit in a separate array with
  // the same numbering. The instances stay where they are, so each group's first index remains
  // valid.
  std::vector<std::size_t> order(_groups.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    const bool planeA = _groups[a].key.shape == MeshShape::Plane, planeB = _groups[b].key.shape == MeshShape::Plane;
    // When only one of the two is a plane, the other goes first. Drawing near shapes early lets
    // the depth test discard hidden pixels of later ones before they are shaded.
    if (planeA != planeB) return planeB;
    return nearest[a] < nearest[b];
  });
  std::vector<Group> sorted;
  sorted.reserve(_groups.size());
  for (std::size_t i : order) sorted.push_back(_groups[i]);
  _groups = std::move(sorted);

  // Particles.
  for (ParticleSystem* system : world.FindAll<ParticleSystem>()) {
    if (!system->Owner().ActiveInHierarchy() || system->ParticleCount() == 0) continue;
    const ParticleLook* look = system->Owner().GetComponent<ParticleLook>();
    // An object without a ParticleLook gets style 0 and ordinary blending.
    const float style = static_cast<float>(look ? static_cast<int>(look->style) : 0);
    auto& out = look && look->additive ? _additiveParticles : _particles;
    const auto& particles = system->Particles();
    for (std::size_t i = 0; i < particles.size(); ++i) {
      const Particle& p = particles[i];
      ParticleInstance instance;
      instance.positionSize[0] = p.position.x;
      instance.positionSize[1] = p.position.y;
      instance.positionSize[2] = p.position.z;
      instance.positionSize[3] = std::max(p.size, 0.0f);
      Put(instance.color, p.color);
      instance.params[0] = p.rotation;
      instance.params[1] = style;
      // A phase per particle so the slips do not all flip together; follows the particle's
      // own start values, so it stays with it while others die.
      instance.params[2] = std::fmod(p.lifetime * 37.77f + p.startColor.r * 11.3f, 6.2831853f);
      instance.params[3] = 0;
      out.push_back(instance);
    }
  }
  // Entries last seen in this frame or the one before stay: at frame 10, one from frame 9 is kept
  // and one from 8 goes. This also drops the keys of renderers that no longer exist.
  std::erase_if(_nearFades, [frame](const auto& entry) { return entry.second.frame + 1 < frame; });
  _meshes.Trim(frame);
}

// OpenGL 3.3 cannot start an instanced draw at a later instance, so the attribute pointers are
// moved to it instead. They are stored in the bound vertex array, so the mesh's own must be bound
// before this call.
void SceneRenderer::PointInstances(unsigned buffer, int first) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  const std::size_t base = static_cast<std::size_t>(first) * sizeof(MeshInstance);
  // A matrix attribute takes one slot per column, here 3 to 6. The slot numbers and the field
  // offsets have to agree with the mesh and shadow shaders.
  for (GLuint column = 0; column < 4; ++column)
    glVertexAttribPointer(3 + column, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                          reinterpret_cast<const void*>(base + offsetof(MeshInstance, model) + column * 4 * sizeof(float)));
  glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                        reinterpret_cast<const void*>(base + offsetof(MeshInstance, color)));
  glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                        reinterpret_cast<const void*>(base + offsetof(MeshInstance, topColor)));
  glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                        reinterpret_cast<const void*>(base + offsetof(MeshInstance, emissive)));
  glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                        reinterpret_cast<const void*>(base + offsetof(MeshInstance, flags)));
}

// Copies the instances in view into _visible, keeping the group order, and uploads them. The
// shadow pass gives no sight view, so a shape left out of the picture for blocking the line of
// sight still throws its shadow.
void SceneRenderer::Cull(const glm::mat4& viewProjection, bool castersOnly, const ViewSetup* sight) {
  _visible.clear();
  _visibleGroups.clear();
  for (const Group& group : _groups) {
    Group seen{group.key, static_cast<int>(_visible.size()), 0, 0};
    // Relies on casters standing first: in a group of 10 with 4 casters, the shadow pass looks at
    // the first 4 only.
    const int end = group.first + (castersOnly ? group.casters : group.count);
    for (int i = group.first; i < end; ++i) {
      const std::size_t at = static_cast<std::size_t>(i);
      if (!SphereInView(viewProjection, _spheres[at])) continue;
      if (sight && BlocksSight(*sight, group.key, _spheres[at], _owners[at])) continue;
      _visible.push_back(_opaque[static_cast<std::size_t>(i)]);
      ++seen.count;
      if (i < group.first + group.casters) ++seen.casters;
    }
    // A group with nothing in view is dropped, which saves an empty draw call.
    if (seen.count > 0) _visibleGroups.push_back(seen);
  }
  glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
  // Respecifying the whole buffer lets the driver hand out fresh storage while the draws of an
  // earlier pass may still be reading the old contents.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_visible.size() * sizeof(MeshInstance)),
               _visible.empty() ? nullptr : _visible.data(), GL_STREAM_DRAW);
}

// Draws what the last Cull kept, one call per mesh, with whatever program is in use. Each group's
// first index refers to _visible and to the buffer uploaded from it.
void SceneRenderer::DrawGroups(RenderStats& stats, bool cullFaces) {
  for (const Group& group : _visibleGroups) {
    const GpuMesh& mesh = _meshes.Get(group.key, _frame);
    glBindVertexArray(mesh.vao);
    PointInstances(_instanceBuffer, group.first);
    // Planes are seen from both sides; closed shapes only from outside.
    if (cullFaces && group.key.shape != MeshShape::Plane) glEnable(GL_CULL_FACE);
    else glDisable(GL_CULL_FACE);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, group.count);
    ++stats.drawCalls;
    // Three indices make a triangle: a mesh of 36 indices drawn 10 times adds 120.
    stats.triangles += static_cast<long long>(mesh.indexCount / 3) * group.count;
  }
  glBindVertexArray(0);
}

// Fills the shadow map for the given camera. When it does draw, it leaves the default framebuffer
// bound and the viewport at the map's size, so the caller has to set both again before DrawView.
void SceneRenderer::RenderShadows(const ViewSetup& camera, RenderStats& stats) {
  // Stays false on the early return, which makes DrawView tell the shader to do without shadows
  // and not use a map from an earlier pass.
  _shadowReady = false;
  if (!_lighting.shadows || _groups.empty()) return;
  _lightViewProjection = FitShadowBox(camera, -_lighting.toLight, _lighting.shadowDistance, _shadowMapSize);
  glBindFramebuffer(GL_FRAMEBUFFER, _shadowFramebuffer);
  glViewport(0, 0, _shadowMapSize, _shadowMapSize);
  // A scissor rectangle left on would limit both the clear and the drawing to part of the map.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glEnable(GL_DEPTH_TEST);
  // Clearing obeys the depth mask, so writing has to be on before the glClear below.
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depths a little away from the light, more on slanted surfaces, so that a lit
  // surface does not shade itself in stripes through rounding.
  glPolygonOffset(1.5f, 3.0f);
  Cull(_lightViewProjection, true);
  _shadow.Use();
  _shadow.Set("uLightViewProjection", _lightViewProjection);
  DrawGroups(stats, false);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  _shadowReady = true;
}

// Draws the collected scene into whatever framebuffer and viewport are bound, and clears it first.
// A scissor rectangle set by the caller stays in force and limits the clear as well.
void SceneRenderer::DrawView(const ViewSetup& view, const Color& clearColor, RenderStats& stats) {
  ++stats.cameras;
  const glm::mat4 viewProjection = view.ViewProjection();
  glDisable(GL_BLEND);
  glDisable(GL_STENCIL_TEST);
  glDepthMask(GL_TRUE);
  glClearColor(clearColor.r, clearColor.g, clearColor.b, 1.0f);
  // The stencil mask also governs clearing, so all bits are opened before the glClear.
  glStencilMask(0xFF);
  glClearStencil(0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glFrontFace(GL_CW);  // outward faces wind clockwise on screen in this left-handed world
  glCullFace(GL_BACK);
  _mesh.Use();
  _mesh.Set("uViewProjection", viewProjection);
  _mesh.Set("uLightViewProjection", _lightViewProjection);
  _mesh.Set("uCameraPosition", view.position);
  _mesh.Set("uToLight", glm::normalize(_lighting.toLight));
  _mesh.Set("uLightColor", _lighting.lightColor);
  _mesh.Set("uShadowStrength", _lighting.shadowStrength);
  _mesh.Set("uShadows", _shadowReady ? 1 : 0);
  // The size of one shadow texel in texture coordinates: 1/2048 for a map of 2048.
  _mesh.Set("uShadowTexel", Vector2(1.0f / static_cast<float>(_shadowMapSize)));
  _mesh.Set("uAmbientSky", _lighting.ambientSky);
  _mesh.Set("uAmbientGround", _lighting.ambientGround);
  _mesh.Set("uRimColor", _lighting.ambientSky * 0.8f);
  _mesh.Set("uFog", _lighting.fog ? 1 : 0);
  _mesh.Set("uFogColor", _lighting.fogColor);
  _mesh.Set("uFogRange", Vector2(_lighting.fogStart, _lighting.fogEnd));
  // Texture unit 0, where the shadow map is bound just below.
  _mesh.Set("uShadowMap", 0);
  _mesh.Set("uSilhouette", 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, _shadowTexture);
  Cull(viewProjection, false, &view);
  DrawGroups(stats, true);
  DrawSky(view, viewProjection, stats);
  glBindTexture(GL_TEXTURE_2D, _shadowTexture);
  DrawTransparent(view, stats);
  // DrawTransparent leaves culling on or off depending on its last mesh, so it is set here for the
  // particles' flat quads.
  glDisable(GL_CULL_FACE);
  DrawParticles(view, stats);
  DrawSilhouettes(stats);
  glBindTexture(GL_TEXTURE_2D, 0);
}

// Shows the parts of marked shapes that lie behind something else, in two passes over the same
// instances. It needs the finished depth buffer of the solid shapes and a stencil buffer cleared
// by DrawView.
void SceneRenderer::DrawSilhouettes(RenderStats& stats) {
  if (_silhouettes.empty()) return;
  // Only brings equal meshes together so they share a draw call; back-to-front order is not needed
  // because each pixel takes one layer.
  std::stable_sort(_silhouettes.begin(), _silhouettes.end(),
                   [](const Silhouette& a, const Silhouette& b) { return a.key < b.key; });
  std::vector<MeshInstance> instances;
  instances.reserve(_silhouettes.size());
  for (const Silhouette& s : _silhouettes) instances.push_back(s.instance);
  glBindBuffer(GL_ARRAY_BUFFER, _silhouetteBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(MeshInstance)), instances.data(),
               GL_STREAM_DRAW);
  const auto drawAll = [&] {
    for (std::size_t i = 0; i < _silhouettes.size();) {
      std::size_t j = i + 1;
      while (j < _silhouettes.size() && _silhouettes[j].key == _silhouettes[i].key) ++j;
      const GpuMesh& mesh = _meshes.Get(_silhouettes[i].key, _frame);
      glBindVertexArray(mesh.vao);
      PointInstances(_silhouetteBuffer, static_cast<int>(i));
      glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(j - i));
      ++stats.drawCalls;
      stats.triangles += static_cast<long long>(mesh.indexCount / 3) * static_cast<long long>(j - i);
      i = j;
    }
  };
  _mesh.Use();
  glEnable(GL_CULL_FACE);
  glEnable(GL_DEPTH_TEST);
  // Both passes test against the picture's own depth; writing would let the silhouettes change
  // what the second pass compares with.
  glDepthMask(GL_FALSE);
  glEnable(GL_STENCIL_TEST);
  glStencilMask(0xFF);
  // Where the shapes themselves are the nearest surface, the picture already shows them: marked
  // first, so a hidden part never shows through a seen one.
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  // The same geometry drawn again lands on equal depth, so GL_LESS would reject the very pixels
  // that are to be marked.
  glDepthFunc(GL_LEQUAL);
  glStencilFunc(GL_ALWAYS, 1, 0xFF);
  glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
  drawAll();
  // Then the hidden rest, one layer per pixel.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  // Passes only where something nearer is already in the depth buffer, which means the shape is
  // hidden there.
  glDepthFunc(GL_GREATER);
  // A pixel marked 1 is refused, and a drawn one becomes 1 at once. Where two hidden shapes
  // overlap, the second is rejected and the blended colour does not build up.
  glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
  glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  _mesh.Set("uSilhouette", 1);
  drawAll();
  _mesh.Set("uSilhouette", 0);
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  // The UI's masks start from a clear stencil.
  glClear(GL_STENCIL_BUFFER_BIT);
  glDisable(GL_STENCIL_TEST);
}

void SceneRenderer::DrawSky(const ViewSetup& view, const glm::mat4& viewProjection, RenderStats& stats) {
  // After the solid shapes, on the far plane: only the sky that shows is shaded.
  if (_lighting.hasSky) {
    glEnable(GL_DEPTH_TEST);
    // The buffer was cleared to the farthest depth, and the sky lies exactly there, so an equal
    // depth has to pass.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    _sky.Use();
    _sky.Set("uInverseViewProjection", glm::inverse(viewProjection));
    _sky.Set("uCameraPosition", view.position);
    _sky.Set("uTop", _lighting.skyTop);
    _sky.Set("uHorizon", _lighting.skyHorizon);
    _sky.Set("uGround", _lighting.ground);
    _sky.Set("uToSun", glm::normalize(_lighting.toLight));
    // Holds each channel to 1.5, so a very strong light does not wash out the sky; the shapes
    // still get the full value.
    _sky.Set("uSunColor", glm::min(_lighting.lightColor, Vector3(1.5f)));
    _sky.Set("uSunGlow", _lighting.sunGlow ? 1 : 0);
    glBindVertexArray(_emptyVao);
    // One triangle with no vertex data bound; its corners have to come from the vertex shader
    // alone.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
  }
}


// Blends the transparent shapes over the solid ones and the sky. The order is worked out for each
// view, because another camera sees other shapes in front.
void SceneRenderer::DrawTransparent(const ViewSetup& view, RenderStats& stats) {
  if (_transparent.empty()) return;
  std::vector<const Transparent*> order;
  order.reserve(_transparent.size());
  for (const Transparent& t : _transparent)
    if (!BlocksSight(view, t.key, t.sphere, t.owner)) order.push_back(&t);
  if (order.empty()) return;
  // Farthest first, measured from centre to camera, since blending is right only over what lies
  // behind. Shapes at the same distance keep their collected order.
  std::stable_sort(order.begin(), order.end(), [&](const Transparent* a, const Transparent* b) {
    return glm::length(a->centre - view.position) > glm::length(b->centre - view.position);
  });
  std::vector<MeshInstance> instances;
  instances.reserve(order.size());
  for (const Transparent* t : order) instances.push_back(t->instance);
  glBindBuffer(GL_ARRAY_BUFFER, _transparentBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(MeshInstance)), instances.data(),
               GL_STREAM_DRAW);
  _mesh.Use();  // the sky's program was the last one
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Depth is still tested, so solid shapes hide these, but not written, so one transparent shape
  // does not cut out another.
  glDepthMask(GL_FALSE);
  // Runs of the same mesh in back-to-front order share a draw call.
  for (std::size_t i = 0; i < order.size();) {
    // Only neighbours in the order are joined: meshes A, A, B, A take three calls, because pulling
    // the last A forward would blend it too early.
    std::size_t j = i + 1;
    while (j < order.size() && order[j]->key == order[i]->key) ++j;
    const GpuMesh& mesh = _meshes.Get(order[i]->key, _frame);
    glBindVertexArray(mesh.vao);
    PointInstances(_transparentBuffer, static_cast<int>(i));
    if (order[i]->key.shape == MeshShape::Plane) glDisable(GL_CULL_FACE);
    else glEnable(GL_CULL_FACE);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(j - i));
    ++stats.drawCalls;
    stats.triangles += static_cast<long long>(mesh.indexCount / 3) * static_cast<long long>(j - i);
    i = j;
  }
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

// Draws each particle as a quad facing the camera, tested against depth without writing it.
// Particles are not sorted; they blend in the order they were collected.
void SceneRenderer::DrawParticles(const ViewSetup& view, RenderStats& stats) {
  if (_particles.empty() && _additiveParticles.empty()) return;
  _particle.Use();
  _particle.Set("uViewProjection", view.ViewProjection());
  // The camera's right and up axes in world space, along which the shader can spread a quad so
  // that it faces the viewer.
  _particle.Set("uCameraRight", view.rotation * Vector3(1, 0, 0));
  _particle.Set("uCameraUp", view.rotation * Vector3(0, 1, 0));
  glEnable(GL_BLEND);
  glDepthMask(GL_FALSE);
  glBindVertexArray(_particleVao);
  // Ordinary particles go first and additive ones after, so the added light is not covered by
  // them. Both lists use the same buffer in turn, refilled before each draw.
  for (int pass = 0; pass < 2; ++pass) {
    const auto& list = pass == 0 ? _particles : _additiveParticles;
    if (list.empty()) continue;
    if (pass == 0) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    else glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glBindBuffer(GL_ARRAY_BUFFER, _particleBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.size() * sizeof(ParticleInstance)), list.data(),
                 GL_STREAM_DRAW);
    // Four corners as a strip make two triangles, which is why the count below is twice the number
    // of particles.
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(list.size()));
    ++stats.drawCalls;
    stats.triangles += static_cast<long long>(list.size()) * 2;
  }
  glBindVertexArray(0);
  // Depth writing has to be back on for whoever draws next; while it is off, even a depth clear
  // has no effect.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

}  // namespace Engine::Render
