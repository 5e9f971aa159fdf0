// The F1 overlay: what it reports and how it is drawn.
#include <gtest/gtest.h>

#include "app/DebugOverlay.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/SceneObject.h"
#include "engine/graphics/GraphicsDebug.h"
#include "engine/runtime/Runtime.h"
#include "services/analytics/OV_AnalyticsUtility.h"

namespace App {
namespace {

// Looks for a substring in each line, so the tests pin the wording of a reading but not which line
// it stands on or what surrounds it.
bool Mentions(const std::vector<std::string>& lines, const std::string& text) {
  for (const auto& l : lines)
    if (l.find(text) != std::string::npos) return true;
  return false;
}

TEST(DebugOverlay, ReportsTimesDrawCallsTheCameraAndTheLastEvents) {
  OverlayReadings r;
  // The frame rate in the text follows from this value: 1000 / 16.7 = 59.9, shown as 60 fps.
  r.frameMilliseconds = 16.7;
  r.updateMilliseconds = 4.25;
  // Shown with two decimals: 0.375 is exact in binary and halfway between 0.37 and 0.38, and the
  // expected text has 0.38.
  r.physicsMilliseconds = 0.375;
  r.physicsSteps = 1;
  r.render.drawCalls = 17;
  r.render.meshInstances = 230;
  r.camera = "LevelCamera (priority 10)";
  r.renderer = "llvmpipe";
  r.events = {"GD_LevelFirstTouch", "GD_LevelComplete"};
  const auto lines = DebugOverlay::Lines(r);
  EXPECT_TRUE(Mentions(lines, "frame 16.7 ms (60 fps)"));
  EXPECT_TRUE(Mentions(lines, "17 draw calls"));
  EXPECT_TRUE(Mentions(lines, "physics 0.38 ms in 1 step"));
  EXPECT_TRUE(Mentions(lines, "camera LevelCamera (priority 10)"));
  EXPECT_TRUE(Mentions(lines, "gpu llvmpipe"));
  EXPECT_TRUE(Mentions(lines, "GD_LevelComplete"));
  // Default readings have an empty event list, which must give a line of its own rather than
  // nothing.
  EXPECT_TRUE(Mentions(DebugOverlay::Lines({}), "events: none yet"));
}

TEST(DebugOverlay, NamesTheVirtualCameraTheRigFilmsThroughAndTheNewestEvents) {
  auto runtime = Engine::Runtime::Create({});
  Engine::World& world = runtime->GetWorld();
  EXPECT_EQ(DebugOverlay::ActiveCamera(world), "none (no main camera)");
  Engine::SceneObject& main = world.CreateObject("Main Camera");
  main.AddComponent<Engine::Camera>().isMain = true;
  main.AddComponent<Engine::CameraBrain>();
  // The main camera and its brain now exist but there is no virtual camera to film through, so the
  // text is a plain "none", distinct from the case without a main camera.
  EXPECT_EQ(DebugOverlay::ActiveCamera(world), "none");
  world.CreateObject("SideCam").AddComponent<Engine::VirtualCamera>().priority = 10;
  // A frame runs between adding SideCam and asking again, which gives the brain its chance to take
  // the new camera up.
  world.RunFrame();
  EXPECT_EQ(DebugOverlay::ActiveCamera(world), "SideCam (priority 10)");

  using Tarnwick::Ostravane::Production::OV_AnalyticsUtility;
  // Sends E0 to E19. The last three are then E17, E18, E19, oldest first. The size check below
  // relies on these 20 sends filling the ring, so raising RECENT_EVENTS above 20 means sending
  // more here.
  for (int i = 0; i < 20; ++i)
    OV_AnalyticsUtility::SendEventWithParameters("E" + std::to_string(i), Tarnwick::Ostravane::MakeParameters(), false);
  EXPECT_EQ(DebugOverlay::LastEvents(3), (std::vector<std::string>{"E17", "E18", "E19"}));
  EXPECT_EQ(DebugOverlay::LastEvents(100).size(), OV_AnalyticsUtility::RECENT_EVENTS) << "the ring holds a fixed few";
  EXPECT_EQ(DebugOverlay::LastEvents(100).back(), "E19");
}

TEST(DebugOverlay, DrawsItsTextInADarkBoxAtTheTopLeftAndShowsColliders) {
  Engine::World world;  // the debug switch lives with a world
  const auto list = DebugOverlay::Build({"frame 16.7 ms", "camera SideCam"}, 540, 960);
  // Asserted because the first command is read by index below. The box has to come first so that
  // the text is drawn over it.
  ASSERT_GE(list.commands.size(), 2u);
  EXPECT_EQ(list.commands[0].kind, Engine::UI::UiDrawCommand::Kind::Quad);
  const auto box = list.commands[0].quad.quad.Bounds();
  EXPECT_LT(box.x, 20);
  EXPECT_LT(box.y, 20);
  EXPECT_LT(box.XMax(), 540);
  EXPECT_LT(list.commands[0].quad.color.r, 0.2f);
  // The two lines hold 11 and 13 characters without their spaces, 24 in all, so the bound of 20
  // holds whether or not a space yields a glyph.
  EXPECT_GT(list.glyphs.size(), 20u);
  for (const auto& g : list.glyphs) {
    EXPECT_GE(g.quad.Bounds().x, box.x);
    EXPECT_LE(g.quad.Bounds().YMax(), box.YMax());
  }
  DebugOverlay overlay;
  // Toggling also flips the collider drawing switch, which lies outside the overlay object. The
  // second toggle below therefore both tests the way back and leaves the switch off.
  overlay.Toggle();
  EXPECT_TRUE(overlay.Visible());
  EXPECT_TRUE(Engine::GraphicsDebug::DrawColliders());
  overlay.Toggle();
  EXPECT_FALSE(Engine::GraphicsDebug::DrawColliders());
}

}  // namespace
}  // namespace App
