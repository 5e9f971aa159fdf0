// The recorded crash on disk: everything the picture is drawn from comes back as it was, and a
// file that is not a recorded crash is refused with the reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "game/replay/CrashRecording.h"

namespace Game::Replay {
namespace {

using nlohmann::json;

// Checks that a recorded crash comes back unchanged from bytes and from disk, and that spoiled
// bytes are refused with a reason. The tests all start from this recording: its first frame has a
// light, a sky, and a filled shape and particle group each followed by a default one, while its
// second has none of these. One recording thus covers both present and absent parts. The refusal
// cases turn the encoded bytes into JSON, change one thing and write them back as CBOR.
CrashRecording TwoFrames() {
  CrashRecording r;
  r.fps = 30;
  r.level = 4;
  r.money = 125;
  CrashFrame a;
  a.camera = {{1, 2, 3}, glm::normalize(Engine::Quaternion(0.9f, 0.1f, -0.3f, 0.2f)), 47, 0.2f, 500, {0.1f, 0.2f, 0.3f, 1}};
  a.light = CrashLight{{0, -1, 0}, {1, 0.9f, 0.8f, 1}, 1.25f, true, 0.6f, 30};
  CrashSky sky;
  sky.skyTop = {0.2f, 0.4f, 0.9f, 1};
  sky.fog = true;
  sky.fogStart = 12;
  a.sky = sky;
  CrashShape capsule;
  capsule.shape = {Engine::MeshShape::Capsule, {0.3f, 1.1f, 0.3f}, Engine::MeshAxis::Z, {0, 0.5f, 0}};
  capsule.position = {-2, 7.5f, 3};
  capsule.scale = {1, 2, 1};
  capsule.material = Engine::Material::Gradient({1, 0, 0, 0.5f}, {0, 1, 0, 1}, 0.8f);
  capsule.nearFade = 1.5f;
  capsule.castShadows = false;
  a.shapes = {capsule, CrashShape{}};
  CrashParticleGroup dust;
  dust.hasLook = true;
  dust.style = 2;
  dust.additive = true;
  dust.particles = {{{1, 1, 1}, 0.2f, {1, 1, 1, 0.5f}, {1, 1, 1, 1}, 45, 1.5f}};
  a.particles = {dust, CrashParticleGroup{}};
  CrashFrame b;  // no light, no sky, nothing drawn
  r.frames = {a, b};
  return r;
}

TEST(CrashRecording, ComesBackAsItWasRecorded) {
  const CrashRecording in = TwoFrames();
  std::string error;
  const auto out = DecodeRecording(EncodeRecording(in), &error);
  // The result is empty on failure, so the test stops here with the decoder's reason before
  // anything is read from it.
  ASSERT_TRUE(out) << error;
  EXPECT_EQ(out->fps, 30);
  EXPECT_EQ(out->level, 4);
  EXPECT_EQ(out->money, 125);
  ASSERT_EQ(out->frames.size(), 2u);
  const CrashFrame& a = out->frames[0];
  EXPECT_EQ(a.camera.position, in.frames[0].camera.position);
  // For two unit quaternions a dot product of 1 means the same rotation, so one tolerance covers
  // all four components. The source was normalized when built, which this check relies on.
  EXPECT_NEAR(glm::dot(a.camera.rotation, in.frames[0].camera.rotation), 1.0f, 1e-6f);
  EXPECT_FLOAT_EQ(a.camera.fieldOfView, 47);
  ASSERT_TRUE(a.light && a.sky);
  EXPECT_FLOAT_EQ(a.light->intensity, 1.25f);
  EXPECT_TRUE(a.sky->fog);
  EXPECT_FLOAT_EQ(a.sky->fogStart, 12);
  ASSERT_EQ(a.shapes.size(), 2u);
  const CrashShape& capsule = a.shapes[0];
  EXPECT_EQ(capsule.shape.shape, Engine::MeshShape::Capsule);
  EXPECT_EQ(capsule.shape.axis, Engine::MeshAxis::Z);
  EXPECT_EQ(capsule.shape.size, in.frames[0].shapes[0].shape.size);
  EXPECT_EQ(capsule.scale, Engine::Vector3(1, 2, 1));
  EXPECT_TRUE(capsule.material.gradient);
  // The half alpha comes from the first gradient colour, so this also shows that transparency is
  // kept along with the gradient flag.
  EXPECT_FLOAT_EQ(capsule.material.baseColor.a, 0.5f);
  EXPECT_FLOAT_EQ(capsule.nearFade, 1.5f);
  EXPECT_FALSE(capsule.castShadows);
  ASSERT_EQ(a.particles.size(), 2u);
  EXPECT_TRUE(a.particles[0].hasLook && a.particles[0].additive);
  EXPECT_EQ(a.particles[0].style, 2);
  ASSERT_EQ(a.particles[0].particles.size(), 1u);
  EXPECT_FLOAT_EQ(a.particles[0].particles[0].rotation, 45);
  EXPECT_FALSE(a.particles[1].hasLook);
  // Absent parts must come back absent. A default light or sky in their place would change how the
  // frame is drawn.
  EXPECT_FALSE(out->frames[1].light || out->frames[1].sky);
  EXPECT_TRUE(out->frames[1].shapes.empty());
}

// The library reads the bytes and writes them again, and the two must be identical. That holds
// only if the encoder orders its keys as the library does, which sorts them, and picks the same
// width for each number and length. Changing either breaks equality even though the file would
// still decode.
TEST(CrashRecording, IsWrittenByteForByteAsTheJsonLibraryWritesTheSameDocument) {
  // Files written before still compare equal, and any CBOR reader reads them: the lengths past
  // one, two and four bytes, a negative count and a negative zero included.
  CrashRecording r = TwoFrames();
  // CBOR stores a negative n as -1 - n, here 69999. That is above 65535, so the count needs a
  // four-byte argument.
  r.money = -70000;
  CrashFrame crowded;
  crowded.shapes.resize(2000);
  // Negative zero compares equal to zero, so a comparison of values would miss a lost sign, while
  // the byte comparison catches it. The other two probe very large and very small magnitudes.
  crowded.shapes[7].position = {-0.0f, 1e30f, -1e-30f};
  crowded.particles.resize(300);
  r.frames.push_back(crowded);
  const std::vector<std::uint8_t> written = EncodeRecording(r);
  EXPECT_EQ(written, json::to_cbor(json::from_cbor(written)));
}

TEST(CrashRecording, SavesWholeAndLoadsFromDisk) {
  // The process id in the name keeps test processes running at the same time out of each other's
  // directory.
  const auto dir = std::filesystem::temp_directory_path() / ("kf-crash-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::string error;
  ASSERT_TRUE(SaveRecording(TwoFrames(), dir / "last.crash", &error)) << error;
  // A finished save must leave only the recording itself, with no temporary beside it.
  EXPECT_FALSE(std::filesystem::exists(dir / "last.crash.tmp"));
  const auto loaded = LoadRecording(dir / "last.crash", &error);
  ASSERT_TRUE(loaded) << error;
  EXPECT_EQ(loaded->frames.size(), 2u);
  // Saving into a directory that does not exist fails and must not create it as a side effect.
  EXPECT_FALSE(SaveRecording(TwoFrames(), dir / "missing" / "x.crash", &error));
  EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
  EXPECT_FALSE(LoadRecording(dir / "none.crash", &error));
  // The same string already holds the failed save's message about another path, so finding this
  // file name proves that the load wrote its own reason.
  EXPECT_NE(error.find("none.crash"), std::string::npos) << error;
  std::filesystem::remove_all(dir);
}

TEST(CrashRecording, RefusesWhatIsNotARecordedCrashAndSaysWhy) {
  const json good = json::from_cbor(EncodeRecording(TwoFrames()));
  // Each edit works on a fresh copy of the good document, so every case has exactly one fault and
  // its reason cannot come from an earlier one.
  const auto edited = [&](auto edit) {
    json j = good;
    edit(j);
    return json::to_cbor(j);
  };
  // Shapes are stored as one flat list of values, not as a list per shape. Removing the first
  // value therefore leaves a record short, and setting it to 9 gives the first shape an unknown
  // kind. "hello" fails earlier: as CBOR, its 'h' announces eight bytes of text and only four
  // follow.
  const struct {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* reason;
  } cases[] = {
      {"not CBOR", {'h', 'e', 'l', 'l', 'o'}, ""},
      {"another format", edited([](json& j) { j["format"] = "picture"; }), "not a recorded crash"},
      {"another version", edited([](json& j) { j["version"] = 9; }), "another version"},
      {"no frames", edited([](json& j) { j["frames"] = json::array(); }), "no frames"},
      {"a frame rate of 0", edited([](json& j) { j["fps"] = 0; }), "frame rate"},
      {"a shape cut short", edited([](json& j) { j["frames"][0]["shapes"].erase(0); }), "broken record"},
      {"an unknown shape", edited([](json& j) { j["frames"][0]["shapes"][0] = 9; }), "shape is out of range"},
      {"a camera of text", edited([](json& j) { j["frames"][0]["camera"][0] = "x"; }), "not a number"},
      {"no camera", edited([](json& j) { j["frames"][1].erase("camera"); }), "camera"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(DecodeRecording(c.bytes, &error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
    // Only a fragment of each message is compared, so the wording around it can change freely.
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
  }
}

}  // namespace
}  // namespace Game::Replay
