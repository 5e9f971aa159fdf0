// A world stepping once per frame, builders for bodies and colliders, and a component that
// records the contacts and trigger entries its object hears.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ContactInfo.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RagdollJoint.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TriggerInfo.h"
#include "support/FrameLoop.h"

namespace Engine::Testing {

// One line per callback heard by any recorder that shares it: "receiver<-other".
using EventLog = std::vector<std::string>;

// Supplies the shared scene for the physics tests, along with a component that stores what its
// object hears. A test builds a PhysicsScene, adds objects through its builders, attaches
// recorders with Record, and advances time with Run. During those frames the engine calls the
// recorder, which keeps a copy of the report, adds a line to the log if one is set, and then calls
// the test's own handler.
class ContactRecorder final : public Component {
 public:
  void OnContactBegin(const ContactInfo& contact) override {
    contacts.push_back(contact);
    // Grows together with contacts, so the same index in both lists describes one report.
    contactSteps.push_back(Owner().GetWorld().TimeData().physicsStepCount);
    if (log) log->push_back(Owner().Name() + "<-" + contact.otherObject->Name());
    // Runs last, so the report and its log line are already stored when the handler changes the
    // scene.
    if (onContact) onContact(contact);
  }
  void OnTriggerEnter(const TriggerInfo& trigger) override {
    triggers.push_back(trigger);
    // The arrow "<~" tells a trigger entry from a contact, which uses "<-", in a shared log.
    if (log) log->push_back(Owner().Name() + "<~" + trigger.otherObject->Name());
    if (onTrigger) onTrigger(trigger);
  }
  // Matches by object identity, not by name, and adds 1 for each stored report about that object.
  int ContactsWith(const SceneObject& other) const {
    int n = 0;
    for (const auto& c : contacts) n += c.otherObject.Get() == &other;
    return n;
  }
  int TriggersWith(const SceneObject& other) const {
    int n = 0;
    for (const auto& t : triggers) n += t.otherObject.Get() == &other;
    return n;
  }

  std::vector<ContactInfo> contacts;
  std::vector<std::uint64_t> contactSteps;
  std::vector<TriggerInfo> triggers;
  // Not owned: the log must outlive the frames in which this recorder is called. Null means no
  // log.
  EventLog* log = nullptr;
  std::function<void(const ContactInfo&)> onContact;
  std::function<void(const TriggerInfo&)> onTrigger;
};

// The simulated clock moves on by one fixed step per frame, so the results do not depend on real
// time.
inline WorldOptions OneStepPerFrame() {
  WorldOptions options;
  options.clock = std::make_unique<SimulatedClock>(Time::FIXED_STEP);
  return options;
}

// A world whose every frame runs exactly one physics step.
class PhysicsScene {
 public:
  PhysicsScene() : world(OneStepPerFrame()), physics(Physics::PhysicsWorld::Of(world)) {}

  SceneObject& Object(const std::string& name, const Vector3& position, Transform* parent = nullptr) {
    SceneObject& o = world.CreateObject(name, parent);
    // Set after the parent is attached, so the given position is where the object ends up in the
    // world.
    o.GetTransform().SetPosition(position);
    return o;
  }
  // A box on its own object, with a body when `mass` > 0 (kinematic when asked).
  SceneObject& Box(const std::string& name, const Vector3& position, const Vector3& size, float mass = 0,
                   bool kinematic = false) {
    SceneObject& o = Object(name, position);
    o.AddComponent<BoxCollider>().SetSize(size);
    if (mass > 0) {
      auto& body = o.AddComponent<RigidBody>();
      body.SetMass(mass);
      body.SetKinematic(kinematic);
    }
    return o;
  }
  SceneObject& Ground(float top = 0, const std::string& name = "Ground") {
    // The slab is 1 m thick, so its centre lies half a metre below the top: top 0 gives a centre
    // at y = -0.5.
    SceneObject& g = Box(name, Vector3(0, top - 0.5f, 0), Vector3(20, 1, 20));
    g.SetTag("Ground");
    return g;
  }
  ContactRecorder& Record(SceneObject& o, EventLog* log = nullptr) {
    auto& r = o.AddComponent<ContactRecorder>();
    r.log = log;
    return r;
  }
  void Run(int frames) {
    ::Testing::RunFrames(world, frames);
  }

  // Must stay declared before physics, which is obtained from it in the constructor; members are
  // initialised in declaration order.
  World world;
  Physics::PhysicsWorld& physics;
};

// The object must have a RigidBody, since the pointer is dereferenced without a check. A Box made
// with mass 0 has none.
inline RigidBody& BodyOf(SceneObject& o) { return *o.GetComponent<RigidBody>(); }
inline Vector3 PositionOf(SceneObject& o) { return o.GetTransform().Position(); }

}  // namespace Engine::Testing
