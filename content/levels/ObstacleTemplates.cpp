/*
 * Builds the three breakable blocks of the stack and registers them with the asset system under
 * the addresses in OBSTACLE_TEMPLATES. A registered factory calls BuildObstacle, which takes its
 * numbers from ReadTier and assembles an intact block, a debris emitter and a grid of loose pieces
 * under one root. The root's BreakableObstacleBehaviour receives pointers to all of these, so the
 * breaking itself is left to that component. Tier numbers run from 0 to 2 and index both the
 * address list and the fallback table, so a new tier needs an entry in each.
 */
#include "content/levels/ObstacleTemplates.h"

#include <string>

#include "content/world/PhysicsLayers.h"
#include "engine/assets/Assets.h"
#include "engine/assets/ContentData.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/ParticleLook.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "game/world/BreakableObstacleBehaviour.h"

namespace Content::Levels {

namespace {

using Engine::Vector3;
using Game::Scripts::Behaviours::Ketterfall::BreakableObstacleBehaviour;

// One tier's settings after the fallbacks are applied. ReadTier's fallback table fills the members
// by position, so their order here must match its rows: the plank's "3, 1, 1, 2, 8, 14" is 3
// columns, 1 layer, 1 row, piece mass 2, force 8 and radius 14.
struct TierLook {
  std::string name;
  Vector3 size;
  int columns, layers, rows;  // pieces along x, y and z
  float pieceMass;
  float force, radius;
  Engine::Color colour, pieceColour, bandColour;
  float shininess;
  float bandHeight;  // a stripe round the intact block, share of its height (0: none)
};

// The burst at a break: splinters, shards or dust in the tier's colours.
void AddDebris(Engine::World& world, Engine::Transform& parent, BreakableObstacleBehaviour& obstacle, int tier,
               const Vector3& size) {
  const auto& data = Engine::ContentData::File("world.json");
  const std::string key = "obstacles.tier" + std::to_string(tier) + ".debris.";
  // The default is 0, so a tier without a debris count gets no emitter and the obstacle's debris
  // fields stay as they were.
  const int count = data.Integer(key + "count", 0);
  if (count <= 0) return;
  auto range = [&](const std::string& name, Engine::FloatRange fallback) {
    // A range needs two numbers, low then high. With fewer the fallback is used, and further ones
    // are ignored.
    const std::vector<float> v = data.Numbers(key + name);
    return v.size() >= 2 ? Engine::FloatRange(v[0], v[1]) : fallback;
  };
  auto& object = world.CreateObject("Debris", &parent);
  // The obstacle's origin is at its bottom face, so size.y puts the emitter at the centre of the
  // top face.
  object.GetTransform().SetLocalPosition({0, size.y, 0});
  auto& system = object.AddComponent<Engine::ParticleSystem>();
  // Without looping or a rate the system emits nothing by itself; the burst size goes to the
  // obstacle as debrisCount, and the particle limit leaves room for two such bursts.
  system.looping = false;
  system.rateOverTime = 0;
  system.maxParticles = count * 2;
  system.shape = Engine::ParticleEmitterShape::Sphere;
  // Taken from the shorter horizontal side so the sphere stays within the block's outline: a 5 by
  // 5 block gives a radius of 1.75.
  system.shapeRadius = std::min(size.x, size.z) * 0.35f;
  system.startSpeed = range("speed", {2, 6});
  system.startLifetime = range("lifetime", {0.6f, 1.2f});
  system.startSize = range("size", {0.08f, 0.2f});
  system.startRotation = {0, 360};
  system.angularVelocity = range("spin", {-540, 540});
  system.gravityModifier = data.Number(key + "gravity", 1, 0, 10);
  system.drag = data.Number(key + "drag", 0.5f, 0, 10);
  // Entries that are not strings are skipped, and without a list the system keeps its own start
  // colours.
  if (const auto* list = data.Node(key + "colours"); list && list->is_array())
    for (const auto& c : *list)
      if (c.is_string()) system.startColors.push_back(Engine::Color::FromHex(c.get<std::string>().c_str(), Engine::Color(1, 1, 1)));
  // Fades out over its life rather than popping away.
  system.colorOverLifetime.keys = {{0.0f, Engine::Color(1, 1, 1, 1)}, {0.7f, Engine::Color(1, 1, 1, 1)}, {1.0f, Engine::Color(1, 1, 1, 0)}};
  auto& look = object.AddComponent<Engine::ParticleLook>();
  const std::string style = data.Text(key + "style", "square");
  // Any style other than "disc" gives squares.
  look.style = style == "disc" ? Engine::ParticleStyle::Disc : Engine::ParticleStyle::Square;
  obstacle.debris = &system;
  obstacle.debrisCount = count;
}

// Reads one tier key by key, so world.json may override a single value and leave the rest to the
// fallback row. The tier must be 0, 1 or 2, as it indexes the table unchecked.
TierLook ReadTier(int tier) {
  const auto& data = Engine::ContentData::File("world.json");
  const std::string key = "obstacles.tier" + std::to_string(tier) + ".";
  static const TierLook FALLBACK[3] = {
      {"Plank", {5, 0.45f, 5}, 3, 1, 1, 2, 8, 14, {0.78f, 0.5f, 0.24f}, {0.69f, 0.44f, 0.19f}, {0.54f, 0.33f, 0.15f}, 0.1f, 0},
      {"GlassSlab", {5, 0.6f, 5}, 3, 1, 2, 2, 9, 14, {0.37f, 0.82f, 0.9f}, {0.55f, 0.88f, 0.95f}, {1, 1, 1}, 0.8f, 0},
      {"Crate", {5, 1.2f, 5}, 2, 2, 2, 3, 12, 16, {0.91f, 0.31f, 0.23f}, {0.85f, 0.27f, 0.2f}, {1, 0.82f, 0.25f}, 0.3f, 0.18f},
  };
  const TierLook& f = FALLBACK[tier];
  TierLook t;
  t.name = data.Text(key + "name", f.name);
  t.size = data.Vec3(key + "size", f.size);
  // Raises each axis to at least 0.05, so a zero or negative size cannot give a flat or inverted
  // box.
  t.size = glm::max(t.size, Vector3(0.05f));
  // The three counts are at least 1 because BuildObstacle divides the block's size by them.
  t.columns = std::max(1, data.Integer(key + "columns", f.columns));
  t.layers = std::max(1, data.Integer(key + "layers", f.layers));
  t.rows = std::max(1, data.Integer(key + "rows", f.rows));
  t.pieceMass = data.Number(key + "pieceMass", f.pieceMass, 0.05f, 1000.0f);
  t.force = data.Number(key + "force", f.force, 0.0f, 1000.0f);
  t.radius = data.Number(key + "radius", f.radius, 0.1f, 1000.0f);
  t.colour = data.Colour(key + "colour", f.colour);
  t.pieceColour = data.Colour(key + "pieceColour", f.pieceColour);
  t.bandColour = data.Colour(key + "bandColour", f.bandColour);
  t.shininess = data.Number(key + "shininess", f.shininess, 0.0f, 1.0f);
  t.bandHeight = data.Number(key + "bandHeight", f.bandHeight, 0.0f, 1.0f);
  return t;
}

Engine::SceneObject& BuildObstacle(int tier, Engine::World& world, Engine::Transform* parent) {
  const TierLook look = ReadTier(tier);
  auto& root = world.CreateObject(look.name, parent);
  world.Build([&] {
    root.SetLayer(Layers::OBSTACLE);
    auto& body = root.AddComponent<Engine::RigidBody>();
    body.SetKinematic(true);
    // The intact block weighs as much as its pieces together: the fallback crate has 2 x 2 x 2
    // pieces of mass 3, so 24.
    body.SetMass(look.pieceMass * static_cast<float>(look.columns * look.layers * look.rows));
    auto& box = root.AddComponent<Engine::BoxCollider>();
    box.SetSize(look.size);
    // The block stands on its node: the node is the bottom face's centre.
    box.SetCenter({0, look.size.y * 0.5f, 0});
    auto& obstacle = root.AddComponent<BreakableObstacleBehaviour>();
    obstacle._boundingBox = &box;
    obstacle.body = &body;
    obstacle.force = look.force;
    obstacle.radius = look.radius;

    auto& intact = world.CreateObject("Intact", &root.GetTransform());
    intact.AddComponent<Engine::MeshRenderer>()
        .Box(look.size)
        .Colored(look.colour, look.shininess)
        .center = {0, look.size.y * 0.5f, 0};
    // The band is one percent wider than the block so that its sides do not coincide with the
    // block's and flicker. It is a child of the intact block and is hidden along with it. The
    // fallback crate's band is 1.2 x 0.18 = 0.216 high.
    if (look.bandHeight > 0) {
      auto& band = world.CreateObject("Band", &intact.GetTransform());
      band.AddComponent<Engine::MeshRenderer>()
          .Box({look.size.x * 1.01f, look.size.y * look.bandHeight, look.size.z * 1.01f})
          .Colored(look.bandColour, look.shininess)
          .center = {0, look.size.y * 0.5f, 0};
    }
    obstacle.unbrokenObstacle = &intact;
    AddDebris(world, root.GetTransform(), obstacle, tier, look.size);
    const float nearFade = Engine::ContentData::File("world.json").Number("obstacles.pieceNearFade", 0, 0, 50);
    const float nearFadeSeconds = Engine::ContentData::File("world.json").Number("obstacles.pieceNearFadeSeconds", 0, 0, 5);

    auto& broken = world.CreateObject("Pieces", &root.GetTransform());
    obstacle.brokenObstacle = &broken;
    // The slot of one piece: the block divided evenly, so the grid fills exactly the intact
    // block's volume.
    const Vector3 piece(look.size.x / static_cast<float>(look.columns), look.size.y / static_cast<float>(look.layers),
                        look.size.z / static_cast<float>(look.rows));
    int index = 0;
    for (int y = 0; y < look.layers; ++y)
      for (int z = 0; z < look.rows; ++z)
        for (int x = 0; x < look.columns; ++x) {
          auto& p = world.CreateObject("Piece" + std::to_string(index++), &broken.GetTransform());
          p.SetLayer(Layers::PIECE);
          // Centres the grid on x and z but starts y at the bottom face, as the intact block does.
          // With a width of 5 and 3 columns the centres lie at x = -1.67, 0 and 1.67; two layers
          // of a 1.2 high block lie at y = 0.3 and 0.9.
          p.GetTransform().SetLocalPosition({-look.size.x * 0.5f + piece.x * (static_cast<float>(x) + 0.5f),
                                             piece.y * (static_cast<float>(y) + 0.5f),
                                             -look.size.z * 0.5f + piece.z * (static_cast<float>(z) + 0.5f)});
          auto& pieceBody = p.AddComponent<Engine::RigidBody>();
          // Pieces start kinematic, so they hold their place in the grid until something releases
          // them.
          pieceBody.SetKinematic(true);
          pieceBody.SetMass(look.pieceMass);
          pieceBody.SetDamping(0.05f, 0.3f);
          // Small pieces need no sweep: they only fly.
          pieceBody.SetContinuousCollision(false);
          auto& pieceBox = p.AddComponent<Engine::BoxCollider>();
          // A hair smaller than its slot, so neighbours do not start out touching.
          pieceBox.SetSize(piece * 0.96f);
          // Alternates the two colours like a chequerboard, so neighbours along each axis differ
          // and the pieces can be told apart.
          const bool odd = ((x + y + z) % 2) == 1;
          p.AddComponent<Engine::MeshRenderer>()
              .FitCollider()
              .Colored(odd ? look.pieceColour : look.colour, look.shininess)
              .nearFade = nearFade;
          // Set in a separate statement because the chain above ends in the assignment to
          // nearFade.
          p.GetComponent<Engine::MeshRenderer>()->nearFadeSeconds = nearFadeSeconds;
          obstacle.brokenPieces.emplace_back(&pieceBody);
        }
  });
  return root;
}

}  // namespace

// Registration only stores the factories. The tier's data is read when a factory runs, so each
// obstacle built reads world.json's values anew.
void RegisterObstacleTemplates() {
  for (int tier = 0; tier < static_cast<int>(OBSTACLE_TEMPLATES.size()); ++tier) {
    if (Engine::AssetSystem::HasFactory(OBSTACLE_TEMPLATES[static_cast<std::size_t>(tier)])) continue;
    Engine::AssetSystem::RegisterFactory(OBSTACLE_TEMPLATES[static_cast<std::size_t>(tier)],
                                         [tier](Engine::World& world, Engine::Transform* parent) -> Engine::SceneObject& {
                                           // The tier is captured by value, since the factory
                                           // outlives the loop variable.
                                           return BuildObstacle(tier, world, parent);
                                         });
  }
}

}  // namespace Content::Levels
