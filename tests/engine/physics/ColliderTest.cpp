// Colliders: world bounds straight from the transforms, membership of the simulation following
// the object's active state, and which body a collider belongs to.
#include <gtest/gtest.h>

#include "PhysicsTestSupport.h"

namespace Engine::Testing {
namespace {

// Checks colliders through small scenes: their world bounds, their presence in the simulation and
// the body that owns them. The bounds cases run no frame, so the values must follow from the
// transforms at the moment of the call. The other two tests run frames and use raycasts to confirm
// what the simulation holds, besides what the collider says of itself. Vectors are compared
// component by component within a tolerance.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The collider comes from a callback because the cases need different types and settings. Rotation
// and scale are put on the object before the callback runs.
struct BoundsCase {
  const char* name;
  std::function<Collider&(SceneObject&)> make;
  Quaternion rotation;
  Vector3 scale;
  Vector3 centreOffset;  // of the bounds from the object, in world space
  Vector3 extents;
};

// Extents are half sizes. A box of (2, 1, 1) has (1, 0.5, 0.5), and a quarter turn about z swaps x
// and y to give (0.5, 1, 0.5). The sphere follows the largest scale axis: 0.5 * 3 = 1.5 in all
// directions. A capsule's height includes its caps, so height 3 along x gives 1.5.
TEST(Collider, BoundsAreValidAtOnceAfterCreationAndAfterAMove) {
  const BoundsCase cases[] = {
      {"box turned a quarter about z",
       [](SceneObject& o) -> Collider& {
         auto& c = o.AddComponent<BoxCollider>();
         c.SetSize(Vector3(2, 1, 1));
         return c;
       },
       AngleAxis(90, Vector3(0, 0, 1)), Vector3(1), Vector3(0), Vector3(0.5f, 1, 0.5f)},
      {"scaled box with a centre",
       [](SceneObject& o) -> Collider& {
         auto& c = o.AddComponent<BoxCollider>();
         c.SetSize(Vector3(1, 2, 3));
         c.SetCenter(Vector3(0, 1, 0));
         return c;
       },
       IdentityRotation(), Vector3(2, 1, 1), Vector3(0, 1, 0), Vector3(1, 1, 1.5f)},
      {"sphere under a non-uniform scale",
       [](SceneObject& o) -> Collider& { return o.AddComponent<SphereCollider>(); }, IdentityRotation(),
       Vector3(1, 3, 1), Vector3(0), Vector3(1.5f)},
      {"capsule along x",
       [](SceneObject& o) -> Collider& {
         auto& c = o.AddComponent<CapsuleCollider>();
         c.SetDirection(CapsuleDirection::X);
         c.SetHeight(3);
         return c;
       },
       IdentityRotation(), Vector3(1), Vector3(0), Vector3(1.5f, 0.5f, 0.5f)},
      {"capsule along y turned to z",
       [](SceneObject& o) -> Collider& {
         auto& c = o.AddComponent<CapsuleCollider>();
         c.SetRadius(0.25f);
         return c;
       },
       AngleAxis(90, Vector3(1, 0, 0)), Vector3(1), Vector3(0), Vector3(0.25f, 0.25f, 1)},
  };
  for (const BoundsCase& k : cases) {
    SCOPED_TRACE(k.name);
    PhysicsScene s;
    SceneObject& parent = s.Object("Parent", Vector3(1, 2, 3));
    // The position is in world space: the child sits at (1, 2, 3) together with its parent, not at
    // the sum of the two.
    SceneObject& o = s.Object("Shape", Vector3(1, 2, 3), &parent.GetTransform());
    o.GetTransform().SetRotation(k.rotation);
    o.GetTransform().SetLocalScale(k.scale);
    Collider& c = k.make(o);
    Bounds b = c.Bounds();
    ExpectNear(b.center, Vector3(1, 2, 3) + k.centreOffset, 1e-5f);
    ExpectNear(b.extents, k.extents, 1e-5f);
    // Moves the parent alone, so the bounds must pick up a change made higher in the hierarchy,
    // again without a step.
    parent.GetTransform().SetPosition(Vector3(11, 2, 3));
    b = c.Bounds();
    ExpectNear(b.center, Vector3(11, 2, 3) + k.centreOffset, 1e-5f);
    ExpectNear(b.extents, k.extents, 1e-5f);
  }
}

TEST(Collider, LeavesTheWorldWithItsObjectAndComesBack) {
  PhysicsScene s;
  SceneObject& holder = s.Object("Holder", Vector3(0, 0, 0));
  SceneObject& ground = s.Ground();
  ground.GetTransform().SetParent(&holder.GetTransform());
  SceneObject& box = s.Box("Box", Vector3(3, 0.5f, 0), Vector3(1, 1, 1), 1.0f);
  s.Run(20);
  Physics::RaycastHit hit;
  // Each call refills the shared hit, which the checks after it read. The ray at x = 0 misses the
  // box, which spans x from 2.5 to 3.5.
  auto hitsGround = [&] { return s.physics.Raycast(Vector3(0, 5, 0), Vector3(0, -1, 0), 10, hit) && hit.collider.Get() == ground.GetComponent<Collider>(); };
  ASSERT_TRUE(hitsGround());
  EXPECT_NEAR(hit.point.y, 0.0f, 1e-4f);
  EXPECT_FALSE(hit.body.Exists());

  holder.SetActive(false);
  EXPECT_FALSE(ground.GetComponent<Collider>()->IsInWorld());
  EXPECT_FALSE(hitsGround());
  s.Run(30);
  EXPECT_LT(PositionOf(box).y, -0.5f);  // nothing holds the box any more

  // Put back 0.1 above its resting height of 0.5, with the speed of the fall cleared so that it
  // lands gently.
  box.GetTransform().SetPosition(Vector3(3, 0.6f, 0));
  BodyOf(box).SetLinearVelocity(Vector3(0, 0, 0));
  holder.SetActive(true);
  EXPECT_TRUE(hitsGround());
  s.Run(30);
  EXPECT_NEAR(PositionOf(box).y, 0.5f, 0.02f);

  // Disabling the component must have the same effect on raycasts as deactivating a parent object.
  ground.GetComponent<Collider>()->SetEnabled(false);
  EXPECT_FALSE(hitsGround());
  box.SetActive(false);
  EXPECT_FALSE(BodyOf(box).IsInWorld());
  // No step has run since the box was switched off, so it still lies in the ray's path and would
  // be hit if it were in the simulation.
  EXPECT_FALSE(s.physics.Raycast(Vector3(3, 5, 0), Vector3(0, -1, 0), 10, hit));
}

TEST(Collider, BelongsToTheNearestBodyAboveItAndIsStaticWithoutOne) {
  PhysicsScene s;
  SceneObject& parent = s.Object("Parent", Vector3(0, 0, 0));
  SceneObject& child = s.Object("Child", Vector3(0, 1, 0), &parent.GetTransform());
  Collider& collider = child.AddComponent<SphereCollider>();
  EXPECT_EQ(collider.AttachedBody(), nullptr);

  RigidBody& parentBody = parent.AddComponent<RigidBody>();
  // Kinematic, so that gravity does not move the parent and its child during the frames below.
  parentBody.SetKinematic(true);
  EXPECT_EQ(collider.AttachedBody(), &parentBody);
  // The child's sphere is the one collider of this body, so the centre of mass is the child's
  // offset from the parent.
  ExpectNear(parentBody.CenterOfMass(), Vector3(0, 1, 0), 1e-6f);

  RigidBody& ownBody = child.AddComponent<RigidBody>();
  ownBody.SetKinematic(true);
  EXPECT_EQ(collider.AttachedBody(), &ownBody);
  ExpectNear(parentBody.CenterOfMass(), Vector3(0, 0, 0), 1e-6f);  // no colliders of its own left

  s.world.Destroy(ownBody);
  s.Run(1);
  EXPECT_EQ(collider.AttachedBody(), &parentBody);
  // A disabled body no longer claims the collider, which turns static but stays in the simulation.
  parentBody.SetEnabled(false);
  EXPECT_EQ(collider.AttachedBody(), nullptr);
  EXPECT_TRUE(collider.IsInWorld());

  // Moving a static collider moves it in the simulation.
  child.GetTransform().SetPosition(Vector3(4, 1, 0));
  s.Run(1);
  Physics::RaycastHit hit;
  ASSERT_TRUE(s.physics.Raycast(Vector3(4, 5, 0), Vector3(0, -1, 0), 10, hit));
  EXPECT_EQ(hit.collider.Get(), &collider);
  // The sphere's centre is at y = 1 and its radius is 0.5, so its top is at 1.5.
  EXPECT_NEAR(hit.point.y, 1.5f, 1e-4f);
}

}  // namespace
}  // namespace Engine::Testing
