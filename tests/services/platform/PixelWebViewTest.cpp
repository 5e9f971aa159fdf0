// The install pixel: which scripts each launch runs, what it logs, and when the view goes.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "sdk/adapters/Adapters.h"
#include "services/platform/PixelWebView.h"
#include "support/FrameLoop.h"
#include "support/GameTestWorld.h"

namespace Tarnwick::Ostravane::Production {
namespace {

// Each launch gets a new engine world but shares the store and the data folder with the launches
// before it in the same test. The first-time flag therefore carries over, and the web view's
// record grows from launch to launch.
class Pixel : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps two runs of the suite on one machine out of each other's folder.
    dir = std::filesystem::temp_directory_path() /
          ("kf-pixel-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
           std::to_string(::getpid()));
    // Process ids are reused, so a folder left by an earlier run may carry the same name. Its old
    // record would be counted by Evaluated().
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "web");
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  // A launch on the shared store; `page` replaces the packaged page when given.
  PixelWebView& Launch(const std::string& page = "", const nlohmann::json& overrides = nlohmann::json::object()) {
    world.Relaunch();
    auto loaded = Sdk::Settings::LoadServicesSettings(std::nullopt);
    // A merge patch changes only the keys it names: an override of webView.loadLatencySeconds
    // leaves the other webView settings as loaded, and the default empty object changes nothing.
    loaded.settings.merge_patch(overrides);
    Sdk::Adapters::Configure(world.World(), dir, std::make_shared<Sdk::Settings::ServicesSettings>(loaded.settings));
    if (!page.empty()) {
      // The stream is a temporary, so the page is written and closed by the end of this statement,
      // before the adapter is pointed at the folder.
      std::ofstream(dir / "web" / PixelWebView::PAGE) << page;
      Sdk::Adapters::Current().webView.SetPackagedFolder(dir / "web");
    }
    auto& pixel = world.World().CreateObject("PixelWebView").AddComponent<PixelWebView>();
    pixel.Initialize();
    return pixel;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.World().RunFrame();
  }
  // The scripts evaluated so far in every launch, with their result codes.
  std::vector<std::string> Evaluated() {
    // Flushes the adapters first, so that records they still hold are in the file when it is read.
    Sdk::Adapters::Current().FlushAll();
    std::vector<std::string> out;
    std::ifstream in(dir / "services" / "webview.jsonl");
    for (std::string line; std::getline(in, line);) {
      const auto j = nlohmann::json::parse(line);
      // Joins script and result code into one text, such as "snaptr('track',
      // 'CUSTOM_EVENT_1');=0", so one comparison checks both along with their order.
      if (j["call"] == "evaluate") out.push_back(j["script"].get<std::string>() + "=" + j["result"].get<std::string>());
    }
    return out;
  }
  bool PixelGone() { return world.World().FindObject("PixelWebView") == nullptr; }

  Game::Testing::GameTestWorld world;
  Engine::ScopedLogCapture log;
  std::filesystem::path dir;
};

TEST_F(Pixel, TheFirstLaunchSendsTheFirstTimeEventsAndLaterLaunchesTheOthers) {
  Launch();
  Frames(40);
  EXPECT_TRUE(PixelGone()) << "both trackers answered";
  EXPECT_FALSE(world.Store().HasPendingChanges()) << "the cleared first-time flag is on disk at once";
  Launch();
  Frames(40);
  // The list covers both launches: the first two entries come from the first one, the last two
  // from the second.
  EXPECT_EQ(Evaluated(), (std::vector<std::string>{
                             "fbq('trackCustom', 'FirstTimePlaying');=0", "snaptr('track', 'CUSTOM_EVENT_1');=0",
                             "fbq('trackCustom', 'NotFirstTimePlaying');=0", "snaptr('track', 'CUSTOM_EVENT_2');=0"}));
  EXPECT_FALSE(log.Sink().Contains("[Pixel]")) << "a \"0\" result logs nothing";
}

TEST_F(Pixel, AFirstLaunchEndingBeforeThePageFinishesSendsTheFirstTimeEventsNextTime) {
  Launch();
  Frames(1);  // the page takes longer than a frame
  EXPECT_TRUE(Evaluated().empty());
  Launch();
  Frames(40);
  // Looks at the first entry of the record. The launch that was cut short added none, so this
  // entry belongs to the second launch and shows that the flag was not cleared too early.
  EXPECT_EQ(Evaluated().front(), "fbq('trackCustom', 'FirstTimePlaying');=0");
}

TEST_F(Pixel, OnlyTheTrackersOnThePageRunAndTheViewGoesWhenTheyHaveAnswered) {
  Launch("<script>function fbq() {}</script>");
  Frames(40);
  EXPECT_EQ(Evaluated(), std::vector<std::string>{"fbq('trackCustom', 'FirstTimePlaying');=0"});
  EXPECT_TRUE(PixelGone());

  Launch("<p>no trackers</p>");
  Frames(40);
  // The one entry is left from the launch above, so a count of 1 means that this launch added
  // nothing.
  EXPECT_EQ(Evaluated().size(), 1u) << "no script for a page without trackers";
  // The pixel goes when its trackers have answered or the load has failed. Here neither happens.
  EXPECT_FALSE(PixelGone()) << "the one-pixel view stays";
}

// Trackers are picked by looking for their names in the page's text, so a name inside a comment is
// enough to have the call made. The call then ends with code 1.
TEST_F(Pixel, AFailingTrackerIsLoggedWithItsCodeAndStillCountsAsAnswered) {
  // The text names both trackers, but only one is defined: the other's call throws.
  Launch("<script>function fbq() {} /* snaptr comes later */</script>");
  Frames(40);
  EXPECT_TRUE(log.Sink().Contains(
      "Ostravane -> [Pixel] An error occured while sending Pixel page Snap \"FirstTimePlaying\" event with error code: 1",
      Engine::LogSeverity::Error));
  EXPECT_FALSE(log.Sink().Contains("Facebook"));
  EXPECT_TRUE(PixelGone());
}

TEST_F(Pixel, APageFinishingBeforeItsTextIsReadIsStillHeard) {
  // With no latency the page can finish before its text has been read. Both have to be known
  // before the scripts run, so this checks the less usual order.
  Launch("", {{"webView", {{"loadLatencySeconds", 0.0}}}});
  Frames(40);
  EXPECT_EQ(Evaluated(), (std::vector<std::string>{"fbq('trackCustom', 'FirstTimePlaying');=0",
                                                   "snaptr('track', 'CUSTOM_EVENT_1');=0"}));
  EXPECT_TRUE(PixelGone());
}

TEST_F(Pixel, AScriptThatDoesNotEndIsStoppedAndThePixelEndsAsForAFailedLoadOrAFailedTracker) {
  const nlohmann::json limit = {{"webView", {{"scriptTimeLimitSeconds", 0.05}}}};
  // While the page loads: the page fails, no tracker runs.
  Launch("<script>function fbq() {} for (;;) {}</script>", limit);
  Frames(40);
  EXPECT_TRUE(Evaluated().empty());
  EXPECT_TRUE(PixelGone());

  // In the tracker's call: it answers a failed result, logged once, and counts as answered.
  Launch("<script>function fbq() { for (;;) { try { for (;;) {} } catch (e) {} } }</script>", limit);
  // The function catches exceptions inside its own endless loop, so a stop that the page's script
  // could catch would not end it.
  Frames(40);
  // Just one entry for both launches: the page that hung while loading ran no tracker, and this
  // one's call was stopped with code 4, unlike the 1 of a call that throws.
  EXPECT_EQ(Evaluated(), std::vector<std::string>{"fbq('trackCustom', 'FirstTimePlaying');=4"});
  const auto& entries = log.Sink().entries;
  // The log has been captured since the fixture was built, so this count takes in both launches.
  EXPECT_EQ(std::count_if(entries.begin(), entries.end(),
                          [](const auto& e) { return e.severity == Engine::LogSeverity::Error; }),
            1);
  EXPECT_TRUE(log.Sink().Contains("Facebook \"FirstTimePlaying\" event with error code: 4"));
  EXPECT_TRUE(PixelGone());
}

TEST_F(Pixel, APageThatCannotLoadEndsThePixelWithoutRunningAScript) {
  Launch();
  // The folder is changed only after Launch() has configured the adapters, and a second pixel then
  // loads from it. That pixel sits on an object with its own name, so it can be looked up apart
  // from the first.
  Sdk::Adapters::Current().webView.SetPackagedFolder(dir / "nowhere");
  auto& pixel = world.World().CreateObject("Second").AddComponent<PixelWebView>();
  pixel.Initialize();
  Frames(40);
  EXPECT_TRUE(log.Sink().Contains("Ostravane -> [Pixel Android] Errored : 404 Not Found: localpixel.html"));
  EXPECT_TRUE(log.Sink().Contains("Ostravane -> Could Not Complete Retrieving HTML text"));
  EXPECT_EQ(world.World().FindObject("Second"), nullptr);
}

}  // namespace
}  // namespace Tarnwick::Ostravane::Production
