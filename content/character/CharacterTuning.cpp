// One function per section of the file; every number is clamped where it is read, so a value
// out of range still builds a character that holds together.
#include "content/character/CharacterTuning.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/assets/ContentData.h"
#include "engine/core/Log.h"

namespace Content::Character {

using Game::Scripts::Enums::BodyPartNamed;
using Game::Scripts::Enums::HumanBodyPart;

namespace {

using Node = Engine::ContentNode;
using Palette = std::map<std::string, Engine::Color>;

// Reads the character's JSON document into one CharacterTuning. FromJson starts from the defaults
// in the struct and passes it through the section readers, each of which hands the current value
// to the node as the fallback, so what the document leaves out keeps its default. Two orders
// matter: the palette is read before the meshes, breakable bones and helmets that look colours up
// in it, and the length of a clip or break before the keys limited by it. Entries that cannot be
// used, such as a bone without a name or a helmet without a level, are dropped and reading goes
// on.
constexpr const char* FILE_NAME = "character.json";

// A name other than "capsule" or "sphere" gives a box, so a misspelt shape still shows up as
// something.
Engine::MeshShape ShapeFromName(const std::string& name) {
  if (name == "capsule") return Engine::MeshShape::Capsule;
  if (name == "sphere") return Engine::MeshShape::Sphere;
  return Engine::MeshShape::Box;
}

// Keys a mesh may leave out are read only when present, so they warn only when mistyped.
std::string OptionalText(const Node& r, const char* key) { return r.Has(key) ? r.Text(key, "") : ""; }
Engine::Vector3 OptionalVec3(const Node& r, const char* key, Engine::Vector3 fallback) {
  return r.Has(key) ? r.Vec3(key, fallback) : fallback;
}

// Serves both the body's meshes and the parts of helmets, which is why the bone is optional.
// Whether the bone exists is not checked here; AddBoneMeshes skips a mesh whose bone is not in the
// rig.
MeshTuning ReadMesh(const Node& r, const Palette& palette) {
  MeshTuning m;
  m.bone = OptionalText(r, "bone");
  m.name = OptionalText(r, "name");
  m.shape = ShapeFromName(r.Text("shape", "box"));
  m.size = r.Vec3("size", m.size);
  m.position = OptionalVec3(r, "position", m.position);
  m.rotation = OptionalVec3(r, "rotation", m.rotation);
  // A colour is a palette name or "#rrggbb".
  const std::string colour = r.Text("colour", "#ffffff");
  // The palette comes first, so a name defined there wins. Only a text it does not hold is parsed
  // as a hex colour, with a default Color as the fallback.
  auto it = palette.find(colour);
  m.colour = it != palette.end() ? it->second : Engine::Color::FromHex(colour.c_str(), Engine::Color());
  m.shininess = r.Has("shininess") ? r.Number("shininess", m.shininess, 0, 1) : m.shininess;
  return m;
}

// The texts of a list of strings; anything else in the list is skipped.
void ReadNames(const Node& r, const char* key, std::vector<std::string>& out) {
  // A value that is present but not a list takes the same branch as an absent one. Names are
  // appended, so whatever is already in the list stays.
  if (const nlohmann::json* list = r.Raw(key); list && list->is_array()) {
    for (const auto& name : *list)
      if (name.is_string()) out.push_back(name.get<std::string>());
  } else {
    r.Warn(key, "is missing");
  }
}

void ReadRoot(const Node& root, CharacterTuning& t) {
  const Node body = root.Child("root");
  // The lower limit keeps the mass above zero: an authored 0 becomes 0.1.
  t.rootMass = body.Number("mass", t.rootMass, 0.1f, 1e4f);
  t.rootLinearDamping = body.Number("linearDamping", t.rootLinearDamping, 0, 1);
  t.rootAngularDamping = body.Number("angularDamping", t.rootAngularDamping, 0, 1);
  t.rotationPoint = body.Vec3("rotationPoint", t.rotationPoint);
  t.facingYaw = body.Number("facingYaw", t.facingYaw, -360, 360);
}

void ReadLaunchAndSpin(const Node& root, CharacterTuning& t) {
  const Node launch = root.Child("launch");
  // The limits keep speeds, distances and rates from going negative; a startingVelocity of 250 is
  // cut to 200.
  t.startingVelocity = launch.Number("startingVelocity", t.startingVelocity, 0, 200);
  t.nearCrashDistance = launch.Number("nearCrashDistance", t.nearCrashDistance, 0, 1000);

  const Node spin = root.Child("spin");
  t.spinAcceleration = spin.Number("acceleration", t.spinAcceleration, 0, 100);
  t.spinUpRate = spin.Number("upRate", t.spinUpRate, 0, 1000);
  t.spinDownRate = spin.Number("downRate", t.spinDownRate, 0, 1000);
}

BoneTuning ReadBone(const Node& r) {
  BoneTuning b;
  b.name = r.Text("name", "");
  b.parent = r.Text("parent", "");
  b.position = r.Vec3("position", b.position);
  // A part that comes out as Invalid does not reject the bone. It is still built, but AddRagdoll
  // leaves it out of the groups.
  b.part = BodyPartNamed(r.Text("part", ""));
  b.mass = r.Number("mass", b.mass, 0.01f, 1000);
  const Node capsule = r.Child("capsule");
  b.radius = capsule.Number("radius", b.radius, 0.005f, 5);
  b.height = capsule.Number("height", b.height, 0.01f, 10);
  const std::string dir = capsule.Text("direction", "y");
  // Anything but "x" or "z" means y, the same as leaving the direction out.
  b.direction = dir == "x" ? Engine::CapsuleDirection::X : dir == "z" ? Engine::CapsuleDirection::Z : Engine::CapsuleDirection::Y;
  b.centre = OptionalVec3(capsule, "centre", b.centre);
  // The presence of the key is what asks for a joint. An empty joint object still makes one, with
  // the default limits of -20 to 20 degrees of twist.
  if (r.Has("joint")) {
    const Node joint = r.Child("joint");
    b.hasJoint = true;
    b.joint.axis = joint.Vec3("axis", b.joint.axis);
    b.joint.swingAxis = joint.Vec3("swingAxis", b.joint.swingAxis);
    joint.Range("twist", b.joint.lowTwist, b.joint.highTwist);
    joint.Range("swing", b.joint.swing1, b.joint.swing2);
  }
  return b;
}

void ReadBones(const Node& root, CharacterTuning& t) {
  const Node bones = root.Child("bones");
  t.boneLinearDamping = bones.Number("linearDamping", t.boneLinearDamping, 0, 1);
  t.boneAngularDamping = bones.Number("angularDamping", t.boneAngularDamping, 0, 1);
  t.boneSleepLinear = bones.Number("sleepLinear", t.boneSleepLinear, 0, 100);
  t.boneSleepAngular = bones.Number("sleepAngular", t.boneSleepAngular, 0, 100);
  t.boneFriction = bones.Number("friction", t.boneFriction, 0, 10);
  t.boneBounciness = bones.Number("bounciness", t.boneBounciness, 0, 1);
  for (const Node& r : bones.Items("list")) {
    BoneTuning b = ReadBone(r);
    if (b.name.empty()) continue;
    // Bones already accepted are the only valid parents, so AddBones can look a parent up without
    // checking. A dropped bone takes its descendants with it: if "Spine" is refused, a "Chest"
    // that names it finds no parent and is refused too. It also means the first bone kept has no
    // parent, which BuildRig relies on when it takes that one as the hips.
    if (!b.parent.empty() && !t.Bone(b.parent)) {
      r.Warn("parent", "names no bone listed before it");
      continue;
    }
    t.bones.push_back(std::move(b));
  }
}

// The look's named colours, which meshes and the breakable bones refer to.
Palette ReadPalette(const Node& look) {
  Palette palette;
  // Without a colours object the palette is empty, and colours can then only be given as hex.
  // Entries that are not strings are ignored.
  if (const nlohmann::json* colours = look.Raw("colours"); colours && colours->is_object())
    for (auto it = colours->begin(); it != colours->end(); ++it)
      if (it.value().is_string()) palette[it.key()] = Engine::Color::FromHex(it.value().get<std::string>().c_str(), Engine::Color());
  return palette;
}

void ReadLook(const Node& look, const Palette& palette, CharacterTuning& t) {
  for (const Node& r : look.Items("meshes")) t.meshes.push_back(ReadMesh(r, palette));
  t.silhouette = look.Number("silhouette", t.silhouette, 0, 1);
  if (const nlohmann::json* parts = look.Raw("parts"); parts && parts->is_object()) {
    for (auto it = parts->begin(); it != parts->end(); ++it) {
      const HumanBodyPart part = BodyPartNamed(it.key());
      // An unknown part or a value that is not a list is passed over without a warning. A known
      // part with an empty list still gets its entry, and so an empty one in the toggles.
      if (part == HumanBodyPart::Invalid || !it.value().is_array()) continue;
      auto& list = t.partBones[part];
      for (const auto& bone : it.value())
        if (bone.is_string()) list.push_back(bone.get<std::string>());
    }
  } else {
    look.Warn("parts", "is missing");
  }
  const Node socket = look.Child("helmetSocket");
  t.helmetSocketBone = socket.Text("bone", t.helmetSocketBone);
  t.helmetSocketPosition = socket.Vec3("position", t.helmetSocketPosition);
  t.helmetPopSeconds = look.Number("helmetPopSeconds", t.helmetPopSeconds);
}

void ReadBreakableBones(const Node& root, const Palette& palette, CharacterTuning& t) {
  const Node breaks = root.Child("breakableBones");
  ReadNames(breaks, "bones", t.breakable.bones);
  t.breakable.customTimeScale = breaks.Number("customTimeScale", t.breakable.customTimeScale, 0.01f, 100);
  // Has to be read before the keys, whose times are limited to it: with a length of 1.2, a key at
  // 2 moves to 1.2.
  t.breakable.length = breaks.Number("length", t.breakable.length, 0.05f, 30);
  for (const Node& k : breaks.Items("keys")) {
    BreakKey key;
    key.time = k.Number("time", 0, 0, t.breakable.length);
    key.bend = k.Number("bend", 0, -90, 90);
    key.gap = k.Number("gap", 0, 0, 1);
    t.breakable.keys.push_back(key);
  }
  // At most 1, so the x-ray bone is not wider than the capsule it stands for.
  t.breakable.radiusShare = breaks.Number("radiusShare", t.breakable.radiusShare, 0.05f, 1);
  t.breakable.crackRadius = breaks.Number("crackRadius", t.breakable.crackRadius, 0, 1);
  // These two palette names replace the default colours; without them the defaults in BreakTuning
  // remain.
  if (auto it = palette.find("xray"); it != palette.end()) t.breakable.boneColour = it->second;
  if (auto it = palette.find("crack"); it != palette.end()) t.breakable.crackColour = it->second;
}

ClipTuning ReadClip(const Node& c) {
  ClipTuning clip;
  clip.length = c.Number("length", clip.length, 0.01f, 60);
  clip.loop = c.Flag("loop", clip.loop);
  // An absent event leaves eventTime at -1, the mark for a clip without one. One that is given is
  // limited to 0 up to the length, so it cannot be mistaken for that mark.
  if (c.Has("eventTime")) clip.eventTime = c.Number("eventTime", 0, 0, clip.length);
  for (const Node& k : c.Items("keys")) {
    PoseKey key;
    key.time = k.Number("time", 0, 0, clip.length);
    // The flag tells a key that puts the hips at the origin from one that does not move them at
    // all.
    if (k.Has("hips")) {
      key.hasHips = true;
      key.hips = k.Vec3("hips", key.hips);
    }
    // The raw object is needed to list the bone names, the node to read each vector with its
    // fallback of zero rotation. The names are not compared with the rig's bones here.
    if (const nlohmann::json* pose = k.Raw("pose"); pose && pose->is_object()) {
      const Node p = k.Child("pose");
      for (auto b = pose->begin(); b != pose->end(); ++b) key.rotations[b.key()] = p.Vec3(b.key(), {});
    }
    clip.keys.push_back(std::move(key));
  }
  return clip;
}

void ReadAnimation(const Node& root, CharacterTuning& t) {
  const Node animation = root.Child("animation");
  t.jumpSpeed = animation.Number("jumpSpeed", t.jumpSpeed, 0.01f, 10);
  const Node tr = animation.Child("transitions");
  // A reference, so the reads below write straight into the tuning.
  TransitionTuning& x = t.transitions;
  x.idleToPrepare = tr.Number("idleToPrepare", x.idleToPrepare, 0, 5);
  x.prepareToFlip = tr.Number("prepareToFlip", x.prepareToFlip, 0, 5);
  x.flipToRotating = tr.Number("flipToRotating", x.flipToRotating, 0, 5);
  x.flipToRotatingExit = tr.Number("flipToRotatingExit", x.flipToRotatingExit, 0, 10);
  x.flipToLayoutExit = tr.Number("flipToLayoutExit", x.flipToLayoutExit, 0, 10);
  x.flipToLayout = tr.Number("flipToLayout", x.flipToLayout, 0, 5);
  x.rotatingToLayout = tr.Number("rotatingToLayout", x.rotatingToLayout, 0, 5);
  x.layoutToRotating = tr.Number("layoutToRotating", x.layoutToRotating, 0, 5);
  if (const nlohmann::json* clips = animation.Raw("clips"); clips && clips->is_object()) {
    const Node clipNodes = animation.Child("clips");
    // Clips are stored under their key in the document, so that key is the name by which other
    // code has to ask for them.
    for (auto it = clips->begin(); it != clips->end(); ++it) t.clips[it.key()] = ReadClip(clipNodes.Child(it.key()));
  } else {
    animation.Warn("clips", "is missing");
  }
}

void ReadHelmets(const Node& root, const Palette& palette, CharacterTuning& t) {
  for (const Node& r : root.Items("helmets")) {
    HelmetTuning h;
    // Levels are read as a float and cut to a whole number, so 2.7 becomes 2. It comes before the
    // name, whose fallback contains it, such as "Helmet3".
    h.level = static_cast<int>(r.Number("level", 0, 0, 1000));
    h.name = r.Text("name", "Helmet" + std::to_string(h.level));
    for (const Node& p : r.Items("parts")) h.parts.push_back(ReadMesh(p, palette));
    // Level 0 is what a missing level reads as, so it marks an entry that cannot be addressed and
    // is dropped.
    if (h.level > 0) t.helmets.push_back(std::move(h));
  }
}

}  // namespace

// Searches in list order and returns the first match, or null. The pointer goes into the bones
// vector, so adding a bone can invalidate it; ReadBones only tests it for null before it appends.
const BoneTuning* CharacterTuning::Bone(const std::string& name) const {
  for (const BoneTuning& b : bones)
    if (b.name == name) return &b;
  return nullptr;
}

const CharacterTuning& CharacterTuning::Get() {
  // Built on the first call and kept at one address for the rest of the run, which AddAnimator
  // uses to recognise the shared tuning.
  static const CharacterTuning tuning = FromJson(Engine::ContentData::File(FILE_NAME).Root(), FILE_NAME);
  return tuning;
}

CharacterTuning CharacterTuning::FromJson(const nlohmann::json& json, const std::string& source) {
  CharacterTuning t;
  // The node refers to the caller's JSON by pointer, so the document must outlive this call; the
  // names, numbers and colours are copied into the result.
  const Node root(&json, "", source, &json);
  ReadRoot(root, t);
  ReadLaunchAndSpin(root, t);
  ReadBones(root, t);
  const Node look = root.Child("look");
  const Palette palette = ReadPalette(look);
  ReadLook(look, palette, t);
  ReadBreakableBones(root, palette, t);
  ReadAnimation(root, t);
  ReadHelmets(root, palette, t);
  // Logged but not fatal: the tuning is still returned, and BuildRig makes just the visual and the
  // armature from it.
  if (t.bones.empty()) Engine::Log::Error("Content: " + source + " lists no rig bones; the character has no body");
  return t;
}

}  // namespace Content::Character
