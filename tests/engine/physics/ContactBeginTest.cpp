// Contact-begin reporting: once per new touching pair, for every kind of pair the layer matrix
// allows, in id order, with nothing passing through unreported.
#include <gtest/gtest.h>

#include "PhysicsTestSupport.h"

namespace Engine::Testing {
namespace {

// Drives pairs of colliders together and reads what recorders on both objects heard. Most scenes
// follow one path: build the objects, attach the recorders, move or drop something, run a number
// of steps, then count the reports. Running on after the first touch matters as much as the touch
// itself, since a pair that stays together must not be reported again. Later tests cover delivery
// order, changes to a resting pair, and bodies that jump past a thin plank within one step.
TEST(ContactBegin, ReportsANewPairOnceAndAgainAfterItSeparated) {
  PhysicsScene s;
  SceneObject& ground = s.Ground();
  SceneObject& box = s.Box("Box", Vector3(0, 1.5f, 0), Vector3(1, 1, 1), 2.0f);
  auto& boxHeard = s.Record(box);
  auto& groundHeard = s.Record(ground);

  s.Run(100);  // falls about 1 m and rests for well over a second
  ASSERT_EQ(boxHeard.contacts.size(), 1u);
  ASSERT_EQ(groundHeard.contacts.size(), 1u);
  EXPECT_NEAR(PositionOf(box).y, 0.5f, 0.02f);

  // A report is written from the receiver's side: collider is its own, and the other fields
  // describe what it touched.
  const ContactInfo& c = boxHeard.contacts[0];
  EXPECT_EQ(c.collider.Get(), box.GetComponent<Collider>());
  EXPECT_EQ(c.otherCollider.Get(), ground.GetComponent<Collider>());
  EXPECT_EQ(c.otherObject.Get(), &ground);
  EXPECT_EQ(c.otherTag, "Ground");
  // The ground was built without a mass, so it has a collider but no body.
  EXPECT_FALSE(c.otherBody.Exists());
  EXPECT_FALSE(c.swept);
  ASSERT_GT(c.pointCount, 0);
  for (const ContactPoint& p : c.Points()) {
    EXPECT_NEAR(p.point.y, 0.0f, 0.05f);
    EXPECT_GT(p.normal.y, 0.99f);  // from the ground towards the box
    EXPECT_LE(p.separation, 0.001f);
  }
  // The same touch from the ground's side: the other object is now the box, and the normal is
  // reversed so that it again points towards the receiver.
  const ContactInfo& g = groundHeard.contacts[0];
  EXPECT_EQ(g.otherObject.Get(), &box);
  EXPECT_EQ(g.otherBody.Get(), &BodyOf(box));
  EXPECT_EQ(g.otherTag, "Untagged");
  ASSERT_GT(g.pointCount, 0);
  EXPECT_LT(g.points[0].normal.y, -0.99f);

  // Lifted clear of the ground, it falls and lands again: a second report, and only one.
  box.GetTransform().SetPosition(Vector3(0, 2.5f, 0));
  s.Run(100);
  EXPECT_EQ(boxHeard.contacts.size(), 2u);
  EXPECT_EQ(groundHeard.contacts.size(), 2u);
  // The steps are those on which the reports arrived. The gap shows that the second one belongs to
  // the new landing and is not a repeat of the first.
  EXPECT_GT(boxHeard.contactSteps[1], boxHeard.contactSteps[0] + 20);
}

// A kinematic box is moved by its transform into a box of another kind and kept there.
struct PairCase {
  const char* name;
  bool targetHasBody;
  // Has no effect when targetHasBody is false, because Box then gets mass 0 and adds no body.
  bool targetKinematic;
  bool moveThroughParent;  // the mover is a child of the object that moves
};

TEST(ContactBegin, ReportsKinematicKinematicAndKinematicStaticPairs) {
  const PairCase cases[] = {
      {"kinematic-kinematic", true, true, false},
      {"kinematic-static", false, false, false},
      {"kinematic moved by its parent, static", false, false, true},
      {"kinematic moved by its parent, kinematic", true, true, true},
  };
  for (const PairCase& k : cases) {
    SCOPED_TRACE(k.name);
    PhysicsScene s;
    s.physics.SetGravity(Vector3(0, 0, 0));
    SceneObject& target = s.Box("Target", Vector3(0, 0, 0), Vector3(1, 1, 1), k.targetHasBody ? 1.0f : 0.0f,
                                k.targetKinematic);
    SceneObject& rig = s.Object("Rig", Vector3(-3, 0, 0));
    SceneObject& mover = s.Box("Mover", Vector3(-3, 0, 0), Vector3(1, 1, 1), 1.0f, true);
    // Rig and mover stand at the same place, so the mover follows the rig's path exactly and the
    // expected positions hold for both ways of moving.
    if (k.moveThroughParent) mover.GetTransform().SetParent(&rig.GetTransform());
    auto& moverHeard = s.Record(mover);
    auto& targetHeard = s.Record(target);
    // The boxes start with a gap of 2 m, so a report here would be a false one.
    s.Run(5);
    EXPECT_TRUE(moverHeard.contacts.empty());

    Transform& moved = k.moveThroughParent ? rig.GetTransform() : mover.GetTransform();
    for (int i = 1; i <= 5; ++i) {
      // At i = 4 the mover is at x = -1 and its face just meets the target's at -0.5. At i = 5 it
      // is at -0.5, half a metre inside. The pair may begin on either step, but must be reported
      // once.
      moved.SetPosition(Vector3(-3 + i * 0.5f, 0, 0));  // ends overlapping by half a metre
      s.Run(1);
    }
    // Keeps the overlap for 20 more steps, in which a pair that is still touching must stay
    // silent.
    s.Run(20);
    EXPECT_EQ(moverHeard.ContactsWith(target), 1);
    EXPECT_EQ(targetHeard.ContactsWith(mover), 1);
    // ContactsWith counts reports about one object; the size also rules out reports about any
    // other.
    ASSERT_EQ(moverHeard.contacts.size(), 1u);
    EXPECT_EQ(moverHeard.contacts[0].otherBody.Exists(), k.targetHasBody);
    // Reporting only: neither was pushed.
    EXPECT_NEAR(PositionOf(target).x, 0.0f, 1e-5f);
    EXPECT_NEAR(PositionOf(mover).x, -0.5f, 1e-5f);
  }
}

// One row per way a pair can be filtered. The last three fields are the expected outcome: the
// number of contacts and trigger entries the box hears, and whether the ground stopped it.
struct FilterCase {
  const char* name;
  bool groundIsTrigger;
  bool layersTouch;
  int contacts;
  int triggers;
  bool landed;
};

TEST(ContactBegin, LayersThatDoNotTouchAndTriggersReportNoContact) {
  const FilterCase cases[] = {
      {"touching layers", false, true, 1, 0, true},
      {"layers that do not touch", false, false, 0, 0, false},
      {"trigger ground", true, true, 0, 1, false},
  };
  for (const FilterCase& k : cases) {
    SCOPED_TRACE(k.name);
    PhysicsScene s;
    // Sets the one layer pair used here: the ground goes on 9 and the box on 8.
    s.physics.SetLayerCollision(8, 9, k.layersTouch);
    SceneObject& ground = s.Ground();
    ground.SetLayer(9);
    ground.GetComponent<Collider>()->SetTrigger(k.groundIsTrigger);
    SceneObject& box = s.Box("Box", Vector3(0, 1.5f, 0), Vector3(1, 1, 1), 1.0f);
    box.SetLayer(8);
    auto& heard = s.Record(box);
    s.Run(60);
    EXPECT_EQ(static_cast<int>(heard.contacts.size()), k.contacts);
    EXPECT_EQ(static_cast<int>(heard.triggers.size()), k.triggers);
    // A landed box rests with its centre at 0.5, while one that met no resistance is far below 0.4
    // after 60 steps. The height is printed on failure.
    EXPECT_EQ(PositionOf(box).y > 0.4f, k.landed) << PositionOf(box).y;
  }
}

// The ground is switched off before the box exists, so the pair never gets a chance to begin. Both
// sides are recorded, and the fall shows that the ground is also no obstacle.
TEST(ContactBegin, DisabledOrInactiveColliderReportsNothing) {
  for (bool deactivateObject : {false, true}) {
    SCOPED_TRACE(deactivateObject ? "inactive object" : "disabled collider");
    PhysicsScene s;
    SceneObject& ground = s.Ground();
    if (deactivateObject) {
      ground.SetActive(false);
    } else {
      ground.GetComponent<Collider>()->SetEnabled(false);
    }
    SceneObject& box = s.Box("Box", Vector3(0, 1.5f, 0), Vector3(1, 1, 1), 1.0f);
    auto& heard = s.Record(box);
    auto& groundHeard = s.Record(ground);
    s.Run(60);
    EXPECT_TRUE(heard.contacts.empty());
    EXPECT_TRUE(groundHeard.contacts.empty());
    EXPECT_LT(PositionOf(box).y, -1.0f);  // fell through
  }
}

TEST(ContactBegin, DeliversEveryContactOfAStepInIdOrderWhenAHandlerDisablesACollider) {
  PhysicsScene s;
  EventLog log;
  s.physics.SetGravity(Vector3(0, 0, 0));
  // Spans x from -2 to 2, so A at -1 and B at 1 can both reach it. At y = 2 they start well clear.
  SceneObject& plank = s.Box("Plank", Vector3(0, 0, 0), Vector3(4, 0.5f, 1));
  // Created in id order A, B, but entering the simulation as B, A.
  SceneObject& a = s.Box("A", Vector3(-1, 2, 0), Vector3(0.5f, 0.5f, 0.5f), 1.0f, true);
  SceneObject& b = s.Box("B", Vector3(1, 2, 0), Vector3(0.5f, 0.5f, 0.5f), 1.0f, true);
  a.SetActive(false);
  b.SetActive(false);
  s.Run(1);
  b.SetActive(true);
  s.Run(1);
  a.SetActive(true);
  s.Run(1);
  // All three recorders write to one log, which gives the order of callbacks across objects.
  auto& plankHeard = s.Record(plank, &log);
  s.Record(a, &log);
  s.Record(b, &log);
  // The first handler to hear of the plank breaks it.
  plankHeard.onContact = [&](const ContactInfo&) { plank.GetComponent<Collider>()->SetEnabled(false); };

  // Both boxes arrive before the same step, so the two pairs begin together and their order is
  // decided by the engine, not by the test.
  a.GetTransform().SetPosition(Vector3(-1, 0, 0));
  b.GetTransform().SetPosition(Vector3(1, 0, 0));
  s.Run(1);
  // The plank's handler disables its collider during the first callback, yet the other three still
  // arrive. Pair A comes before pair B although B entered the simulation first.
  const EventLog expected = {"Plank<-A", "A<-Plank", "Plank<-B", "B<-Plank"};
  EXPECT_EQ(log, expected);
  s.Run(5);
  EXPECT_EQ(log.size(), 4u);
}

TEST(ContactBegin, DoesNotReportATouchingPairAgainWhenABodyIsSwitchedOrReAdded) {
  PhysicsScene s;
  SceneObject& ground = s.Ground();
  SceneObject& box = s.Box("Box", Vector3(0, 0.6f, 0), Vector3(1, 1, 1), 1.0f);
  auto& heard = s.Record(box);
  s.Run(50);
  ASSERT_EQ(heard.contacts.size(), 1u);

  // Applied one after another to the same resting box, so each change starts from the state the
  // previous one left. Where something is switched off and on again, no step runs in between.
  const std::function<void()> changes[] = {
      [&] { BodyOf(box).SetKinematic(true); },
      [&] { BodyOf(box).SetKinematic(false); },
      [&] {
        box.GetComponent<Collider>()->SetEnabled(false);
        box.GetComponent<Collider>()->SetEnabled(true);
      },
      [&] {
        box.SetActive(false);
        box.SetActive(true);
      },
      [&] {
        ground.SetActive(false);
        ground.SetActive(true);
      },
      [&] { box.GetComponent<BoxCollider>()->SetSize(Vector3(1.01f, 1, 1.01f)); },
  };
  for (const auto& change : changes) {
    change();
    s.Run(10);
  }
  // The single report is the one from the first landing, before the changes.
  EXPECT_EQ(heard.contacts.size(), 1u);
  EXPECT_NEAR(PositionOf(box).y, 0.5f, 0.02f);
}

// What moves the bone: its own transform, the transform of its parent, or the velocity of a
// dynamic body on the parent.
enum class Carrier { Itself, Parent, FallingBody };

struct ThroughCase {
  const char* name;
  Carrier carrier;
  bool plankIsKinematic;
};

TEST(ContactBegin, ThinKinematicBodyMovedThroughAPlankInOneStepStillReports) {
  const ThroughCase cases[] = {
      {"moved by its transform", Carrier::Itself, false},
      {"moved by its parent", Carrier::Parent, false},
      {"through a kinematic plank", Carrier::Itself, true},
      // As the character's bones: kinematic children of a dynamic body without colliders.
      {"carried by a falling dynamic body", Carrier::FallingBody, true},
  };
  for (const ThroughCase& k : cases) {
    SCOPED_TRACE(k.name);
    PhysicsScene s;
    // The kinematic flag counts just for the case with mass 5; with mass 0 the plank is static.
    SceneObject& plank = s.Box("Plank", Vector3(0, 0, 0), Vector3(3, 0.1f, 3), k.plankIsKinematic ? 5.0f : 0.0f, true);
    SceneObject& zone = s.Box("Zone", Vector3(0, -1, 0), Vector3(3, 0.1f, 3));
    zone.GetComponent<Collider>()->SetTrigger(true);
    SceneObject& root = s.Object("Root", Vector3(0, 2, 0));
    SceneObject& bone = s.Object("Bone", Vector3(0, 2, 0), &root.GetTransform());
    auto& capsule = bone.AddComponent<CapsuleCollider>();
    // The capsule reaches 0.2 m up and down from its centre. It goes from y = 2 to y = -2, so it
    // is clear of the plank and the zone at both ends, and overlap tests at those poses would find
    // nothing.
    capsule.SetRadius(0.04f);
    capsule.SetHeight(0.4f);
    bone.AddComponent<RigidBody>().SetKinematic(true);
    auto& heard = s.Record(bone);
    auto& plankHeard = s.Record(plank);
    auto& zoneHeard = s.Record(zone);
    // Without gravity the root stays still until it is given a velocity.
    if (k.carrier == Carrier::FallingBody) root.AddComponent<RigidBody>().SetUseGravity(false);
    s.Run(3);
    ASSERT_TRUE(heard.contacts.empty());

    // Four metres in one step, through the plank and the trigger slab below it.
    if (k.carrier == Carrier::FallingBody) {
      // Speed is distance over time, so 4 m divided by the step length covers exactly 4 m in one
      // step.
      BodyOf(root).SetLinearVelocity(Vector3(0, -4 / Time::FIXED_STEP, 0));
      s.Run(1);  // the root moves; its bone follows before the next step
      ASSERT_NEAR(PositionOf(bone).y, -2.0f, 1e-3f);
    } else {
      (k.carrier == Carrier::Parent ? root : bone).GetTransform().SetPosition(Vector3(0, -2, 0));
    }
    s.Run(1);
    ASSERT_EQ(heard.contacts.size(), 1u);
    // Marks a contact found along the path between two poses, in contrast to the box resting on
    // the ground in the first test.
    EXPECT_TRUE(heard.contacts[0].swept);
    EXPECT_EQ(heard.contacts[0].otherObject.Get(), &plank);
    // The plank's top is at y = 0.05, and the tolerance leaves room for a point anywhere in its
    // upper half.
    EXPECT_NEAR(heard.contacts[0].points[0].point.y, 0.05f, 0.06f);
    EXPECT_GT(heard.contacts[0].points[0].normal.y, 0.9f);
    EXPECT_EQ(plankHeard.ContactsWith(bone), 1);
    EXPECT_EQ(zoneHeard.TriggersWith(bone), 1);
    EXPECT_EQ(heard.TriggersWith(zone), 1);
    // Stops the root, which would otherwise go on carrying the bone down by 4 m a step.
    if (k.carrier == Carrier::FallingBody) BodyOf(root).SetLinearVelocity(Vector3(0, 0, 0));
    s.Run(5);
    EXPECT_EQ(heard.contacts.size(), 1u);
  }
}

// The ball starts at y = 1 and moves about 0.8 m a step: roughly 0.2, then -0.6. Plank and ball
// together block just the centres between -0.1 and 0.1, so the steps jump over it. The run without
// continuous collision proves that the setup really is fast enough to pass through.
TEST(ContactBegin, FastThinDynamicBodyDoesNotPassThroughAPlank) {
  for (bool continuous : {true, false}) {
    SCOPED_TRACE(continuous ? "continuous collision" : "without continuous collision");
    PhysicsScene s;
    SceneObject& plank = s.Box("Plank", Vector3(0, 0, 0), Vector3(3, 0.1f, 3));
    SceneObject& ball = s.Object("Ball", Vector3(0, 1, 0));
    ball.AddComponent<SphereCollider>().SetRadius(0.05f);
    auto& body = ball.AddComponent<RigidBody>();
    body.SetContinuousCollision(continuous);
    body.SetLinearVelocity(Vector3(0, -40, 0));  // 0.8 m per step
    auto& heard = s.Record(ball);
    s.Run(10);
    if (continuous) {
      ASSERT_EQ(heard.contacts.size(), 1u);
      EXPECT_EQ(heard.contacts[0].otherObject.Get(), &plank);
      EXPECT_GT(PositionOf(ball).y, 0.0f);
    } else {
      EXPECT_TRUE(heard.contacts.empty());
      EXPECT_LT(PositionOf(ball).y, -1.0f);
    }
  }
}

}  // namespace
}  // namespace Engine::Testing
