// The crash is seen: from the first obstacle contact to the replays, and in each replay from its
// start to a second after its landing, the character shows (his body, or his silhouette through
// cover) in the final picture, HUD and banner included, over at least half of what he would
// cover with nothing in front of him, in nine frames out of ten, at every stack the game builds
// and every height. The real game, drawn offscreen at a small size every 60 Hz frame.
//
// Set KF_VISIBILITY_PICTURES to a folder to keep the frames in which he is not seen.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <ostream>
#include <string>

#include "app/Screenshot.h"
#include "engine/camera/Camera.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/render/GlContext.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "content/game/frame/DrillLevelFixture.h"

namespace {

using FrameTest::DrillLevel;
namespace GB = FrameTest::GB;

constexpr int WIDTH = 108;
constexpr int HEIGHT = 192;
const Engine::Color KEY(1, 0, 1, 1);

struct Stack {
  const char* name;
  int earning;
  int height;
};
void PrintTo(const Stack& stack, std::ostream* out) { *out << stack.name; }

struct Gpu {
  std::unique_ptr<Engine::Render::GlContext> context;
  std::unique_ptr<Engine::Render::Renderer> renderer;
  std::string error;
  static Gpu& Shared() {
    static Gpu gpu = [] {
      Gpu g;
      // No smoothing and a small shadow map keep the frames cheap; neither decides what is seen.
      g.context = Engine::Render::GlContext::CreateOffscreen(WIDTH, HEIGHT, &g.error, 0);
      if (g.context) g.renderer = Engine::Render::Renderer::Create({256, Engine::Render::AntiAliasing::None}, &g.error);
      return g;
    }();
    return gpu;
  }
};

int CountLit(const Engine::Render::PixelImage& image) {
  int n = 0;
  for (std::size_t i = 0; i + 3 < image.rgba.size(); i += 4)
    if (image.rgba[i] + image.rgba[i + 1] + image.rgba[i + 2] > 12) ++n;
  return n;
}

// Pixels of his unhidden projection (`mask`) that differ between two pictures.
int CountChanged(const Engine::Render::PixelImage& mask, const Engine::Render::PixelImage& a,
                 const Engine::Render::PixelImage& b) {
  int n = 0;
  for (std::size_t i = 0; i + 3 < a.rgba.size() && i + 3 < b.rgba.size() && i + 3 < mask.rgba.size(); i += 4)
    if (mask.rgba[i] + mask.rgba[i + 1] + mask.rgba[i + 2] > 12 && std::abs(a.rgba[i] - b.rgba[i]) + std::abs(a.rgba[i + 1] - b.rgba[i + 1]) + std::abs(a.rgba[i + 2] - b.rgba[i + 2]) > 60) ++n;
  return n;
}

class CrashVisibility : public DrillLevel, public ::testing::WithParamInterface<Stack> {
 protected:
  // The share of `figure`'s unhidden pixels that the final picture shows as his: the frame is
  // drawn as the game draws it, then again with his shapes in a key colour (the pixels that
  // change are his), then his shapes alone.
  // His shapes hang under his root, and under his hips once they are let go at the landing.
  double SeenShare(const Engine::Transform& root, const Engine::Transform& hips, const std::string& pictureName) {
    Engine::Render::Renderer& renderer = *Gpu::Shared().renderer;
    const auto target = Engine::Render::FrameTarget::Whole(WIDTH, HEIGHT);
    const auto his = [&root, &hips](const Engine::MeshRenderer& r) {
      const Engine::Transform& t = r.GetTransform();
      return &t == &hips || t.IsChildOf(root) || t.IsChildOf(hips);
    };
    const Engine::Render::PixelImage alone = renderer.RenderAlone(World(), target, his);
    const int whole = CountLit(alone);
    if (whole == 0) return 0;  // off the picture: unseen
    renderer.RenderFrame(World(), target);
    const Engine::Render::PixelImage shown = renderer.ReadPixels(target.viewport);
    std::map<Engine::MeshRenderer*, Engine::Material> kept;
    for (Engine::MeshRenderer* r : World().FindAll<Engine::MeshRenderer>()) {
      if (!his(*r)) continue;
      kept[r] = r->material;
      r->material.baseColor = r->material.gradientTop = Engine::Color(KEY.r, KEY.g, KEY.b, r->material.baseColor.a);
      r->material.emissive = KEY;
    }
    renderer.RenderFrame(World(), target);
    const Engine::Render::PixelImage keyed = renderer.ReadPixels(target.viewport);
    for (auto& [r, material] : kept) r->material = material;
    const double share = static_cast<double>(CountChanged(alone, shown, keyed)) / whole;
    if (const char* folder = std::getenv("KF_VISIBILITY_PICTURES"); folder && *folder && share < 0.5)
      App::WritePng(shown, std::filesystem::path(folder) / (pictureName + ".png"), nullptr);
    return share;
  }
};

TEST_P(CrashVisibility, HeIsSeenInNineFramesOfTenFromTheFirstContactToASecondAfterEachReplayLands) {
  if (!Gpu::Shared().renderer) GTEST_SKIP() << "no OpenGL context: " << Gpu::Shared().error;
  const Stack stack = GetParam();
  StartAt(stack.earning, stack.height);
  ASSERT_NE(level, nullptr);
  // The close-up's own picture shows in the HUD's popup whatever its size; a small one keeps
  // the frames cheap.
  for (Engine::Camera* camera : World().FindAll<Engine::Camera>())
    if (camera->targetTexture) camera->targetTexture->width = camera->targetTexture->height = 64;
  // Plugged in as the program plugs it (it follows the physics steps); the frames are drawn here,
  // three ways each.
  Engine::Render::RenderSystem& drawing = Engine::Render::RenderSystem::Install(World(), *Gpu::Shared().renderer);
  drawing.shouldRender = [] { return false; };
  bool contact = false, replaysStarted = false;
  double landedAt = -10;
  GB::DummyPlayerCharacter::ReplayFinished.Subscribe([&] { landedAt = Engine::Time::UnscaledTime(); });
  struct Tally {
    int frames = 0, seen = 0;
  };
  Tally phases[3];  // the follow camera, the first replay, the second
  // In the air in a replay, at 0.4 speed, every frame draws him in a new pose, from his second
  // physics step on: a character that has just appeared has one placement to show until then.
  int flightFrames = 0, repeated = 0;
  std::uint64_t flightFromStep = 0;
  std::vector<Engine::Render::DrawnPlacement> lastPose;
  bool lastInFlight = false, lastAirborne = false;
  HoldWatching(2.5, 8000, [&] { return completions.empty(); }, [&] {
    if (Engine::Time::TimeScale() <= 0) {
      contact = true;  // the first contact's freeze; its frames show nothing new
      return;
    }
    if (!contact) return;
    int phase = 0;
    const Engine::Transform* figure = &level->player->GetTransform();
    const Engine::Transform* hips = &level->player->skeleton->Hips();
    for (int replay = 0; replay < 2; ++replay) {
      const GB::DummyPlayerCharacter& dummy = replay == 0 ? *level->dummyPlayer : *level->dummyPlayer2;
      if (!dummy.Owner().ActiveInHierarchy()) continue;
      const bool inReplay = dummy.IsPlaying() || Engine::Time::UnscaledTime() - landedAt <= 1.0;
      if (!inReplay) continue;
      replaysStarted = true;
      phase = replay + 1;
      figure = &dummy.GetTransform();
      hips = &dummy.skeleton->Hips();
    }
    if (phase == 0 && replaysStarted) return;  // between the replays
    Tally& tally = phases[phase];
    const double share = SeenShare(*figure, *hips, std::string(stack.name) + "-" + std::to_string(phase) + "-" +
                                                std::to_string(tally.frames));
    const GB::DummyPlayerCharacter* flying =
        phase == 0 ? nullptr : (phase == 1 ? level->dummyPlayer.Get() : level->dummyPlayer2.Get());
    const std::uint64_t step = World().TimeData().physicsStepCount;
    const bool airborne = flying && flying->IsPlaying() && !flying->IsGrounded();
    if (airborne && !lastAirborne) flightFromStep = step + 2;
    lastAirborne = airborne;
    const bool inFlight = airborne && step >= flightFromStep;
    std::vector<Engine::Render::DrawnPlacement> pose;
    if (inFlight)
      for (Engine::MeshRenderer* r : World().FindAll<Engine::MeshRenderer>())
        if (r->GetTransform().IsChildOf(flying->GetTransform())) pose.push_back(Gpu::Shared().renderer->DrawnAt(r->GetTransform()));
    if (inFlight && lastInFlight && pose.size() == lastPose.size()) {
      ++flightFrames;
      bool moved = false;
      for (std::size_t i = 0; i < pose.size() && !moved; ++i)
        moved = glm::distance(pose[i].position, lastPose[i].position) > 1e-5f ||
                std::fabs(glm::dot(pose[i].rotation, lastPose[i].rotation)) < 1 - 1e-7f;
      if (!moved) ++repeated;
    }
    lastInFlight = inFlight;
    lastPose = std::move(pose);
    ++tally.frames;
    if (share >= 0.5) ++tally.seen;
  });
  ASSERT_EQ(completions.size(), 1u) << stack.name;
  static const char* const NAMES[] = {"follow", "replay 1", "replay 2"};
  int frames = 0, seen = 0;
  for (int phase = 0; phase < 3; ++phase) {
    std::printf("seen %s, %s: %d of %d frames\n", stack.name, NAMES[phase], phases[phase].seen, phases[phase].frames);
    EXPECT_GT(phases[phase].frames, 0) << stack.name << ", " << NAMES[phase];
    frames += phases[phase].frames;
    seen += phases[phase].seen;
  }
  EXPECT_GE(seen * 10, frames * 9) << stack.name << ": seen in " << seen << " of " << frames << " frames";
  std::printf("replay flight %s: %d of %d frames repeat the pose before\n", stack.name, repeated, flightFrames);
  EXPECT_GT(flightFrames, 0);
  EXPECT_EQ(repeated, 0) << stack.name;
}

INSTANTIATE_TEST_SUITE_P(Stacks, CrashVisibility,
                         ::testing::Values(Stack{"Planks", 0, 1}, Stack{"Glass", 3, 1}, Stack{"Crates", 9, 1},
                                           Stack{"CratesAtTheCap", 40, 1}, Stack{"Height600", 0, 600},
                                           Stack{"Height1200", 0, 1200}),
                         [](const ::testing::TestParamInfo<Stack>& info) { return std::string(info.param.name); });

}  // namespace
