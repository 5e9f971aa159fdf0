#include "content/levels/ObstacleTemplates.h"

#include <string>

#include "content/world/PhysicsLayers.h"
#include "engine/assets/Assets.h"
#include "engine/assets/ContentData.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "game/world/BreakableObstacleBehaviour.h"

namespace Content::Levels {

namespace {

using Engine::Vector3;
using Game::Scripts::Behaviours::Ketterfall::BreakableObstacleBehaviour;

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
  t.size = glm::max(t.size, Vector3(0.05f));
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
    if (look.bandHeight > 0) {
      auto& band = world.CreateObject("Band", &intact.GetTransform());
      band.AddComponent<Engine::MeshRenderer>()
          .Box({look.size.x * 1.01f, look.size.y * look.bandHeight, look.size.z * 1.01f})
          .Colored(look.bandColour, look.shininess)
          .center = {0, look.size.y * 0.5f, 0};
    }
    obstacle.unbrokenObstacle = &intact;

    auto& broken = world.CreateObject("Pieces", &root.GetTransform());
    obstacle.brokenObstacle = &broken;
    const Vector3 piece(look.size.x / static_cast<float>(look.columns), look.size.y / static_cast<float>(look.layers),
                        look.size.z / static_cast<float>(look.rows));
    int index = 0;
    for (int y = 0; y < look.layers; ++y)
      for (int z = 0; z < look.rows; ++z)
        for (int x = 0; x < look.columns; ++x) {
          auto& p = world.CreateObject("Piece" + std::to_string(index++), &broken.GetTransform());
          p.SetLayer(Layers::PIECE);
          p.GetTransform().SetLocalPosition({-look.size.x * 0.5f + piece.x * (static_cast<float>(x) + 0.5f),
                                             piece.y * (static_cast<float>(y) + 0.5f),
                                             -look.size.z * 0.5f + piece.z * (static_cast<float>(z) + 0.5f)});
          auto& pieceBody = p.AddComponent<Engine::RigidBody>();
          pieceBody.SetKinematic(true);
          pieceBody.SetMass(look.pieceMass);
          pieceBody.SetDamping(0.05f, 0.3f);
          // Small pieces need no sweep: they only fly.
          pieceBody.SetContinuousCollision(false);
          auto& pieceBox = p.AddComponent<Engine::BoxCollider>();
          // A hair smaller than its slot, so neighbours do not start out touching.
          pieceBox.SetSize(piece * 0.96f);
          const bool odd = ((x + y + z) % 2) == 1;
          p.AddComponent<Engine::MeshRenderer>().FitCollider().Colored(odd ? look.pieceColour : look.colour,
                                                                      look.shininess);
          obstacle.brokenPieces.emplace_back(&pieceBody);
        }
  });
  return root;
}

}  // namespace

void RegisterObstacleTemplates() {
  for (int tier = 0; tier < static_cast<int>(OBSTACLE_TEMPLATES.size()); ++tier) {
    if (Engine::AssetSystem::HasFactory(OBSTACLE_TEMPLATES[static_cast<std::size_t>(tier)])) continue;
    Engine::AssetSystem::RegisterFactory(OBSTACLE_TEMPLATES[static_cast<std::size_t>(tier)],
                                         [tier](Engine::World& world, Engine::Transform* parent) -> Engine::SceneObject& {
                                           return BuildObstacle(tier, world, parent);
                                         });
  }
}

}  // namespace Content::Levels
