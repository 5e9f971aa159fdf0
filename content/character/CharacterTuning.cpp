#include "content/character/CharacterTuning.h"

#include <algorithm>
#include <set>

#include "engine/assets/ContentData.h"
#include "engine/core/Log.h"

namespace Content::Character {

using Game::Scripts::Enums::HumanBodyPart;

namespace {

constexpr const char* FILE_NAME = "character.json";

// Reads one JSON object with fallbacks; each bad or missing value is logged once per path.
class Reader {
 public:
  Reader(const nlohmann::json* node, std::string path, std::string source)
      : _node(node && node->is_object() ? node : nullptr), _path(std::move(path)), _source(std::move(source)) {}

  bool Has(const char* key) const { return _node && _node->contains(key); }
  const nlohmann::json* Raw(const char* key) const {
    if (!_node) return nullptr;
    auto it = _node->find(key);
    return it == _node->end() ? nullptr : &*it;
  }
  Reader Child(const char* key) const { return Reader(Raw(key), Join(key), _source); }

  float Number(const char* key, float fallback, float min = -1e9f, float max = 1e9f) const {
    const nlohmann::json* n = Raw(key);
    if (!n || !n->is_number()) {
      Warn(key, n ? "is not a number" : "is missing");
      return fallback;
    }
    return std::clamp(n->get<float>(), min, max);
  }
  bool Flag(const char* key, bool fallback) const {
    const nlohmann::json* n = Raw(key);
    if (!n || !n->is_boolean()) {
      Warn(key, n ? "is not true or false" : "is missing");
      return fallback;
    }
    return n->get<bool>();
  }
  std::string Text(const char* key, const std::string& fallback, bool optional = false) const {
    const nlohmann::json* n = Raw(key);
    if (!n || !n->is_string()) {
      if (n || !optional) Warn(key, n ? "is not text" : "is missing");
      return fallback;
    }
    return n->get<std::string>();
  }
  Engine::Vector3 Vec3(const char* key, Engine::Vector3 fallback, bool optional = false) const {
    const nlohmann::json* n = Raw(key);
    if (n && n->is_array() && n->size() == 3 && (*n)[0].is_number() && (*n)[1].is_number() && (*n)[2].is_number())
      return Engine::Vector3((*n)[0].get<float>(), (*n)[1].get<float>(), (*n)[2].get<float>());
    if (n || !optional) Warn(key, n ? "is not three numbers" : "is missing");
    return fallback;
  }
  // Two numbers [low, high].
  void Range(const char* key, float& low, float& high) const {
    const nlohmann::json* n = Raw(key);
    if (n && n->is_array() && n->size() == 2 && (*n)[0].is_number() && (*n)[1].is_number()) {
      low = (*n)[0].get<float>();
      high = (*n)[1].get<float>();
      return;
    }
    Warn(key, n ? "is not two numbers" : "is missing");
  }
  Engine::Color Colour(const char* key, Engine::Color fallback) const {
    const nlohmann::json* n = Raw(key);
    if (n && n->is_string()) return Engine::Color::FromHex(n->get<std::string>().c_str(), fallback);
    Warn(key, n ? "is not a colour" : "is missing");
    return fallback;
  }
  void Warn(const std::string& key, const char* what) const {
    static std::set<std::string> warned;
    const std::string full = _source + ":" + Join(key);
    if (!warned.insert(full).second) return;
    Engine::Log::Warning("Content: " + _source + " '" + Join(key) + "' " + what + "; using the default");
  }
  std::string Join(const std::string& key) const { return _path.empty() ? key : _path + "." + key; }
  const std::string& Source() const { return _source; }

 private:
  const nlohmann::json* _node;
  std::string _path;
  std::string _source;
};

Engine::MeshShape ShapeFromName(const std::string& name) {
  if (name == "capsule") return Engine::MeshShape::Capsule;
  if (name == "sphere") return Engine::MeshShape::Sphere;
  return Engine::MeshShape::Box;
}

MeshTuning ReadMesh(const Reader& r, const std::map<std::string, Engine::Color>& palette) {
  MeshTuning m;
  m.bone = r.Text("bone", "", true);
  m.name = r.Text("name", "", true);
  m.shape = ShapeFromName(r.Text("shape", "box"));
  m.size = r.Vec3("size", m.size);
  m.position = r.Vec3("position", m.position, true);
  m.rotation = r.Vec3("rotation", m.rotation, true);
  // A colour is a palette name or "#rrggbb".
  const std::string colour = r.Text("colour", "#ffffff");
  auto it = palette.find(colour);
  m.colour = it != palette.end() ? it->second : Engine::Color::FromHex(colour.c_str(), Engine::Color());
  m.shininess = r.Has("shininess") ? r.Number("shininess", m.shininess, 0, 1) : m.shininess;
  return m;
}

template <class F>
void ForEachObject(const Reader& r, const char* key, F f) {
  const nlohmann::json* list = r.Raw(key);
  if (!list || !list->is_array()) {
    r.Warn(key, list ? "is not a list" : "is missing");
    return;
  }
  for (std::size_t i = 0; i < list->size(); ++i)
    f(Reader(&(*list)[i], r.Join(std::string(key) + "[" + std::to_string(i) + "]"), r.Source()));
}

}  // namespace

HumanBodyPart PartFromName(const std::string& name) {
  static const std::map<std::string, HumanBodyPart> parts = {
      {"Torso", HumanBodyPart::Torso},           {"LeftArm", HumanBodyPart::LeftArm},
      {"LeftLeg", HumanBodyPart::LeftLeg},       {"RightArm", HumanBodyPart::RightArm},
      {"RightLeg", HumanBodyPart::RightLeg},     {"Neck", HumanBodyPart::Neck},
      {"LeftForeArm", HumanBodyPart::LeftForeArm}, {"RightForeArm", HumanBodyPart::RightForeArm},
      {"LeftForeLeg", HumanBodyPart::LeftForeLeg}, {"RightForeLeg", HumanBodyPart::RightForeLeg}};
  auto it = parts.find(name);
  return it == parts.end() ? HumanBodyPart::Invalid : it->second;
}

const BoneTuning* CharacterTuning::Bone(const std::string& name) const {
  for (const BoneTuning& b : bones)
    if (b.name == name) return &b;
  return nullptr;
}

const CharacterTuning& CharacterTuning::Get() {
  static const CharacterTuning tuning = FromJson(Engine::ContentData::File(FILE_NAME).Root(), FILE_NAME);
  return tuning;
}

CharacterTuning CharacterTuning::FromJson(const nlohmann::json& json, const std::string& source) {
  CharacterTuning t;
  const Reader root(&json, "", source);

  const Reader body = root.Child("root");
  t.rootMass = body.Number("mass", t.rootMass, 0.1f, 1e4f);
  t.rootLinearDamping = body.Number("linearDamping", t.rootLinearDamping, 0, 1);
  t.rootAngularDamping = body.Number("angularDamping", t.rootAngularDamping, 0, 1);
  t.rotationPoint = body.Vec3("rotationPoint", t.rotationPoint);
  t.facingYaw = body.Number("facingYaw", t.facingYaw, -360, 360);

  const Reader launch = root.Child("launch");
  t.startingVelocity = launch.Number("startingVelocity", t.startingVelocity, 0, 200);
  t.nearCrashDistance = launch.Number("nearCrashDistance", t.nearCrashDistance, 0, 1000);

  const Reader spin = root.Child("spin");
  t.spinAcceleration = spin.Number("acceleration", t.spinAcceleration, 0, 100);
  t.spinUpRate = spin.Number("upRate", t.spinUpRate, 0, 1000);
  t.spinDownRate = spin.Number("downRate", t.spinDownRate, 0, 1000);

  const Reader bones = root.Child("bones");
  t.boneLinearDamping = bones.Number("linearDamping", t.boneLinearDamping, 0, 1);
  t.boneAngularDamping = bones.Number("angularDamping", t.boneAngularDamping, 0, 1);
  t.boneSleepLinear = bones.Number("sleepLinear", t.boneSleepLinear, 0, 100);
  t.boneSleepAngular = bones.Number("sleepAngular", t.boneSleepAngular, 0, 100);
  t.boneFriction = bones.Number("friction", t.boneFriction, 0, 10);
  t.boneBounciness = bones.Number("bounciness", t.boneBounciness, 0, 1);
  ForEachObject(bones, "list", [&](const Reader& r) {
    BoneTuning b;
    b.name = r.Text("name", "");
    b.parent = r.Text("parent", "");
    b.position = r.Vec3("position", b.position);
    b.part = PartFromName(r.Text("part", ""));
    b.mass = r.Number("mass", b.mass, 0.01f, 1000);
    const Reader capsule = r.Child("capsule");
    b.radius = capsule.Number("radius", b.radius, 0.005f, 5);
    b.height = capsule.Number("height", b.height, 0.01f, 10);
    const std::string dir = capsule.Text("direction", "y");
    b.direction = dir == "x" ? Engine::CapsuleDirection::X : dir == "z" ? Engine::CapsuleDirection::Z : Engine::CapsuleDirection::Y;
    b.centre = capsule.Vec3("centre", b.centre, true);
    if (r.Has("joint")) {
      const Reader joint = r.Child("joint");
      b.hasJoint = true;
      b.joint.axis = joint.Vec3("axis", b.joint.axis);
      b.joint.swingAxis = joint.Vec3("swingAxis", b.joint.swingAxis);
      joint.Range("twist", b.joint.lowTwist, b.joint.highTwist);
      joint.Range("swing", b.joint.swing1, b.joint.swing2);
    }
    if (b.name.empty()) return;
    if (!b.parent.empty() && !t.Bone(b.parent)) {
      r.Warn("parent", "names no bone listed before it");
      return;
    }
    t.bones.push_back(std::move(b));
  });

  const Reader look = root.Child("look");
  std::map<std::string, Engine::Color> palette;
  if (const nlohmann::json* colours = look.Raw("colours"); colours && colours->is_object())
    for (auto it = colours->begin(); it != colours->end(); ++it)
      if (it.value().is_string()) palette[it.key()] = Engine::Color::FromHex(it.value().get<std::string>().c_str(), Engine::Color());
  ForEachObject(look, "meshes", [&](const Reader& r) { t.meshes.push_back(ReadMesh(r, palette)); });
  if (const nlohmann::json* parts = look.Raw("parts"); parts && parts->is_object()) {
    for (auto it = parts->begin(); it != parts->end(); ++it) {
      const HumanBodyPart part = PartFromName(it.key());
      if (part == HumanBodyPart::Invalid || !it.value().is_array()) continue;
      auto& list = t.partBones[part];
      for (const auto& bone : it.value())
        if (bone.is_string()) list.push_back(bone.get<std::string>());
    }
  } else {
    look.Warn("parts", "is missing");
  }
  const Reader socket = look.Child("helmetSocket");
  t.helmetSocketBone = socket.Text("bone", t.helmetSocketBone);
  t.helmetSocketPosition = socket.Vec3("position", t.helmetSocketPosition);

  const Reader breaks = root.Child("breakableBones");
  if (const nlohmann::json* list = breaks.Raw("bones"); list && list->is_array()) {
    for (const auto& bone : *list)
      if (bone.is_string()) t.breakable.bones.push_back(bone.get<std::string>());
  } else {
    breaks.Warn("bones", "is missing");
  }
  t.breakable.customTimeScale = breaks.Number("customTimeScale", t.breakable.customTimeScale, 0.01f, 100);
  t.breakable.length = breaks.Number("length", t.breakable.length, 0.05f, 30);
  ForEachObject(breaks, "keys", [&](const Reader& k) {
    BreakKey key;
    key.time = k.Number("time", 0, 0, t.breakable.length);
    key.bend = k.Number("bend", 0, -90, 90);
    key.gap = k.Number("gap", 0, 0, 1);
    t.breakable.keys.push_back(key);
  });
  t.breakable.radiusShare = breaks.Number("radiusShare", t.breakable.radiusShare, 0.05f, 1);
  t.breakable.crackRadius = breaks.Number("crackRadius", t.breakable.crackRadius, 0, 1);
  if (auto it = palette.find("xray"); it != palette.end()) t.breakable.boneColour = it->second;
  if (auto it = palette.find("crack"); it != palette.end()) t.breakable.crackColour = it->second;

  const Reader animation = root.Child("animation");
  t.jumpSpeed = animation.Number("jumpSpeed", t.jumpSpeed, 0.01f, 10);
  const Reader tr = animation.Child("transitions");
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
    for (auto it = clips->begin(); it != clips->end(); ++it) {
      const Reader c(&it.value(), "animation.clips." + it.key(), source);
      ClipTuning clip;
      clip.length = c.Number("length", clip.length, 0.01f, 60);
      clip.loop = c.Flag("loop", clip.loop);
      if (c.Has("eventTime")) clip.eventTime = c.Number("eventTime", 0, 0, clip.length);
      ForEachObject(c, "keys", [&](const Reader& k) {
        PoseKey key;
        key.time = k.Number("time", 0, 0, clip.length);
        if (k.Has("hips")) {
          key.hasHips = true;
          key.hips = k.Vec3("hips", key.hips);
        }
        if (const nlohmann::json* pose = k.Raw("pose"); pose && pose->is_object()) {
          const Reader p(pose, k.Join("pose"), source);
          for (auto b = pose->begin(); b != pose->end(); ++b) key.rotations[b.key()] = p.Vec3(b.key().c_str(), {});
        }
        clip.keys.push_back(std::move(key));
      });
      t.clips[it.key()] = std::move(clip);
    }
  } else {
    animation.Warn("clips", "is missing");
  }

  ForEachObject(root, "helmets", [&](const Reader& r) {
    HelmetTuning h;
    h.level = static_cast<int>(r.Number("level", 0, 0, 1000));
    h.name = r.Text("name", "Helmet" + std::to_string(h.level));
    ForEachObject(r, "parts", [&](const Reader& p) { h.parts.push_back(ReadMesh(p, palette)); });
    if (h.level > 0) t.helmets.push_back(std::move(h));
  });

  if (t.bones.empty()) Engine::Log::Error("Content: " + source + " lists no rig bones; the character has no body");
  return t;
}

}  // namespace Content::Character
