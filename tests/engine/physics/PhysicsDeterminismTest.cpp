// Two runs from fresh worlds with the same objects in the same order give bit-identical results.
#include <gtest/gtest.h>

#include <cstring>

#include "PhysicsTestSupport.h"

namespace Engine::Testing {
namespace {

struct Hasher {
  std::uint64_t value = 1469598103934665603ull;
  void Bytes(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) value = (value ^ p[i]) * 1099511628211ull;
  }
  void Add(const Vector3& v) { Bytes(&v, sizeof v); }
  void Add(const Quaternion& q) { Bytes(&q, sizeof q); }
  void Add(const std::string& s) { Bytes(s.data(), s.size()); }
};

// A jointed chain, a pile of boxes, a kinematic sweeper and a blast; hashes every pose of every
// frame and every callback.
std::uint64_t RunScene(float firstBoxLift) {
  PhysicsScene s;
  EventLog log;
  s.Ground();
  std::vector<SceneObject*> bodies;
  for (int i = 0; i < 12; ++i) {
    const float lift = i == 0 ? firstBoxLift : 0.0f;
    SceneObject& box = s.Box("Box" + std::to_string(i), Vector3((i % 4) * 0.6f - 1, 0.3f + (i / 4) * 0.65f + lift, (i % 3) * 0.1f),
                             Vector3(0.5f, 0.5f, 0.5f), 1.0f);
    s.Record(box, &log);
    bodies.push_back(&box);
  }
  SceneObject* previous = nullptr;
  for (int i = 0; i < 4; ++i) {
    SceneObject& link = s.Object("Link" + std::to_string(i), Vector3(0.5f * i, 4, 0));
    auto& c = link.AddComponent<CapsuleCollider>();
    c.SetDirection(CapsuleDirection::X);
    c.SetRadius(0.1f);
    c.SetHeight(0.5f);
    link.AddComponent<RigidBody>();
    if (previous) {
      auto& j = link.AddComponent<RagdollJoint>();
      j.SetConnectedBody(&BodyOf(*previous));
      j.SetAnchor(Vector3(-0.25f, 0, 0));
    }
    s.Record(link, &log);
    bodies.push_back(&link);
    previous = &link;
  }
  SceneObject& sweeper = s.Box("Sweeper", Vector3(-4, 0.5f, 0), Vector3(0.3f, 1, 2), 5.0f, true);
  s.Record(sweeper, &log);

  Hasher h;
  for (int frame = 0; frame < 150; ++frame) {
    if (frame < 80) sweeper.GetTransform().SetPosition(Vector3(-4 + frame * 0.1f, 0.5f, 0));
    if (frame == 60)
      for (SceneObject* b : bodies) BodyOf(*b).AddExplosionForce(30, Vector3(0, -0.5f, 0), 6, 0.5f);
    s.Run(1);
    for (SceneObject* b : bodies) {
      h.Add(b->GetTransform().Position());
      h.Add(b->GetTransform().Rotation());
      h.Add(BodyOf(*b).LinearVelocity());
    }
  }
  for (const std::string& line : log) h.Add(line);
  EXPECT_GT(log.size(), 10u);
  return h.value;
}

TEST(PhysicsDeterminism, TwoIdenticalRunsGiveIdenticalResults) {
  const std::uint64_t first = RunScene(0);
  const std::uint64_t second = RunScene(0);
  EXPECT_EQ(first, second);
  // The hash does see the simulation: a millimetre changes it.
  EXPECT_NE(first, RunScene(0.001f));
}

}  // namespace
}  // namespace Engine::Testing
