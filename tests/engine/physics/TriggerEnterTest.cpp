// Trigger zones: every kind of collider entering is reported once per entry, to both sides, and
// never as a contact.
#include <gtest/gtest.h>

#include "PhysicsTestSupport.h"

namespace Engine::Testing {
namespace {

// Moves colliders of several kinds into trigger zones and counts what the recorders on both sides
// heard. The first test runs one sequence for each Entrant kind: let both objects settle apart,
// bring them together, check one report per side, then part and rejoin them for a second. Which of
// the two objects moves depends on the case, but the checks are the same. The second test covers a
// zone that belongs to a body and overlaps that body's own collider.
enum class Entrant { Dynamic, Kinematic, Static, ZoneOnAKinematicBody };

struct EntryCase {
  const char* name;
  Entrant entrant;
};

TEST(TriggerEnter, ReportsEveryKindOfColliderEnteringOncePerEntryAndNoContact) {
  const EntryCase cases[] = {
      {"dynamic body falling through", Entrant::Dynamic},
      {"kinematic body moved in", Entrant::Kinematic},
      {"static collider moved in", Entrant::Static},
      {"zone on a kinematic body moved over a static collider", Entrant::ZoneOnAKinematicBody},
  };
  for (const EntryCase& k : cases) {
    SCOPED_TRACE(k.name);
    PhysicsScene s;
    s.Ground(-3);
    // Here the roles swap: the zone starts at y = 4 and comes down on a static box at 0. In the
    // other cases the zone stays at 0.
    const bool zoneMoves = k.entrant == Entrant::ZoneOnAKinematicBody;
    SceneObject& zone = s.Box("Zone", Vector3(0, zoneMoves ? 4.0f : 0.0f, 0), Vector3(2, 2, 2));
    zone.GetComponent<Collider>()->SetTrigger(true);
    if (zoneMoves) zone.AddComponent<RigidBody>().SetKinematic(true);
    const float mass = k.entrant == Entrant::Dynamic ? 1.0f : k.entrant == Entrant::Kinematic ? 1.0f : 0.0f;
    SceneObject& entrant = s.Box("Entrant", Vector3(0, zoneMoves ? 0.0f : 4.0f, 0), Vector3(0.5f, 0.5f, 0.5f), mass,
                                 k.entrant == Entrant::Kinematic);
    auto& zoneHeard = s.Record(zone);
    auto& entrantHeard = s.Record(entrant);
    s.Run(2);
    ASSERT_TRUE(zoneHeard.triggers.empty());

    Transform& moved = zoneMoves ? zone.GetTransform() : entrant.GetTransform();
    if (k.entrant == Entrant::Dynamic) {
      s.Run(100);  // falls through the zone onto the ground
    } else {
      for (int i = 1; i <= 8; ++i) {
        // With half heights of 1 and 0.25 the boxes overlap below a distance of 1.25, so from the
        // sixth move (y = 1) on. They then stay together for many steps, which must not add
        // reports.
        moved.SetPosition(Vector3(0, zoneMoves ? 4.0f - i * 0.5f : 4.0f - i * 0.5f, 0));
        s.Run(1);
      }
      s.Run(20);
    }
    ASSERT_EQ(zoneHeard.triggers.size(), 1u);
    EXPECT_EQ(zoneHeard.triggers[0].otherObject.Get(), &entrant);
    EXPECT_TRUE(zoneHeard.triggers[0].colliderIsTrigger);
    ASSERT_EQ(entrantHeard.triggers.size(), 1u);
    EXPECT_EQ(entrantHeard.triggers[0].otherObject.Get(), &zone);
    EXPECT_FALSE(entrantHeard.triggers[0].colliderIsTrigger);
    EXPECT_TRUE(zoneHeard.contacts.empty());
    // The falling box does touch the ground, so its contacts may not be required to be empty, only
    // free of the zone.
    for (const ContactInfo& c : entrantHeard.contacts) EXPECT_NE(c.otherObject.Get(), &zone);
    if (k.entrant == Entrant::Dynamic) continue;

    // Out and in again: a second entry.
    moved.SetPosition(Vector3(0, 10, 0));
    // The steps at y = 10 let the simulation notice the exit. Without them it would see the object
    // inside before and after, and no second entry.
    s.Run(2);
    moved.SetPosition(Vector3(0, 0, 0));
    s.Run(2);
    EXPECT_EQ(zoneHeard.triggers.size(), 2u);
  }
}

TEST(TriggerEnter, ZoneOnABodyDoesNotReportThatBodysOwnColliders) {
  PhysicsScene s;
  SceneObject& body = s.Box("Body", Vector3(0, 0, 0), Vector3(1, 1, 1), 1.0f, true);
  SceneObject& sensor = s.Object("Sensor", Vector3(0, 0, 0), &body.GetTransform());
  auto& sphere = sensor.AddComponent<SphereCollider>();
  sphere.SetRadius(1);
  sphere.SetTrigger(true);
  // The sensor's sphere overlaps both this box and the box of its own body, yet only this one may
  // be reported.
  SceneObject& other = s.Box("Other", Vector3(0.5f, 0, 0), Vector3(0.2f, 0.2f, 0.2f));
  auto& heard = s.Record(sensor);
  s.Run(5);
  ASSERT_EQ(heard.triggers.size(), 1u);
  EXPECT_EQ(heard.triggers[0].otherObject.Get(), &other);
  EXPECT_EQ(sphere.AttachedBody(), &BodyOf(body));
}

}  // namespace
}  // namespace Engine::Testing
