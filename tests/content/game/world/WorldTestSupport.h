// A fresh runtime with the physics installed and the content's layer matrix, an upgrade
// controller, and small hand-made stand-ins: a breakable plank and kinematic "bones".
#pragma once

#include "support/FrameLoop.h"
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/world/PhysicsLayers.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ContactInfo.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/runtime/Runtime.h"
#include "game/economy/UpgradeController.h"
#include "game/world/BreakableObstacleBehaviour.h"

namespace WorldTest {

using Game::Scripts::Behaviours::Ketterfall::BreakableObstacleBehaviour;

// Breaks whatever breakable obstacle its object's colliders touch, blasting from `groundPoint`.
class BreakOnContact final : public Engine::Component {
 public:
  // May stay unset: contacts are then still counted, but nothing is broken.
  Engine::Handle<Engine::SceneObject> groundPoint;
  int contacts = 0;
  void OnContactBegin(const Engine::ContactInfo& contact) override {
    // Counts before looking at what was touched, so contacts with things other than breakable
    // obstacles are included.
    ++contacts;
    auto* other = contact.otherObject.Get();
    auto* obstacle = other ? other->GetComponent<BreakableObstacleBehaviour>() : nullptr;
    if (obstacle && groundPoint) obstacle->Break(groundPoint->GetTransform());
  }
};

class WorldFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    runtime = Engine::Runtime::Create({}, &error);
    ASSERT_TRUE(runtime) << error;
    physics = &Engine::Physics::PhysicsWorld::Of(World());
    // Applied while the world has no test objects yet, so the colliders made later meet the
    // content's layer rules from their first step.
    Content::Layers::ApplyLayerMatrix(*physics);
    upgrades = &World().CreateObject("UpgradeController").AddComponent<Game::Scripts::Controllers::UpgradeController>();
  }
  // Destroys the world with everything in it. The raw pointers physics and upgrades, and any
  // pointer a test kept, are invalid from here until SetUp runs again.
  void TearDown() override { runtime.reset(); }

  Engine::World& World() { return runtime->GetWorld(); }
  void RunFrames(int n) {
    ::Testing::RunFrames(World(), n);
  }
  // Runs frames until `condition` holds; false after `maxFrames`.
  bool RunUntil(const std::function<bool()>& condition, int maxFrames = 600) {
    return Testing::RunUntil(World(), condition, maxFrames);
  }

  // A 4 × 0.5 × 4 plank of `pieces` slices along x, standing at `position`.
  BreakableObstacleBehaviour& MakePlank(const Engine::Vector3& position, int pieces = 3) {
    auto& root = World().CreateObject("Plank");
    root.SetLayer(Content::Layers::OBSTACLE);
    root.GetTransform().SetPosition(position);
    auto& body = root.AddComponent<Engine::RigidBody>();
    // Kinematic, so the plank stays where it was put instead of falling before something touches
    // it.
    body.SetKinematic(true);
    auto& box = root.AddComponent<Engine::BoxCollider>();
    box.SetSize({4, 0.5f, 4});
    auto& obstacle = root.AddComponent<BreakableObstacleBehaviour>();
    obstacle._boundingBox = &box;
    obstacle.body = &body;
    obstacle.force = 2;
    obstacle.radius = 6;
    auto& intact = World().CreateObject("Intact", &root.GetTransform());
    auto& broken = World().CreateObject("Pieces", &root.GetTransform());
    obstacle.unbrokenObstacle = &intact;
    obstacle.brokenObstacle = &broken;
    // The pieces share the plank's length of 4 evenly, so `pieces` must be at least 1. Three
    // pieces are each about 1.333 wide.
    const float width = 4.0f / static_cast<float>(pieces);
    for (int i = 0; i < pieces; ++i) {
      auto& piece = World().CreateObject("Piece" + std::to_string(i), &broken.GetTransform());
      piece.SetLayer(Content::Layers::PIECE);
      // Centre of slice i, measured from the plank's left end at -2. With three pieces the centres
      // are about -1.333, 0 and 1.333.
      piece.GetTransform().SetLocalPosition({-2.0f + width * (static_cast<float>(i) + 0.5f), 0, 0});
      // Each piece is turned 10 degrees further than the one before, so the pieces have distinct
      // poses that a test can recognise.
      piece.GetTransform().SetLocalRotation(Engine::Euler(0, 10.0f * static_cast<float>(i), 0));
      auto& pieceBody = piece.AddComponent<Engine::RigidBody>();
      pieceBody.SetKinematic(true);
      piece.AddComponent<Engine::BoxCollider>().SetSize({width, 0.5f, 4});
      obstacle.brokenPieces.push_back(&pieceBody);
    }
    return obstacle;
  }

  // A kinematic capsule standing in for a bone that breaks what it touches.
  BreakOnContact& MakeBone(const Engine::Vector3& position, Engine::SceneObject& groundPoint) {
    // Stays on the layer a new object gets, unlike the plank and its pieces, which are put on
    // layers of their own.
    auto& bone = World().CreateObject("Bone");
    bone.GetTransform().SetPosition(position);
    bone.AddComponent<Engine::RigidBody>().SetKinematic(true);
    auto& capsule = bone.AddComponent<Engine::CapsuleCollider>();
    capsule.SetRadius(0.1f);
    capsule.SetHeight(0.6f);
    auto& breaker = bone.AddComponent<BreakOnContact>();
    // Holds a handle to the caller's object; the blast starts from wherever that object is at the
    // moment of contact.
    breaker.groundPoint = &groundPoint;
    return breaker;
  }

  // The sole owner of the world; the two pointers below merely refer into it.
  std::unique_ptr<Engine::Runtime> runtime;
  Engine::Physics::PhysicsWorld* physics = nullptr;
  Game::Scripts::Controllers::UpgradeController* upgrades = nullptr;
};

}  // namespace WorldTest
