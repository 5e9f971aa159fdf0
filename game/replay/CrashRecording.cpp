/*
 * Turns a recorded crash into CBOR bytes and back, and moves those bytes to and from disk. Each
 * frame's camera, light, sky, shapes and particles go out as flat float arrays, which are checked
 * and read back value by value. Those arrays carry no field names, so the order of calls in
 * EncodeFrame and DecodeFrame is itself the format, and the two must change together. Damage found
 * while decoding is thrown from wherever it is met, and DecodeRecording turns it into nullopt and
 * a message.
 */
#include "game/replay/CrashRecording.h"

#include <cassert>
#include <cmath>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/BoundedJson.h"
#include "game/replay/CborWriter.h"

namespace Game::Replay {

namespace {

using nlohmann::json;

constexpr const char* FORMAT = "ketterfall-crash";
// Compared for equality on reading, so raising it turns away files with any other number. A change
// to the order or count of the floats below needs that, or old arrays would be misread.
constexpr int VERSION = 1;
// Floats per record of each flat array; a mismatch means a damaged or foreign file.
constexpr std::size_t CAMERA_FLOATS = 14;
constexpr std::size_t LIGHT_FLOATS = 11;
constexpr std::size_t SKY_FLOATS = 29;
// Shape 1, size 3, axis 1, center 3, position 3, rotation 4, scale 3, base color 4, shininess 1,
// emissive 4, gradient flag 1, top color 4, near fade 1 and two shadow flags make 35.
constexpr std::size_t SHAPE_FLOATS = 35;
constexpr std::size_t PARTICLE_FLOATS = 14;

// Every value of a frame goes into one flat float array per kind: a crash has tens of thousands
// of them, and keys per value would make the file several times larger. The arrays are written
// straight into the file's bytes, their lengths known before the first value.
class Writer {
 public:
  // The array's head goes out here with its length, so exactly `floats` values must follow before
  // anything else is written to `_out`; a miscount would shift the meaning of the bytes after it.
  Writer(CborWriter& out, std::size_t floats) : _out(out) {
    _out.Array(floats);
#ifndef NDEBUG
    _left = floats;
#endif
  }
  ~Writer() { assert(_left == 0 && "a record's length was not what its array said"); }
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  void F(float v) {
    // The countdown sits inside the assert and vanishes with it under NDEBUG, as `_left` does;
    // such builds write without counting.
    assert(_left-- > 0 && "more values than the array said");
    _out.Float(v);
  }
  void V(const Engine::Vector3& v) { F(v.x), F(v.y), F(v.z); }
  void Q(const Engine::Quaternion& q) { F(q.w), F(q.x), F(q.y), F(q.z); }
  void C(const Engine::Color& c) { F(c.r), F(c.g), F(c.b), F(c.a); }
  void B(bool b) { F(b ? 1.0f : 0.0f); }

 private:
  CborWriter& _out;
#ifndef NDEBUG
  std::size_t _left = 0;
#endif
};

// Hands out one array's floats in order. The constructor copies and checks them all first, so a
// NaN or infinity anywhere in an array rejects the whole recording.
class Reader {
 public:
  Reader(const json& node, std::size_t stride, const char* what) {
    if (!node.is_array()) throw std::runtime_error(std::string(what) + " is not an array");
    _in.reserve(node.size());
    for (const json& v : node) {
      if (!v.is_number()) throw std::runtime_error(std::string(what) + " holds a value that is not a number");
      const float f = v.get<float>();
      if (!std::isfinite(f)) throw std::runtime_error(std::string(what) + " holds a value that is not finite");
      _in.push_back(f);
    }
    // Catches a cut record but lets through none or several: 0 and 28 values both suit a stride of
    // 14. Where one record is expected, F() throws on the empty array and the caller tests More()
    // for a surplus.
    if (stride && _in.size() % stride != 0) throw std::runtime_error(std::string(what) + " has a broken record");
  }
  bool More() const { return _at < _in.size(); }
  float F() {
    if (_at >= _in.size()) throw std::runtime_error("a record ends early");
    return _in[_at++];
  }
  // Named locals fix the reading order: the initialisers of one declaration run left to right,
  // while function arguments may be evaluated in any order.
  Engine::Vector3 V() { const float x = F(), y = F(), z = F(); return {x, y, z}; }
  Engine::Quaternion Q() { const float w = F(), x = F(), y = F(), z = F(); return glm::normalize(Engine::Quaternion(w, x, y, z)); }
  Engine::Color C() { const float r = F(), g = F(), b = F(), a = F(); return {r, g, b, a}; }
  bool B() { return F() != 0.0f; }
  // Guards the casts to enums: both ends of the range are allowed, and a fraction such as 1.5
  // fails the floor test.
  int I(int lo, int hi, const char* what) {
    const float f = F();
    if (f < static_cast<float>(lo) || f > static_cast<float>(hi) || f != std::floor(f))
      throw std::runtime_error(std::string("a ") + what + " is out of range");
    return static_cast<int>(f);
  }

 private:
  std::vector<float> _in;
  std::size_t _at = 0;
};

// A frame as a map whose keys are in sorted order, as the JSON library writes a map.
void EncodeFrame(const CrashFrame& frame, CborWriter& out) {
  // The count precedes the entries, so it must match the keys written below: camera, particles and
  // shapes, plus one each for a light and a sky, 5 with both.
  out.Map(3 + (frame.light ? 1 : 0) + (frame.sky ? 1 : 0));
  out.Text("camera");
  {
    Writer camera(out, CAMERA_FLOATS);
    camera.V(frame.camera.position), camera.Q(frame.camera.rotation), camera.F(frame.camera.fieldOfView);
    camera.F(frame.camera.nearClip), camera.F(frame.camera.farClip), camera.C(frame.camera.clearColor);
  }
  if (frame.light) {
    out.Text("light");
    Writer w(out, LIGHT_FLOATS);
    const CrashLight& l = *frame.light;
    w.V(l.direction), w.C(l.color), w.F(l.intensity), w.B(l.shadows), w.F(l.shadowStrength), w.F(l.shadowDistance);
  }
  out.Text("particles");
  out.Array(frame.particles.size());
  for (const CrashParticleGroup& g : frame.particles) {
    out.Map(4);
    out.Text("additive"), out.Bool(g.additive);
    out.Text("data");
    {
      // One array serves the whole group, so 10 particles give 140 floats and an empty group an
      // empty array.
      Writer w(out, PARTICLE_FLOATS * g.particles.size());
      for (const CrashParticle& p : g.particles) {
        w.V(p.position), w.F(p.size), w.C(p.color), w.C(p.startColor), w.F(p.rotation), w.F(p.lifetime);
      }
    }
    out.Text("look"), out.Bool(g.hasLook);
    out.Entry("style", g.style);
  }
  out.Text("shapes");
  {
    Writer shapes(out, SHAPE_FLOATS * frame.shapes.size());
    for (const CrashShape& s : frame.shapes) {
      shapes.F(static_cast<float>(s.shape.shape)), shapes.V(s.shape.size), shapes.F(static_cast<float>(s.shape.axis));
      shapes.V(s.shape.center), shapes.V(s.position), shapes.Q(s.rotation), shapes.V(s.scale);
      shapes.C(s.material.baseColor), shapes.F(s.material.shininess), shapes.C(s.material.emissive);
      shapes.B(s.material.gradient), shapes.C(s.material.gradientTop);
      shapes.F(s.nearFade), shapes.B(s.castShadows), shapes.B(s.receiveShadows);
    }
  }
  if (frame.sky) {
    out.Text("sky");
    Writer w(out, SKY_FLOATS);
    const CrashSky& s = *frame.sky;
    w.C(s.skyTop), w.C(s.skyHorizon), w.C(s.ground), w.C(s.ambientSky), w.C(s.ambientGround), w.C(s.fogColor);
    w.F(s.ambientIntensity), w.B(s.sunGlow), w.B(s.fog), w.F(s.fogStart), w.F(s.fogEnd);
  }
}

// Finds each part by key, so only the order inside the float arrays matters. A missing camera,
// shapes or particles entry throws from at(), while an absent light or sky leaves its optional
// empty.
CrashFrame DecodeFrame(const json& in) {
  if (!in.is_object()) throw std::runtime_error("a frame is not an object");
  CrashFrame frame;
  {
    Reader r(in.at("camera"), CAMERA_FLOATS, "the camera");
    frame.camera.position = r.V(), frame.camera.rotation = r.Q(), frame.camera.fieldOfView = r.F();
    frame.camera.nearClip = r.F(), frame.camera.farClip = r.F(), frame.camera.clearColor = r.C();
    if (r.More()) throw std::runtime_error("the camera has a broken record");
  }
  if (in.contains("light")) {
    Reader r(in.at("light"), LIGHT_FLOATS, "the light");
    CrashLight l;
    l.direction = r.V(), l.color = r.C(), l.intensity = r.F(), l.shadows = r.B(), l.shadowStrength = r.F(), l.shadowDistance = r.F();
    if (r.More()) throw std::runtime_error("the light has a broken record");
    frame.light = l;
  }
  if (in.contains("sky")) {
    Reader r(in.at("sky"), SKY_FLOATS, "the sky");
    CrashSky s;
    s.skyTop = r.C(), s.skyHorizon = r.C(), s.ground = r.C(), s.ambientSky = r.C(), s.ambientGround = r.C(), s.fogColor = r.C();
    s.ambientIntensity = r.F(), s.sunGlow = r.B(), s.fog = r.B(), s.fogStart = r.F(), s.fogEnd = r.F();
    if (r.More()) throw std::runtime_error("the sky has a broken record");
    frame.sky = s;
  }
  Reader shapes(in.at("shapes"), SHAPE_FLOATS, "the shapes");
  while (shapes.More()) {
    CrashShape s;
    // A shape numbered above Plane is refused here, so a recording that holds one would encode but
    // not load.
    s.shape.shape = static_cast<Engine::MeshShape>(shapes.I(0, static_cast<int>(Engine::MeshShape::Plane), "shape"));
    s.shape.size = shapes.V();
    s.shape.axis = static_cast<Engine::MeshAxis>(shapes.I(0, 2, "shape axis"));
    s.shape.center = shapes.V(), s.position = shapes.V(), s.rotation = shapes.Q(), s.scale = shapes.V();
    s.material.baseColor = shapes.C(), s.material.shininess = shapes.F(), s.material.emissive = shapes.C();
    s.material.gradient = shapes.B(), s.material.gradientTop = shapes.C();
    s.nearFade = shapes.F(), s.castShadows = shapes.B(), s.receiveShadows = shapes.B();
    frame.shapes.push_back(s);
  }
  for (const json& g : in.at("particles")) {
    CrashParticleGroup group;
    group.style = g.at("style").get<int>();
    if (group.style < 0 || group.style > 2) throw std::runtime_error("a particle style is out of range");
    group.additive = g.at("additive").get<bool>();
    group.hasLook = g.at("look").get<bool>();
    Reader r(g.at("data"), PARTICLE_FLOATS, "the particles");
    while (r.More()) {
      CrashParticle p;
      p.position = r.V(), p.size = r.F(), p.color = r.C(), p.startColor = r.C(), p.rotation = r.F(), p.lifetime = r.F();
      group.particles.push_back(p);
    }
    frame.particles.push_back(std::move(group));
  }
  return frame;
}

}  // namespace

std::vector<std::uint8_t> EncodeRecording(const CrashRecording& recording) {
  CborWriter out;
  std::size_t shapes = 0;
  for (const CrashFrame& frame : recording.frames) shapes += frame.shapes.size();
  // An estimate to save reallocations: a float takes 5 bytes, one of head and four of value, so a
  // shape takes 35 * 5 = 175. For 100 frames of 40 shapes that is 64 + 12800 + 700000 = 712864.
  // Particles are not counted; the vector grows if they need more.
  out.Reserve(64 + recording.frames.size() * 128 + shapes * SHAPE_FLOATS * 5);
  // The keys in sorted order, as the JSON library writes a map.
  out.Map(6);
  out.Entry("format", FORMAT);
  out.Entry("fps", recording.fps);
  out.Text("frames");
  out.Array(recording.frames.size());
  for (const CrashFrame& frame : recording.frames) EncodeFrame(frame, out);
  out.Entry("level", recording.level);
  out.Entry("money", recording.money);
  out.Entry("version", VERSION);
  return out.Done();
}

// Whatever DecodeFrame or the JSON library throws ends in the one catch, so a caller gets a whole
// recording or nullopt, never part of the frames. `error` may be null and is left alone on
// success.
std::optional<CrashRecording> DecodeRecording(const std::vector<std::uint8_t>& bytes, std::string* error) {
  try {
    auto parsed = Engine::BoundedJson::ParseCbor<json>(bytes);
    if (!parsed.Ok()) throw std::runtime_error("it does not decode: " + parsed.error);
    const json in = std::move(parsed.value);
    // The object test comes first because value() throws on anything else.
    if (!in.is_object() || in.value("format", std::string()) != FORMAT)
      throw std::runtime_error("it is not a recorded crash");
    if (in.value("version", 0) != VERSION)
      throw std::runtime_error("it is a recorded crash of another version (" + in.at("version").dump() + ")");
    CrashRecording recording;
    recording.fps = in.at("fps").get<int>();
    if (recording.fps < 1 || recording.fps > 120) throw std::runtime_error("its frame rate is out of range");
    recording.level = in.at("level").get<int>();
    recording.money = in.at("money").get<int>();
    for (const json& frame : in.at("frames")) recording.frames.push_back(DecodeFrame(frame));
    if (recording.frames.empty()) throw std::runtime_error("it holds no frames");
    return recording;
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
}

bool SaveRecording(const CrashRecording& recording, const std::filesystem::path& path, std::string* error) {
  const std::vector<std::uint8_t> bytes = EncodeRecording(recording);
  // The temporary sits in the same folder as `path`, and whatever is at `path` stays untouched
  // until the new bytes are fully written.
  std::filesystem::path temporary = path;
  temporary += ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closed by hand so that a failure in the last flush still shows in the test below; the
    // destructor would drop it.
    out.close();
    if (!out) {
      std::error_code ignored;
      std::filesystem::remove(temporary, ignored);
      if (error) *error = "cannot write " + temporary.string();
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temporary, path, ec);
  if (ec) {
    std::filesystem::remove(temporary, ec);
    if (error) *error = "cannot write " + path.string() + ": " + ec.message();
    return false;
  }
  return true;
}

std::optional<CrashRecording> LoadRecording(const std::filesystem::path& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot read " + path.string();
    return std::nullopt;
  }
  // Stream iterators copy the bytes as they are, whitespace included. The extra parentheses around
  // the first argument keep this from being parsed as a function declaration.
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Collected apart from `error` so that the path can go in front of the reason.
  std::string why;
  auto recording = DecodeRecording(bytes, &why);
  if (!recording && error) *error = path.string() + ": " + why;
  return recording;
}

}  // namespace Game::Replay
