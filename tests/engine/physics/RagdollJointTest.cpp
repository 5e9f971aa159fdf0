// Ragdoll joints: a small jointed figure falls onto the ground and comes to rest within its limits;
// an uneven twist range holds on the right side.
#include <gtest/gtest.h>

#include "PhysicsTestSupport.h"

namespace Engine::Testing {
namespace {

// Builds jointed capsule bodies in a fresh physics scene, steps it, and compares each joint's
// current angles and pivot gap with the limits it was given. AddBone makes one part of the figure
// and returns it as a Bone, whose joint is null for the root, which is how the later checks tell
// the root from the linked parts. A parent has to be added before its children, because the joint
// is connected to the parent's body while the child is being built. The second test needs no
// figure: one bar is held to the world with gravity off, so its starting spin alone drives it into
// a limit.
struct Bone {
  SceneObject* object;
  RagdollJoint* joint;
};

// The parent is linked through the joint only, not through the transform tree. Without a parent
// the anchor, axis and limits go unused, so the root passes empty ones. One twist value gives a
// range symmetric about 0: 15 becomes -15..15.
Bone AddBone(PhysicsScene& s, const char* name, const Vector3& position, float radius, float height, float mass,
             SceneObject* parent, const Vector3& anchor, const Vector3& axis, float twist, float swing1, float swing2) {
  SceneObject& o = s.Object(name, position);
  auto& capsule = o.AddComponent<CapsuleCollider>();
  capsule.SetRadius(radius);
  capsule.SetHeight(height);
  auto& body = o.AddComponent<RigidBody>();
  body.SetMass(mass);
  body.SetDamping(0.05f, 0.85f);
  body.SetSleepThresholds(1.6f, 2.5f);
  RagdollJoint* joint = nullptr;
  if (parent) {
    joint = &o.AddComponent<RagdollJoint>();
    joint->SetConnectedBody(&BodyOf(*parent));
    joint->SetAnchor(anchor);
    joint->SetAxis(axis);
    joint->SetSwingAxis(Vector3(0, 0, 1));
    joint->SetTwistLimits(-twist, twist);
    joint->SetSwingLimits(swing1, swing2);
  }
  return Bone{&o, joint};
}

TEST(RagdollJoint, SmallRagdollFallingOntoTheGroundComesToRestWithinItsLimits) {
  PhysicsScene s;
  SceneObject& ground = s.Ground();
  std::vector<Bone> bones;
  bones.push_back(AddBone(s, "Pelvis", Vector3(0, 3, 0), 0.15f, 0.5f, 3, nullptr, {}, {}, 0, 0, 0));
  SceneObject* pelvis = bones[0].object;
  // The anchor is an offset from the bone's own centre: 3.5 - 0.25 puts the pivot at y = 3.25,
  // halfway between pelvis and spine.
  bones.push_back(AddBone(s, "Spine", Vector3(0, 3.5f, 0), 0.15f, 0.5f, 3, pelvis, Vector3(0, -0.25f, 0),
                          Vector3(0, 1, 0), 15, 30, 30));
  bones.push_back(AddBone(s, "Head", Vector3(0, 4.0f, 0), 0.12f, 0.3f, 1, bones[1].object, Vector3(0, -0.2f, 0),
                          Vector3(0, 1, 0), 20, 40, 40));
  for (float side : {-1.0f, 1.0f})
    bones.push_back(AddBone(s, side < 0 ? "LeftThigh" : "RightThigh", Vector3(side * 0.12f, 2.5f, 0), 0.07f, 0.5f,
                            1.5f, pelvis, Vector3(0, 0.25f, 0), Vector3(0, -1, 0), 10, 45, 20));
  std::vector<ContactRecorder*> heard;
  // Recorders are added in the order of the bones, so heard[i] belongs to bones[i]; the loop after
  // the fall relies on that.
  for (const Bone& b : bones) heard.push_back(&s.Record(*b.object));
  // Thrown sideways with a spin, so that it lands tumbling.
  BodyOf(*pelvis).SetLinearVelocity(Vector3(1.5f, 0, 0.5f));
  BodyOf(*pelvis).SetAngularVelocity(Vector3(3, 0, 4));
  s.Run(1);
  for (const Bone& b : bones) {
    if (b.joint) {
      EXPECT_TRUE(b.joint->IsInWorld());
    }
  }

  s.Run(400);
  for (std::size_t i = 0; i < bones.size(); ++i) {
    SCOPED_TRACE(bones[i].object->Name());
    RigidBody& body = BodyOf(*bones[i].object);
    EXPECT_LT(glm::length(body.LinearVelocity()), 0.05f);
    EXPECT_GT(bones[i].object->GetComponent<Collider>()->Bounds().Min().y, -0.03f);
    // Linked bones never report each other.
    for (const ContactInfo& c : heard[i]->contacts) {
      if (bones[i].joint) {
        EXPECT_NE(c.otherBody.Get(), bones[i].joint->ConnectedBody());
      }
    }
    if (!bones[i].joint) continue;
    const RagdollJoint& j = *bones[i].joint;
    const JointAngles a = j.CurrentAngles();
    const float tolerance = 4;
    EXPECT_GE(a.twist, j.LowTwistLimit() - tolerance);
    EXPECT_LE(a.twist, j.HighTwistLimit() + tolerance);
    EXPECT_LE(std::fabs(a.swing1), j.Swing1Limit() + tolerance);
    EXPECT_LE(std::fabs(a.swing2), j.Swing2Limit() + tolerance);
    EXPECT_LT(j.PivotGap(), 0.01f);  // the bones stay together at their pivots
  }
  int groundContacts = 0;
  for (auto* h : heard) groundContacts += h->ContactsWith(ground);
  EXPECT_GE(groundContacts, 2);
}

TEST(RagdollJoint, UnevenTwistRangeHoldsTheBodyOnTheRightSide) {
  // The rest pose (twist 0) lies inside -10..50; a spin either way runs into that side's limit.
  for (float spin : {5.0f, -5.0f}) {
    SCOPED_TRACE(spin);
    PhysicsScene s;
    s.physics.SetGravity(Vector3(0, 0, 0));
    SceneObject& bar = s.Object("Bar", Vector3(0, 2, 0));
    auto& capsule = bar.AddComponent<CapsuleCollider>();
    capsule.SetDirection(CapsuleDirection::X);
    capsule.SetRadius(0.1f);
    capsule.SetHeight(1);
    // Half the height along x, so that the origin, where the joint holds the bar, lies at its end
    // and not in its middle.
    capsule.SetCenter(Vector3(0.5f, 0, 0));
    auto& body = bar.AddComponent<RigidBody>();
    body.SetDamping(0, 0.6f);
    auto& joint = bar.AddComponent<RagdollJoint>();  // held to the world at the bar's origin
    joint.SetAxis(Vector3(1, 0, 0));
    joint.SetSwingAxis(Vector3(0, 1, 0));
    joint.SetTwistLimits(-10, 50);
    joint.SetSwingLimits(5, 5);
    body.SetAngularVelocity(Vector3(spin, 0, 0));
    // The extremes are gathered after every step, since the bar may run into a limit and swing
    // back long before the last one.
    float lowest = 0, highest = 0;
    for (int i = 0; i < 150; ++i) {
      s.Run(1);
      const JointAngles a = joint.CurrentAngles();
      lowest = std::min(lowest, a.twist);
      highest = std::max(highest, a.twist);
      EXPECT_LE(std::fabs(a.swing1), 6.0f);
    }
    EXPECT_GE(lowest, -13.0f);
    EXPECT_LE(highest, 53.0f);
    // The bar must also come near the limit it was spun towards, past 45 of 50 or below -7 of -10.
    // Otherwise a joint that let it hardly turn at all would pass.
    if (spin > 0) {
      EXPECT_GT(highest, 45.0f);
    } else {
      EXPECT_LT(lowest, -7.0f);
    }
    EXPECT_LT(joint.PivotGap(), 0.01f);
    EXPECT_NEAR(glm::distance(PositionOf(bar), Vector3(0, 2, 0)), 0.0f, 0.01f);
  }
}

}  // namespace
}  // namespace Engine::Testing
