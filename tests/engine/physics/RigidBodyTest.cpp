// Rigid bodies: impulses and explosions, kinematic switching, centre of mass, bodies without
// colliders, compound bodies, and the pose exchange with transforms.
#include <gtest/gtest.h>

#include "PhysicsTestSupport.h"

namespace Engine::Testing {
namespace {

// Gives bodies a velocity, an impulse, a blast or a moved transform in small scenes, mostly
// without gravity, and compares the resulting motion with values worked out by hand. ExpectNear
// compares axis by axis, so its tolerance bounds each component and not the length of the
// difference; a tolerance of 0 demands equal values. Some results are read straight after the
// call, to show that it acts at once, and others after Run, to show that the simulation keeps
// them. The expected distances count on steps of 0.02 s, so 50 steps make one second.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(RigidBody, VelocityChangeIgnoresMassWhileAnImpulseDoesNot) {
  for (float mass : {0.5f, 2.0f, 40.0f}) {
    SCOPED_TRACE(mass);
    PhysicsScene s;
    s.physics.SetGravity(Vector3(0, 0, 0));
    SceneObject& a = s.Box("A", Vector3(-5, 0, 0), Vector3(1, 1, 1), mass);
    SceneObject& b = s.Box("B", Vector3(5, 0, 0), Vector3(1, 1, 1), mass);
    s.Run(1);
    // Both boxes get the same 3 along z, but only the impulse is divided by the mass: at 40 kg, A
    // moves at 3 and B at 3 / 40 = 0.075.
    BodyOf(a).AddForce(Vector3(0, 0, 3), ForceMode::VelocityChange);
    BodyOf(b).AddForce(Vector3(0, 0, 3), ForceMode::Impulse);
    ExpectNear(BodyOf(a).LinearVelocity(), Vector3(0, 0, 3), 1e-5f);
    s.Run(10);
    ExpectNear(BodyOf(a).LinearVelocity(), Vector3(0, 0, 3), 1e-4f);
    ExpectNear(BodyOf(b).LinearVelocity(), Vector3(0, 0, 3 / mass), 1e-4f);
    EXPECT_NEAR(PositionOf(a).z, 3 * 10 * Time::FIXED_STEP, 1e-3f);
  }
}

TEST(RigidBody, SwitchingKinematicChangesNoVelocityAndWhatIsSetRightAfterHolds) {
  PhysicsScene s;
  s.physics.SetGravity(Vector3(0, 0, 0));
  SceneObject& box = s.Box("Box", Vector3(0, 0, 0), Vector3(1, 1, 1), 3.0f, true);
  RigidBody& body = BodyOf(box);
  s.Run(3);

  // The switch itself must leave the velocity at exactly 0; the values set next have to survive
  // the following steps and not be overwritten by a late effect of the switch.
  body.SetKinematic(false);
  ExpectNear(body.LinearVelocity(), Vector3(0, 0, 0), 0);
  body.SetLinearVelocity(Vector3(1, 2, 0));
  body.SetAngularVelocity(Vector3(0, 0, 0.5f));
  s.Run(5);
  ExpectNear(body.LinearVelocity(), Vector3(1, 2, 0), 1e-5f);
  EXPECT_FALSE(body.IsSleeping());
  // Five steps are 0.1 s, so a velocity of (1, 2, 0) moves the box by (0.1, 0.2, 0).
  ExpectNear(PositionOf(box), Vector3(0.1f, 0.2f, 0), 1e-4f);

  // Back to kinematic: the velocity it had stays readable; then it follows its transform.
  body.SetKinematic(true);
  ExpectNear(body.LinearVelocity(), Vector3(1, 2, 0), 1e-5f);
  // The velocity is still readable but must not move the box any more, hence the tolerance of 0
  // after five steps.
  const Vector3 held = PositionOf(box);
  s.Run(5);
  ExpectNear(PositionOf(box), held, 0);
  body.SetKinematic(false);
  // Replaces the (1, 2, 0) kept from before. Were any of it left, the box would also drift along x
  // and y in the next five steps.
  body.SetLinearVelocity(Vector3(0, 0, -1));
  s.Run(5);
  ExpectNear(PositionOf(box), held + Vector3(0, 0, -0.1f), 1e-4f);
}

TEST(RigidBody, ExplosionRightAfterSwitchingToDynamicTakesEffect) {
  for (bool insideContactCallback : {false, true}) {
    SCOPED_TRACE(insideContactCallback ? "in a contact callback" : "from game code");
    PhysicsScene s;
    s.physics.SetGravity(Vector3(0, 0, 0));
    SceneObject& piece = s.Box("Piece", Vector3(0, 0, 0), Vector3(0.5f, 0.5f, 0.5f), 2.0f, true);
    SceneObject& hammer = s.Box("Hammer", Vector3(3, 0, 0), Vector3(0.5f, 0.5f, 0.5f), 1.0f, true);
    RigidBody& body = BodyOf(piece);
    // The order matters: the body has to be dynamic before the explosion can push it. In the
    // callback case this runs in the middle of a physics step.
    auto blast = [&] {
      body.SetKinematic(false);
      body.AddExplosionForce(10, Vector3(0, -1, 0), 5, 0);
    };
    auto& heard = s.Record(piece);
    // The blast runs for each contact reported, and the expected speed of 4 leaves room for
    // exactly one.
    if (insideContactCallback) heard.onContact = [&](const ContactInfo&) { blast(); };
    s.Run(2);
    if (insideContactCallback) {
      // At 0.4 apart the two boxes, each reaching 0.25 from its centre, overlap by 0.1. Both are
      // kinematic at this moment, so the case depends on contacts being reported for such a pair
      // too.
      hammer.GetTransform().SetPosition(Vector3(0.4f, 0, 0));
    } else {
      blast();
    }
    s.Run(1);
    ASSERT_FALSE(body.IsKinematic());
    // Strength 10 at 1 m of a 5 m radius: 8 N·s upward on 2 kg.
    ExpectNear(body.LinearVelocity(), Vector3(0, 4, 0), 1e-4f);
    s.Run(10);
    EXPECT_GT(PositionOf(piece).y, 0.7f);
  }
}

struct BlastCase {
  float distance;  // from the point along x
  // 1 - distance / radius, and 0 from the radius outwards: with a radius of 4, a distance of 3
  // leaves 0.25 and a distance of 6 nothing.
  float expectedShare;
};

// Two points are in play. The fall-off is measured from the given point, the direction from the
// lowered one: at distance 0 the full share arrives although the lowered point is one unit away.
TEST(RigidBody, ExplosionPushesFromThePointMovedDownAndFallsOffLinearlyToTheRadius) {
  const float radius = 4, strength = 8, mass = 2, upwards = 1;
  const BlastCase cases[] = {{0, 1}, {1, 0.75f}, {2, 0.5f}, {3, 0.25f}, {4, 0}, {6, 0}};
  for (const BlastCase& k : cases) {
    SCOPED_TRACE(k.distance);
    PhysicsScene s;
    s.physics.SetGravity(Vector3(0, 0, 0));
    const Vector3 point(10, 5, 0);
    SceneObject& box = s.Box("Box", point + Vector3(k.distance, 0, 0), Vector3(0.2f, 0.2f, 0.2f), mass);
    s.Run(1);
    BodyOf(box).AddExplosionForce(strength, point, radius, upwards);
    // From the point one unit lower to the body's centre.
    const Vector3 direction = glm::normalize(Vector3(k.distance, upwards, 0));
    // At distance 2 the speed is 8 * 0.5 / 2 = 2, along (2, 1, 0) made unit length, which gives
    // about (1.79, 0.89, 0).
    ExpectNear(BodyOf(box).LinearVelocity(), direction * (strength * k.expectedShare / mass), 1e-4f);
  }
}

TEST(RigidBody, TurnsAboutAndIsPushedThroughItsCentreOfMass) {
  PhysicsScene s;
  s.physics.SetGravity(Vector3(0, 0, 0));
  SceneObject& box = s.Box("Box", Vector3(0, 2, 0), Vector3(1, 1, 1), 1.0f);
  RigidBody& body = BodyOf(box);
  // Damping would slow the spin, and the box would fall short of the half turn checked below.
  body.SetDamping(0, 0);
  ExpectNear(body.CenterOfMass(), Vector3(0, 0, 0), 1e-6f);
  body.SetCenterOfMass(Vector3(1, 0, 0));
  ExpectNear(body.WorldCenterOfMass(), Vector3(1, 2, 0), 1e-5f);
  body.SetAngularVelocity(Vector3(0, PI, 0));  // half a turn per second about the centre of mass
  s.Run(50);
  ExpectNear(body.WorldCenterOfMass(), Vector3(1, 2, 0), 1e-3f);
  // Half a turn about (1, 2, 0) carries the origin from x = 0 to x = 2, while the centre of mass
  // stays in place.
  ExpectNear(PositionOf(box), Vector3(2, 2, 0), 1e-2f);

  // Without a set centre, the colliders' volume-weighted centre counts.
  SceneObject& offset = s.Object("Offset", Vector3(0, 10, 0));
  offset.AddComponent<BoxCollider>().SetCenter(Vector3(0, 0.5f, 0));
  RigidBody& offsetBody = offset.AddComponent<RigidBody>();
  ExpectNear(offsetBody.CenterOfMass(), Vector3(0, 0.5f, 0), 1e-6f);
  // Level with the centre of mass (not with the origin), the push is level too.
  offsetBody.AddExplosionForce(5, Vector3(0, 10.5f, -1), 0, 0);
  // A radius of 0 means no fall-off here: the full strength of 5 arrives from 1 m away. The
  // velocity is read without a step in between.
  ExpectNear(offsetBody.LinearVelocity(), Vector3(0, 0, 5), 1e-5f);
}

TEST(RigidBody, BodyWithoutCollidersTakesMassAndInertiaFromItsSettings) {
  PhysicsScene s;
  s.Ground();
  SceneObject& root = s.Object("Root", Vector3(0, 1, 0));
  RigidBody& body = root.AddComponent<RigidBody>();
  body.SetMass(2);
  body.SetInertiaTensor(Vector3(1, 2, 4));
  body.SetDamping(0, 0);
  auto& heard = s.Record(root);
  s.Run(1);
  body.AddTorque(Vector3(4, 4, 4), ForceMode::Impulse);
  // Each axis is divided by its own inertia: 4 / 1, 4 / 2 and 4 / 4.
  ExpectNear(body.AngularVelocity(), Vector3(4, 2, 1), 1e-4f);
  // One step of gravity is already in the velocity, so only the difference shows the impulse: 6 /
  // 2 kg = 3.
  const Vector3 before = body.LinearVelocity();
  body.AddForce(Vector3(0, 0, 6), ForceMode::Impulse);
  ExpectNear(body.LinearVelocity() - before, Vector3(0, 0, 3), 1e-5f);
  s.Run(50);  // a second of free fall: nothing to land on
  // 51 steps count, the one before the impulses and these 50: 9.81 * 1.02 s is about 10 m/s.
  EXPECT_NEAR(body.LinearVelocity().y, -9.81f * 51 * Time::FIXED_STEP, 0.05f);
  EXPECT_LT(PositionOf(root).y, -3.0f);
  EXPECT_TRUE(heard.contacts.empty());
}

TEST(RigidBody, CompoundBodyOfChildCollidersRestsAndReportsTheChildThatTouched) {
  PhysicsScene s;
  SceneObject& ground = s.Ground();
  auto& groundHeard = s.Record(ground);
  SceneObject& bar = s.Object("Bar", Vector3(0, 1, 0));
  RigidBody& body = bar.AddComponent<RigidBody>();
  body.SetMass(2);
  SceneObject* ends[2];
  ContactRecorder* endHeard[2];
  for (int i = 0; i < 2; ++i) {
    // The position is in world space. Taken as local it would put the boxes 1 above the bar, and
    // the centre of mass checked below would not be 0.
    ends[i] = &s.Object(i == 0 ? "Left" : "Right", Vector3(i == 0 ? -1.0f : 1.0f, 1, 0), &bar.GetTransform());
    ends[i]->AddComponent<BoxCollider>().SetSize(Vector3(0.5f, 0.5f, 0.5f));
    endHeard[i] = &s.Record(*ends[i]);
  }
  ExpectNear(body.CenterOfMass(), Vector3(0, 0, 0), 1e-6f);
  // Two 0.125 m³ boxes of 1 kg each, 1 m off the centre.
  EXPECT_NEAR(body.InertiaTensor().y, 2 * (1.0f / 12 * (0.25f + 0.25f) + 1), 1e-4f);
  s.Run(80);
  EXPECT_NEAR(PositionOf(bar).y, 0.25f, 0.02f);
  EXPECT_LT(AngleBetween(bar.GetTransform().Rotation(), IdentityRotation()), 1.0f);
  // The ground hears one contact per child, both naming the bar's body; only the other collider
  // tells the two apart. The size is asserted first because the loop indexes the list.
  ASSERT_EQ(groundHeard.contacts.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(groundHeard.contacts[i].otherBody.Get(), &body);
    ASSERT_EQ(endHeard[i]->contacts.size(), 1u);
    EXPECT_EQ(endHeard[i]->contacts[0].collider.Get(), ends[i]->GetComponent<Collider>());
    EXPECT_EQ(endHeard[i]->contacts[0].otherObject.Get(), &ground);
  }
  EXPECT_NE(groundHeard.contacts[0].otherCollider.Get(), groundHeard.contacts[1].otherCollider.Get());
}

TEST(RigidBody, DynamicBodyDrivesItsTransformAndGameCodeCanMoveOrReParentIt) {
  PhysicsScene s;
  s.physics.SetGravity(Vector3(0, 0, 0));
  SceneObject& holder = s.Object("Holder", Vector3(0, 0, 0));
  SceneObject& box = s.Box("Box", Vector3(0, 0, 0), Vector3(1, 1, 1), 1.0f);
  RigidBody& body = BodyOf(box);
  body.SetLinearVelocity(Vector3(1, 0, 0));
  s.Run(10);
  ExpectNear(PositionOf(box), Vector3(0.2f, 0, 0), 1e-4f);

  box.GetTransform().SetPosition(Vector3(0, 5, 0));  // a teleport keeps the velocity
  s.Run(10);
  ExpectNear(PositionOf(box), Vector3(0.2f, 5, 0), 1e-4f);

  // Under a parent that is then moved, the body goes with it; afterwards it drives the child pose.
  box.GetTransform().SetParent(&holder.GetTransform(), true);
  holder.GetTransform().SetPosition(Vector3(0, -5, 0));
  s.Run(10);
  // The box was at (0.2, 5, 0) when it was parented with its world pose kept. The holder's move
  // takes it down by 5, and ten more steps at 1 m/s add 0.2. Relative to the holder at y = -5 its
  // height is still 5.
  ExpectNear(PositionOf(box), Vector3(0.4f, 0, 0), 1e-4f);
  ExpectNear(box.GetTransform().LocalPosition(), Vector3(0.4f, 5, 0), 1e-4f);
}

TEST(RigidBody, KinematicBodyFollowsItsTransformAndParentsAndPushesWhatItMeets) {
  PhysicsScene s;
  s.physics.SetGravity(Vector3(0, 0, 0));
  SceneObject& rig = s.Object("Rig", Vector3(0, 0, 0));
  SceneObject& pusher = s.Box("Pusher", Vector3(0, 0, 0), Vector3(1, 1, 1), 1.0f, true);
  pusher.GetTransform().SetParent(&rig.GetTransform());
  SceneObject& ball = s.Object("Ball", Vector3(3, 0, 0));
  ball.AddComponent<SphereCollider>().SetRadius(0.25f);
  ball.AddComponent<RigidBody>();
  s.Run(2);
  for (int i = 1; i <= 50; ++i) {
    rig.GetTransform().SetPosition(Vector3(i * 0.1f, 0, 0));  // 5 m/s
    s.Run(1);
  }
  // Nobody sets this velocity: it comes from the transform's movement, 0.1 per step of 0.02 s.
  ExpectNear(BodyOf(pusher).LinearVelocity(), Vector3(5, 0, 0), 1e-3f);
  Physics::RaycastHit hit;
  // The ray comes down at x = 5 and must meet the pusher's top at 0.5, which shows that the
  // collider moved along with the parent.
  ASSERT_TRUE(s.physics.Raycast(Vector3(5, 5, 0), Vector3(0, -1, 0), 10, hit));
  EXPECT_EQ(hit.collider.Get(), pusher.GetComponent<Collider>());
  EXPECT_NEAR(hit.point.y, 0.5f, 1e-4f);
  // The pusher's front face ends at 5 + 0.5, so a ball that was pushed and not passed through has
  // its centre beyond that.
  EXPECT_GT(PositionOf(ball).x, 5.5f);  // pushed ahead
  EXPECT_GT(BodyOf(ball).LinearVelocity().x, 4.0f);
}

}  // namespace
}  // namespace Engine::Testing
