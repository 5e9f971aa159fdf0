// What the engine's physics layer costs on top of Bullet: the crash scene of the game (an 11-bone
// ragdoll falling through a stack of 14 obstacles of 8 pieces each, every obstacle blown apart as
// it is hit, onto the ground) stepped through Engine::World, and the same bodies and constraints
// stepped through Bullet directly with the contact-begin tracking written inline. Runs of the two
// alternate; the last line is the ratio of the median per-step costs.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ContactInfo.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RagdollJoint.h"
#include "engine/physics/RigidBody.h"

namespace {

using Engine::Quaternion;
using Engine::Vector3;
using Clock = std::chrono::steady_clock;

// --- The scene, shared by both runs -------------------------------------------------------------

constexpr int STEPS = 500;  // 10 s: the whole crash and the pieces settling
// Odd, so Median picks one measured round instead of averaging two.
constexpr int ROUNDS = 7;
constexpr float STEP = 0.02f;

// RunRaw uses these as bit positions for Bullet's collision groups, so layer 8 becomes group 256.
constexpr int BONE_LAYER = 8, PIECE_LAYER = 9, OBSTACLE_LAYER = 10, GROUND_LAYER = 0;
constexpr int OBSTACLES = 14;
constexpr float STACK_BASE = 2.0f;
const Vector3 OBSTACLE_SIZE(4.0f, 0.45f, 4.0f);
// Four by two pieces fill the obstacle's box exactly, each 1 x 0.45 x 2, and their masses add up
// to its own: 8 x 2.5 = 20.
constexpr int PIECES_X = 4, PIECES_Z = 2;
constexpr float OBSTACLE_MASS = 20, PIECE_MASS = 2.5f;
constexpr float BLAST_FORCE = 10, BLAST_RADIUS = 4, BLAST_UPWARDS = 0.01f;
// The blast comes from the broken obstacle's own node, scattered (as in the replays), so the pieces
// fly out of the stack and the body drops onto the next obstacle.
constexpr float BLAST_DEPTH = 0.0f;
// Where the upright figure's feet (y = 0) go. The tilt takes the pelvis, 1 up, to about (0, 0.34,
// 0.94), so it starts near (0, 10.54, 0.04), above the middle of the stack, whose top is at 8.3.
const Vector3 RAGDOLL_ORIGIN(0, 10.2f, -0.9f);  // the tilted figure's middle over the stack
constexpr float RAGDOLL_TILT = 70;  // degrees about x: it falls nearly flat
const Vector3 RAGDOLL_VELOCITY(0, -12, 0);

// One capsule of the figure, its length along the bone's own y axis. The order in BONES matters:
// JointSpec names bones by their index there, so a bone put in the middle shifts the joints'
// numbers.
struct BoneSpec {
  const char* name;
  Vector3 position;  // upright figure, feet at y = 0
  float turnZ;       // degrees; arms lie along x
  float radius;
  float cylinder;    // length between the cap centres
};
const BoneSpec BONES[] = {
    {"Pelvis", {0, 1.0f, 0}, 0, 0.15f, 0.20f},
    {"Spine", {0, 1.2f, 0}, 0, 0.15f, 0.28f},
    {"Head", {0, 1.6f, 0}, 0, 0.10f, 0.05f},
    {"LeftUpperLeg", {-0.18f, 0.65f, 0}, 0, 0.07f, 0.45f},
    {"LeftLowerLeg", {-0.18f, 0.2f, 0}, 0, 0.05f, 0.37f},
    {"RightUpperLeg", {0.18f, 0.65f, 0}, 0, 0.07f, 0.45f},
    {"RightLowerLeg", {0.18f, 0.2f, 0}, 0, 0.05f, 0.37f},
    {"LeftUpperArm", {-0.35f, 1.45f, 0}, 90, 0.05f, 0.33f},
    {"LeftLowerArm", {-0.7f, 1.45f, 0}, 90, 0.04f, 0.25f},
    {"RightUpperArm", {0.35f, 1.45f, 0}, -90, 0.05f, 0.33f},
    {"RightLowerArm", {0.7f, 1.45f, 0}, -90, 0.04f, 0.25f},
};
constexpr int BONE_COUNT = 11;

// Ties `child` to `parent`, both indexes into BONES, at `pivot`, with limits in degrees to either
// side. {8, 7, ...} joins the left lower arm to the upper: it may twist by 5 and swing by 70 about
// one axis but only 5 about the other.
struct JointSpec {
  int child, parent;
  Vector3 pivot;  // upright figure
  float twist, swing1, swing2;
};
const JointSpec JOINTS[] = {
    {1, 0, {0, 1.1f, 0}, 15, 30, 30},          {2, 1, {0, 1.48f, 0}, 30, 45, 45},
    {3, 0, {-0.18f, 0.9f, 0}, 10, 45, 45},     {4, 3, {-0.18f, 0.42f, 0}, 5, 70, 5},
    {5, 0, {0.18f, 0.9f, 0}, 10, 45, 45},      {6, 5, {0.18f, 0.42f, 0}, 5, 70, 5},
    {7, 1, {-0.18f, 1.45f, 0}, 10, 80, 80},    {8, 7, {-0.54f, 1.45f, 0}, 5, 70, 5},
    {9, 1, {0.18f, 1.45f, 0}, 10, 80, 80},     {10, 9, {0.54f, 1.45f, 0}, 5, 70, 5},
};

Quaternion RagdollTurn() { return Engine::AngleAxis(RAGDOLL_TILT, Vector3(1, 0, 0)); }
Vector3 BoneWorldPosition(const BoneSpec& b) { return RAGDOLL_ORIGIN + RagdollTurn() * b.position; }
// The bone's own turn applies first and the figure's tilt second: 90 degrees about z lays an arm
// along x, then the tilt carries it with the rest of the body.
Quaternion BoneWorldRotation(const BoneSpec& b) {
  return glm::normalize(RagdollTurn() * Engine::AngleAxis(b.turnZ, Vector3(0, 0, 1)));
}
// Counted from the bottom: obstacle 0 is centred at 2 + 0.45 x 0.5 = 2.225 and obstacle 13 at 2 +
// 0.45 x 13.5 = 8.075, so neighbours meet without a gap.
Vector3 ObstacleCentre(int i) { return Vector3(0, STACK_BASE + OBSTACLE_SIZE.y * (i + 0.5f), 0); }
Vector3 PieceSize() { return Vector3(OBSTACLE_SIZE.x / PIECES_X, OBSTACLE_SIZE.y, OBSTACLE_SIZE.z / PIECES_Z); }
// Relative to the obstacle's centre, filling a row along x before the next along z. Piece 5 is
// column 5 % 4 = 1 and row 5 / 4 = 1, which gives (-2 + 1.5, 0, -2 + 3) = (-0.5, 0, 1).
Vector3 PieceOffset(int p) {
  const Vector3 s = PieceSize();
  return Vector3(-OBSTACLE_SIZE.x / 2 + s.x * (p % PIECES_X + 0.5f), 0, -OBSTACLE_SIZE.z / 2 + s.z * (p / PIECES_X + 0.5f));
}

// The game's random blast for one piece: a point scattered below the obstacle, and a strength.
struct Blast {
  Vector3 point;
  float strength;
};
// Takes three numbers from `rng` in a fixed order. Both runs seed it with 7 and call this once per
// piece of a broken obstacle, so the n-th blast has the same scatter and strength in each; an
// extra draw on one side would make the crashes differ.
Blast NextBlast(std::mt19937& rng, const Vector3& obstacle) {
  // The generator's 32-bit values are divided by 2^32 to give 0 to 1: a draw of 2147483648 is 0.5,
  // which makes the strength 10 + 40 x 0.5 = 30.
  auto uniform = [&](float lo, float hi) { return lo + (hi - lo) * static_cast<float>(rng() / 4294967296.0); };
  const float r1 = uniform(-1, 1), r2 = uniform(-0.5f, 0.5f);
  const float strength = uniform(BLAST_FORCE, 5 * BLAST_FORCE);
  return Blast{obstacle - Vector3(0, BLAST_DEPTH, 0) + Vector3(0, 0, 1) * r1 + Vector3(1, 0, 0) * r2, strength};
}

// What a run reports. The counts show whether both sides went through a similar crash, without
// which their times would not compare.
struct Figures {
  double microsPerStep = 0;
  int contactBegins = 0;
  int broken = 0;
};

// --- Through the engine ---------------------------------------------------------------------------

class Ragdoll;

// A kinematic body with one box, and an inactive child node that holds the pieces. `rng` and
// `brokenCount` point at locals of RunEngine, so the component can be used only during that call.
class Obstacle final : public Engine::Component {
 public:
  Engine::RigidBody* body = nullptr;
  Engine::BoxCollider* boundingBox = nullptr;
  Engine::SceneObject* brokenObstacle = nullptr;
  std::vector<Engine::RigidBody*> pieces;
  std::mt19937* rng = nullptr;
  int* brokenCount = nullptr;
  bool intact = true;

  // Swaps the box for the pieces, once. Several bones can hit the same obstacle in one step; the
  // flag, cleared first, stops a second blast and a second count.
  void Break() {
    if (!intact) return;
    intact = false;
    ++*brokenCount;
    // The pieces fill the same space, so the box goes before they become active; otherwise they
    // would start out overlapping it.
    boundingBox->SetEnabled(false);
    body->SetKinematic(false);
    brokenObstacle->SetActive(true);
    const Vector3 centre = GetTransform().Position();
    for (Engine::RigidBody* piece : pieces) {
      const Blast blast = NextBlast(*rng, centre);
      // Taken off the obstacle's node, which is itself dynamic from here on and would carry its
      // children along as it falls.
      piece->GetTransform().SetParent(nullptr, true);
      // Before the push, since a kinematic body does not answer to forces.
      piece->SetKinematic(false);
      piece->AddExplosionForce(blast.strength, blast.point, BLAST_RADIUS, BLAST_UPWARDS);
    }
  }
};

class Ragdoll final : public Engine::Component {
 public:
  std::vector<Engine::RigidBody*> bones;
  // Every bone at rest, physical.
  void Toggle() {
    for (Engine::RigidBody* b : bones) {
      b->SetKinematic(false);
      b->SetLinearVelocity(Vector3(0, 0, 0));
      b->SetAngularVelocity(Vector3(0, 0, 0));
    }
  }
};

// Sits on every bone and counts each contact begin, whatever it is with. Only an intact obstacle
// leads further: the ground is told by its tag, and the pieces drop out because they have no
// Obstacle.
class BoneHit final : public Engine::Component {
 public:
  Ragdoll* ragdoll = nullptr;
  int* begins = nullptr;
  // An intact obstacle breaks, and the ragdoll goes on from rest.
  void OnContactBegin(const Engine::ContactInfo& contact) override {
    ++*begins;
    if (contact.otherTag == "Ground") return;
    auto* obstacle = contact.otherObject->GetComponent<Obstacle>();
    if (!obstacle || !obstacle->intact) return;
    obstacle->Break();
    ragdoll->Toggle();
  }
};

// Builds the scene from engine components, then times RunFrame alone. The building is outside the
// measured time and the contact handlers are inside it, as in RunRaw.
Figures RunEngine() {
  Engine::WorldOptions options;
  // Simulated time moves 0.02 s a frame whatever the wall clock says, so 500 frames cover the same
  // 10 s as RunRaw's 500 steps.
  options.clock = std::make_unique<Engine::SimulatedClock>(STEP);
  Engine::World world(std::move(options));
  auto& physics = Engine::Physics::PhysicsWorld::Of(world);
  // Joined bones overlap: the left upper arm reaches x = -0.565 and the lower arm begins at
  // -0.535. If they collided, the contacts would push them apart against the joints. Mask does the
  // same for RunRaw.
  physics.SetLayerCollision(BONE_LAYER, BONE_LAYER, false);
  std::mt19937 rng(7);
  Figures f;

  Engine::SceneObject& ground = world.CreateObject("Ground");
  ground.SetTag("Ground");
  ground.SetLayer(GROUND_LAYER);
  ground.GetTransform().SetPosition(Vector3(0, -0.5f, 0));
  ground.AddComponent<Engine::BoxCollider>().SetSize(Vector3(40, 1, 40));

  for (int i = 0; i < OBSTACLES; ++i) {
    Engine::SceneObject& o = world.CreateObject("Obstacle" + std::to_string(i));
    o.SetLayer(OBSTACLE_LAYER);
    o.GetTransform().SetPosition(ObstacleCentre(i));
    auto& box = o.AddComponent<Engine::BoxCollider>();
    box.SetSize(OBSTACLE_SIZE);
    auto& body = o.AddComponent<Engine::RigidBody>();
    body.SetMass(OBSTACLE_MASS);
    body.SetKinematic(true);
    auto& obstacle = o.AddComponent<Obstacle>();
    obstacle.body = &body;
    obstacle.boundingBox = &box;
    obstacle.rng = &rng;
    obstacle.brokenCount = &f.broken;
    Engine::SceneObject& broken = world.CreateObject("Broken", &o.GetTransform());
    broken.SetActive(false);
    obstacle.brokenObstacle = &broken;
    for (int p = 0; p < PIECES_X * PIECES_Z; ++p) {
      Engine::SceneObject& piece = world.CreateObject("Piece", &broken.GetTransform());
      piece.SetLayer(PIECE_LAYER);
      piece.GetTransform().SetLocalPosition(PieceOffset(p));
      piece.AddComponent<Engine::BoxCollider>().SetSize(PieceSize());
      auto& pieceBody = piece.AddComponent<Engine::RigidBody>();
      pieceBody.SetMass(PIECE_MASS);
      pieceBody.SetKinematic(true);
      obstacle.pieces.push_back(&pieceBody);
    }
  }

  Engine::SceneObject& character = world.CreateObject("Character");
  auto& ragdoll = character.AddComponent<Ragdoll>();
  std::vector<Engine::SceneObject*> boneObjects;
  for (const BoneSpec& spec : BONES) {
    Engine::SceneObject& bone = world.CreateObject(spec.name, &character.GetTransform());
    bone.SetLayer(BONE_LAYER);
    bone.GetTransform().SetPositionAndRotation(BoneWorldPosition(spec), BoneWorldRotation(spec));
    auto& capsule = bone.AddComponent<Engine::CapsuleCollider>();
    capsule.SetRadius(spec.radius);
    // This height includes both caps while `cylinder` does not: the pelvis is 0.20 + 2 x 0.15 =
    // 0.50. btCapsuleShape in RunRaw takes the cylinder's length as it is.
    capsule.SetHeight(spec.cylinder + 2 * spec.radius);
    auto& body = bone.AddComponent<Engine::RigidBody>();
    body.SetDamping(0.05f, 0.85f);
    body.SetSleepThresholds(1.6f, 2.5f);
    body.SetLinearVelocity(RAGDOLL_VELOCITY);
    auto& hit = bone.AddComponent<BoneHit>();
    hit.ragdoll = &ragdoll;
    hit.begins = &f.contactBegins;
    ragdoll.bones.push_back(&body);
    boneObjects.push_back(&bone);
  }
  for (const JointSpec& spec : JOINTS) {
    Engine::SceneObject& child = *boneObjects[static_cast<std::size_t>(spec.child)];
    auto& joint = child.AddComponent<Engine::RagdollJoint>();
    joint.SetConnectedBody(ragdoll.bones[static_cast<std::size_t>(spec.parent)]);
    const Vector3 pivot = RAGDOLL_ORIGIN + RagdollTurn() * spec.pivot;
    // The anchor is in the child's own space, so the child must already stand in its starting
    // pose; the pivot is tilted and moved into the world just as the bones were.
    joint.SetAnchor(child.GetTransform().InverseTransformPoint(pivot));
    // Local y runs along the capsule, so twist turns a bone about its length and the swings bend
    // it away. RunRaw builds the same axes by hand.
    joint.SetAxis(Vector3(0, 1, 0));
    joint.SetSwingAxis(Vector3(0, 0, 1));
    joint.SetTwistLimits(-spec.twist, spec.twist);
    joint.SetSwingLimits(spec.swing1, spec.swing2);
  }
  physics.Flush();

  Clock::duration spent{};
  for (int i = 0; i < STEPS; ++i) {
    const auto start = Clock::now();
    world.RunFrame();
    spent += Clock::now() - start;
  }
  f.microsPerStep = std::chrono::duration<double, std::micro>(spent).count() / STEPS;
  return f;
}

// --- Straight through Bullet ----------------------------------------------------------------------

btVector3 Bt(const Vector3& v) { return btVector3(v.x, v.y, v.z); }
btQuaternion Bt(const Quaternion& q) { return btQuaternion(q.x, q.y, q.z, q.w); }

// Owns everything on the Bullet side. Members are destroyed in reverse order: constraints before
// bodies, bodies before shapes, and all of them before the world, which holds only plain pointers
// to them.
struct RawWorld {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  std::vector<std::unique_ptr<btTypedConstraint>> constraints;

  // Empties the world while its objects still exist, as the members' own destruction frees them
  // before it. Constraints leave before the bodies they refer to. Pieces of an obstacle that did
  // not break were not added and have no broadphase handle, so they are skipped.
  ~RawWorld() {
    for (auto& c : constraints) world.removeConstraint(c.get());
    for (auto& o : objects)
      if (o->getBroadphaseHandle()) world.removeCollisionObject(o.get());
  }
};

enum RawKind { RAW_GROUND = 1, RAW_OBSTACLE, RAW_PIECE, RAW_BONE };

// The layers a body may collide with, as bits. Bullet asks both sides of a pair, so clearing bit 8
// for bones ends bone against bone and leaves bone against ground; -1 has all bits set.
int Mask(int layer) {
  return layer == BONE_LAYER ? static_cast<int>(~(1u << BONE_LAYER)) : -1;
}

// Builds and steps the same scene as RunEngine. Damping, sleep thresholds and the seed are written
// out in both functions, so a change to one must be made in the other or the ratio compares
// different crashes.
Figures RunRaw() {
  RawWorld raw;
  btDiscreteDynamicsWorld& world = raw.world;
  world.setGravity(btVector3(0, -9.81f, 0));
  std::mt19937 rng(7);
  Figures f;
  int nextIndex = 0;
  // Numbers the objects in order of creation, which the contact tracking uses as their identity:
  // ground 0, obstacle i at 1 + 9i with its 8 pieces after it, and the bones from 127. The second
  // index tells the kind.
  auto tag = [&](btCollisionObject& o, RawKind kind) {
    o.setUserIndex(nextIndex++);
    o.setUserIndex2(kind);
    o.setFriction(0.6f);
  };

  // Bullet's boxes take half sizes, so this is the 40 x 1 x 40 ground with its top at y = 0.
  auto* groundShape = raw.shapes.emplace_back(std::make_unique<btBoxShape>(btVector3(20, 0.5f, 20))).get();
  auto& ground = *raw.objects.emplace_back(std::make_unique<btCollisionObject>());
  ground.setCollisionShape(groundShape);
  ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
  ground.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
  tag(ground, RAW_GROUND);
  world.addCollisionObject(&ground, 1 << GROUND_LAYER, Mask(GROUND_LAYER));

  // Without a motion state the pose is set by hand, and the interpolation pose with it: left at
  // the origin, it would make a kinematic body seem to have moved in its first step. `raw.objects`
  // owns the body; the caller adds it to the world.
  auto makeBody = [&](btCollisionShape* shape, float mass, const btTransform& pose) -> btRigidBody& {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    auto body = std::make_unique<btRigidBody>(info);
    body->setWorldTransform(pose);
    body->setInterpolationWorldTransform(pose);
    btRigidBody& ref = *body;
    raw.objects.push_back(std::move(body));
    return ref;
  };
  // Zero mass makes Bullet flag the body as static, so that flag comes out as the kinematic one
  // goes in.
  auto makeKinematic = [](btRigidBody& b) {
    b.setMassProps(0, btVector3(0, 0, 0));
    b.setCollisionFlags((b.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                        btCollisionObject::CF_KINEMATIC_OBJECT);
    b.forceActivationState(DISABLE_DEACTIVATION);
  };

  struct RawObstacle {
    btRigidBody* body;
    std::vector<btRigidBody*> pieces;
    bool intact = true;
  };
  std::vector<RawObstacle> obstacles;
  auto* obstacleShape = raw.shapes.emplace_back(std::make_unique<btBoxShape>(Bt(OBSTACLE_SIZE * 0.5f))).get();
  auto* pieceShape = raw.shapes.emplace_back(std::make_unique<btBoxShape>(Bt(PieceSize() * 0.5f))).get();
  auto* emptyShape = raw.shapes.emplace_back(std::make_unique<btEmptyShape>()).get();
  for (int i = 0; i < OBSTACLES; ++i) {
    RawObstacle o;
    o.body = &makeBody(obstacleShape, 0, btTransform(btQuaternion::getIdentity(), Bt(ObstacleCentre(i))));
    makeKinematic(*o.body);
    tag(*o.body, RAW_OBSTACLE);
    world.addRigidBody(o.body, 1 << OBSTACLE_LAYER, Mask(OBSTACLE_LAYER));
    // The pieces exist from the start but stay out of the world until breakObstacle adds them, the
    // counterpart of the inactive node in RunEngine.
    for (int p = 0; p < PIECES_X * PIECES_Z; ++p) {
      btRigidBody& piece =
          makeBody(pieceShape, PIECE_MASS, btTransform(btQuaternion::getIdentity(), Bt(ObstacleCentre(i) + PieceOffset(p))));
      tag(piece, RAW_PIECE);
      o.pieces.push_back(&piece);
    }
    obstacles.push_back(std::move(o));
  }

  std::vector<btRigidBody*> bones;
  for (const BoneSpec& spec : BONES) {
    auto* shape = raw.shapes.emplace_back(std::make_unique<btCapsuleShape>(spec.radius, spec.cylinder)).get();
    btRigidBody& bone = makeBody(shape, 1, btTransform(Bt(BoneWorldRotation(spec)), Bt(BoneWorldPosition(spec))));
    bone.setDamping(0.05f, 0.85f);
    bone.setSleepingThresholds(1.6f, 2.5f);
    // Bullet sweeps a bone that moves farther than this in one step: the starting 12 m/s is 0.24 a
    // step, more than even the pelvis's radius of 0.15.
    bone.setCcdMotionThreshold(spec.radius);            // half the smallest size
    bone.setCcdSweptSphereRadius(0.8f * spec.radius);
    bone.setLinearVelocity(Bt(RAGDOLL_VELOCITY));
    tag(bone, RAW_BONE);
    world.addRigidBody(&bone, 1 << BONE_LAYER, Mask(BONE_LAYER));
    bones.push_back(&bone);
  }
  for (const JointSpec& spec : JOINTS) {
    btRigidBody& child = *bones[static_cast<std::size_t>(spec.child)];
    btRigidBody& parent = *bones[static_cast<std::size_t>(spec.parent)];
    const Quaternion r = BoneWorldRotation(BONES[spec.child]);
    // Bullet's cone-twist joint twists about its frame's x axis, so x takes the bone's length
    // (local y) and z its local z; y = z cross x completes a right-handed frame. The matrix is
    // filled by rows, which puts the axes in its columns.
    const Vector3 x = r * Vector3(0, 1, 0), z = r * Vector3(0, 0, 1), y = glm::cross(z, x);
    const btTransform frame(btMatrix3x3(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z),
                            Bt(RAGDOLL_ORIGIN + RagdollTurn() * spec.pivot));
    // One world frame expressed in each body's space, so the joint starts with no error to
    // correct.
    auto c = std::make_unique<btConeTwistConstraint>(parent, child, parent.getWorldTransform().inverse() * frame,
                                                     child.getWorldTransform().inverse() * frame);
    // The swings come first and the twist last, in radians: 70 degrees is about 1.22.
    c->setLimit(spec.swing1 * Engine::DEG2RAD, spec.swing2 * Engine::DEG2RAD, spec.twist * Engine::DEG2RAD);
    world.addConstraint(c.get(), true);
    raw.constraints.push_back(std::move(c));
  }

  // Counterpart of Obstacle::Break. The body leaves the world before it changes and returns once
  // it is dynamic, because Bullet reads its state and groups on adding and gives the world's
  // gravity only to a body that is dynamic then.
  auto breakObstacle = [&](RawObstacle& o) {
    if (!o.intact) return;
    o.intact = false;
    ++f.broken;
    // Its collider gone and no longer kinematic: a body that touches nothing, falling.
    world.removeRigidBody(o.body);
    o.body->setCollisionShape(emptyShape);
    o.body->setMassProps(OBSTACLE_MASS, btVector3(2, 2, 2));
    o.body->setCollisionFlags(o.body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    o.body->forceActivationState(ACTIVE_TAG);
    o.body->updateInertiaTensor();
    world.addRigidBody(o.body, 1 << OBSTACLE_LAYER, 0);
    const Vector3 centre(o.body->getWorldTransform().getOrigin().x(), o.body->getWorldTransform().getOrigin().y(),
                         o.body->getWorldTransform().getOrigin().z());
    for (btRigidBody* piece : o.pieces) {
      const Blast blast = NextBlast(rng, centre);
      world.addRigidBody(piece, 1 << PIECE_LAYER, Mask(PIECE_LAYER));
      const btVector3 centre = piece->getWorldTransform().getOrigin();
      // The push fades linearly to nothing at the radius. A piece 1.118 from the blast gets 1 -
      // 1.118 / 4 = 0.72 of the strength, so a strength of 10 adds 10 x 0.72 / 2.5 = 2.88 m/s.
      const float distance = (centre - Bt(blast.point)).length();
      if (distance >= BLAST_RADIUS) continue;
      // Aimed from 0.01 below the blast, which lifts the pieces slightly; the distance is still
      // measured from the blast itself.
      const btVector3 push = (centre - Bt(blast.point - Vector3(0, BLAST_UPWARDS, 0))).normalized();
      piece->setLinearVelocity(piece->getLinearVelocity() +
                               push * (blast.strength * (1 - distance / BLAST_RADIUS) / PIECE_MASS));
    }
  };

  // Contact-begin tracking: a pair begins at a point of zero distance, ends without points.
  struct Sample {
    int a, b;
    bool touching;
    const btCollisionObject* oa;
    const btCollisionObject* ob;
  };
  struct Key {
    int a, b;
    bool operator<(const Key& o) const { return a != o.a ? a < o.a : b < o.b; }
    bool operator==(const Key& o) const { return a == o.a && b == o.b; }
  };
  std::vector<Sample> samples;
  std::vector<Key> touching, next;

  Clock::duration spent{};
  for (int step = 0; step < STEPS; ++step) {
    const auto start = Clock::now();
    // With no substeps allowed, Bullet advances by exactly 0.02 s in a single step.
    world.stepSimulation(STEP, 0);
    samples.clear();
    const int manifolds = raw.dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
      const btPersistentManifold* m = raw.dispatcher.getManifoldByIndexInternal(i);
      const int points = m->getNumContacts();
      if (points == 0) continue;
      bool touch = false;
      // Bullet also keeps points between bodies that are near but still apart, at positive
      // distances; those can hold a contact open but not begin one.
      for (int k = 0; k < points && !touch; ++k) touch = m->getContactPoint(k).getDistance() <= 0;
      const btCollisionObject* o0 = m->getBody0();
      const btCollisionObject* o1 = m->getBody1();
      // Lower number first, so a pair has one key whichever way Bullet reports it. Bones are
      // created last and come second: obstacle 13 with object 130 gives (118, 130).
      if (o0->getUserIndex() > o1->getUserIndex()) std::swap(o0, o1);
      samples.push_back(Sample{o0->getUserIndex(), o1->getUserIndex(), touch, o0, o1});
    }
    // Brings the manifolds of a pair together with a touching one in front, so its first sample
    // alone tells whether the pair touches. It also fixes the order in which obstacles break, and
    // so the order of draws from `rng`.
    std::sort(samples.begin(), samples.end(), [](const Sample& x, const Sample& y) {
      if (x.a != y.a) return x.a < y.a;
      if (x.b != y.b) return x.b < y.b;
      return x.touching > y.touching;
    });
    next.clear();
    // Both lists are sorted, so one index moves along `touching` beside the samples and never goes
    // back. With (1, 130) in `touching` and samples (1, 130) and (10, 131), the first is carried
    // over and the second begins if it touches.
    std::size_t t = 0;
    for (std::size_t i = 0; i < samples.size();) {
      const Key key{samples[i].a, samples[i].b};
      const Sample first = samples[i];
      while (i < samples.size() && samples[i].a == key.a && samples[i].b == key.b) ++i;
      while (t < touching.size() && touching[t] < key) ++t;
      // A known pair stays on while it has points, even at a positive distance, so bodies wavering
      // around zero do not begin again each step.
      if (t < touching.size() && touching[t] == key) {
        next.push_back(key);
      } else if (first.touching) {
        next.push_back(key);
        // The bone's handler: an intact obstacle breaks, and the ragdoll goes on from rest.
        const btCollisionObject* bone = first.oa->getUserIndex2() == RAW_BONE ? first.oa : first.ob;
        const btCollisionObject* other = bone == first.oa ? first.ob : first.oa;
        if (bone->getUserIndex2() != RAW_BONE) continue;
        ++f.contactBegins;
        if (other->getUserIndex2() == RAW_GROUND) continue;
        if (other->getUserIndex2() != RAW_OBSTACLE) continue;
        RawObstacle* hit = nullptr;
        for (RawObstacle& o : obstacles)
          if (o.body == other) hit = &o;
        if (!hit || !hit->intact) continue;
        // The walk reads copied samples rather than Bullet's manifolds, so taking a body out of
        // the world does not disturb it; `raw.objects` keeps the body alive.
        breakObstacle(*hit);
        for (btRigidBody* b : bones) {
          b->setLinearVelocity(btVector3(0, 0, 0));
          b->setAngularVelocity(btVector3(0, 0, 0));
          // A sleeping bone would otherwise stay in the air once the obstacle under it is gone.
          b->activate(true);
        }
      }
    }
    std::swap(touching, next);
    spent += Clock::now() - start;
  }
  f.microsPerStep = std::chrono::duration<double, std::micro>(spent).count() / STEPS;
  return f;
}

// Sorts its own copy and needs at least one value: {3, 1, 2} gives 2 and {1, 2, 3, 4} gives 2.5.
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : 0.5 * (v[v.size() / 2 - 1] + v[v.size() / 2]);
}

}  // namespace

int main() {
  std::printf("crash scene: %d bones, %d joints, %d obstacles of %d pieces, %d steps of %.0f ms per run\n",
              BONE_COUNT, static_cast<int>(std::size(JOINTS)), OBSTACLES, PIECES_X * PIECES_Z, STEPS, STEP * 1000);
  RunEngine();  // warm-up
  RunRaw();
  std::vector<double> engine, raw;
  Figures e, r;
  // Alternating lets a slow spell of the machine fall on both sides. `e` and `r` end up with the
  // last round's counts, which are printed below.
  for (int round = 0; round < ROUNDS; ++round) {
    e = RunEngine();
    r = RunRaw();
    engine.push_back(e.microsPerStep);
    raw.push_back(r.microsPerStep);
    std::printf("round %d: engine %.1f us/step, raw %.1f us/step\n", round + 1, e.microsPerStep, r.microsPerStep);
  }
  std::printf("engine: %d contact begins, %d of %d obstacles broken\n", e.contactBegins, e.broken, OBSTACLES);
  std::printf("raw:    %d contact begins, %d of %d obstacles broken\n", r.contactBegins, r.broken, OBSTACLES);
  const double engineMedian = Median(engine), rawMedian = Median(raw);
  std::printf("engine per step (median of %d runs): %.1f us\n", ROUNDS, engineMedian);
  std::printf("raw Bullet per step (median of %d runs): %.1f us\n", ROUNDS, rawMedian);
  // Above 1 the engine costs more: 1.100 means a tenth more time per step than Bullet alone.
  std::printf("engine/raw per-step ratio: %.3f\n", engineMedian / rawMedian);
  return 0;
}
