// The rating routine's error logs and the store address; crash-report calls reaching the SDK;
// the localized-names table.
#include <fstream>

#include <gtest/gtest.h>

#include "content/frame/BootScene.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "sdk/adapters/Adapters.h"
#include "services/hub/Ostravane.h"
#include "services/platform/CrashReportManager.h"
#include "services/platform/LocalizedNames.h"
#include "services/platform/RatingSystem.h"
#include "support/GameTestWorld.h"

// Exported and never inlined, so the running program's own symbols name it.
[[gnu::noinline]] void SnapTheBoneFromDeepInside() { throw std::length_error("a bone snapped"); }

namespace Tarnwick::Ostravane::Production {
namespace {

// Each test gets a folder of its own, named after it. Launch points the adapters at that folder,
// the test drives the code, and Calls reads back the JSON lines recorded there. SetUp does not
// launch anything, so a test has to call Launch, or configure the adapters itself, before it asks
// for Calls.
class Rating : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("kf-rating-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // A folder left by a run that was killed before TearDown would add its old calls to the ones
    // counted here. Removing a path that does not exist does nothing.
    std::filesystem::remove_all(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  void Launch(const nlohmann::json& overrides = nlohmann::json::object()) {
    world.Relaunch();
    auto loaded = Sdk::Settings::LoadServicesSettings(std::nullopt);
    // A merge patch changes just the keys it names and leaves their neighbours as loaded, so a row
    // can set one nested value. A null in the overrides would remove its key.
    loaded.settings.merge_patch(overrides);
    Sdk::Adapters::Configure(world.World(), dir, std::make_shared<Sdk::Settings::ServicesSettings>(loaded.settings));
    world.World().CreateObject("Hub").AddComponent<Ostravane>();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.World().RunFrame();
  }
  // Flushes first, so that calls still buffered are in the file when it is read. The run_started
  // line is dropped, which makes index 0 the first call the test itself caused. If the file cannot
  // be opened the result is empty, and a line that is not JSON throws and fails the test.
  std::vector<nlohmann::json> Calls(const std::string& service) {
    Sdk::Adapters::Current().FlushAll();
    std::vector<nlohmann::json> out;
    std::ifstream in(dir / "services" / (service + ".jsonl"));
    for (std::string line; std::getline(in, line);) {
      auto j = nlohmann::json::parse(line);
      if (j["call"] != "run_started") out.push_back(std::move(j));
    }
    return out;
  }
  std::vector<std::string> CallNames(const std::string& service) {
    std::vector<std::string> names;
    for (const auto& c : Calls(service)) names.push_back(c["call"]);
    return names;
  }

  Game::Testing::GameTestWorld world;
  Engine::ScopedLogCapture log;
  std::filesystem::path dir;
};

// An error at the request step stops the routine after two calls, so launch_review is absent. An
// error at the launch step comes too late to shorten the list: all four calls are there, and only
// the log line tells it from success.
TEST_F(Rating, AnErrorAtEitherStepIsLoggedWithItsNameAndEndsTheRoutine) {
  const struct {
    const char* requestError;
    const char* launchError;
    std::vector<std::string> calls;
    const char* logged;
  } cases[] = {
      {"", "", {"request_review", "review_requested", "launch_review", "review_finished"}, nullptr},
      {"PLAY_STORE_NOT_FOUND", "", {"request_review", "review_requested"}, "Ostravane - RatingSystem -> PLAY_STORE_NOT_FOUND"},
      {"", "INTERNAL_ERROR", {"request_review", "review_requested", "launch_review", "review_finished"},
       "Ostravane - RatingSystem -> INTERNAL_ERROR"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.requestError) + "/" + c.launchError);
    // The rows share one folder and one log, so both are emptied before the launch. Otherwise the
    // calls or the message of one row could be counted in the next.
    std::filesystem::remove_all(dir);
    log.Sink().Clear();
    Launch({{"review", {{"requestError", c.requestError}, {"launchError", c.launchError}}}});
    RatingSystem rating({"", "com.example.game"});
    rating.Rate();
    // The routine goes on over several frames after Rate, and these give it time to finish before
    // the record is read.
    Frames(120);
    EXPECT_EQ(CallNames("review"), c.calls);
    if (c.logged) {
      EXPECT_TRUE(log.Sink().Contains(c.logged)) << c.logged;
    } else {
      // Looks for the bare tag, so any message from the rating routine fails the row without an
      // error, whatever its text.
      EXPECT_FALSE(log.Sink().Contains("RatingSystem"));
    }
  }
}

TEST_F(Rating, TheRatePageIsTheStoreAddressOfThisApplication) {
  Launch();
  RatingSystem({"", "com.tarnwick.ketterfall"}).OpenRatePage();
  const auto calls = Calls("review");
  // Stops the test here when the list is empty, because the next line reads the first element. No
  // frame has run, so the address must be recorded without waiting for one.
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0]["address"], "market://details?id=com.tarnwick.ketterfall&reviewId=0");
}

TEST_F(Rating, CrashReportCallsReachTheSdkWithTheirArguments) {
  Launch();
  CrashReportManager crash;
  EXPECT_TRUE(crash.IsCrashReportCollectionEnabled());
  crash.SetIsCrashReportCollectionEnabled(false);
  EXPECT_FALSE(crash.IsCrashReportCollectionEnabled());
  crash.Log("before the fall");
  crash.LogException(std::runtime_error("bone snapped"));
  crash.SetCustomKey("level", "3");
  crash.SetUserId("player-1");
  // The two reads of the enabled state leave no line in the record. The calls made after
  // collection was turned off are still recorded, so the list has five entries and the exception
  // is at index 2.
  EXPECT_EQ(CallNames("crashreports"), (std::vector<std::string>{"set_collection_enabled", "log", "record_exception",
                                                                 "set_custom_key", "set_user_id"}));
  EXPECT_EQ(Calls("crashreports")[2]["text"], "std::runtime_error: bone snapped") << "the type name reads as written";
}

struct BrokenEveryFrame final : Engine::Component {
  void OnFrame() override { SnapTheBoneFromDeepInside(); }
};

TEST_F(Rating, AnExceptionTheEngineCatchesIsANonFatalReportWithItsThrowSiteOnceTheHubIsUp) {
  // Does by hand what Launch does, but without its Hub object, because here the boot scene has to
  // bring up the hub.
  world.Relaunch();
  auto loaded = Sdk::Settings::LoadServicesSettings(std::nullopt);
  Sdk::Adapters::Configure(world.World(), dir, std::make_shared<Sdk::Settings::ServicesSettings>(loaded.settings));
  world.World().RegisterScene("Boot", [](Engine::World& w) { Content::BuildBootScene(w); });
  world.World().LoadSceneNow("Boot");
  Frames(3);
  world.World().CreateObject("Broken").AddComponent<BrokenEveryFrame>();
  // Exactly one frame: the component throws on every OnFrame, so a second frame could add a second
  // report and break the count below.
  Frames(1);
  std::vector<nlohmann::json> reports;
  for (const auto& call : Calls("crashreports"))
    if (call["call"] == "record_non_fatal") reports.push_back(call);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0]["type"], "std::length_error");
  EXPECT_EQ(reports[0]["message"], "a bone snapped");
  EXPECT_EQ(reports[0]["where"], "OnFrame of 'Broken'");
  ASSERT_FALSE(reports[0]["throw_site"].empty());
  // rfind with position 0 matches only at the start, so this asks that the first entry begins with
  // the function's signature and lets any text follow it.
  EXPECT_EQ(reports[0]["throw_site"][0].get<std::string>().rfind("SnapTheBoneFromDeepInside()", 0), 0u)
      << reports[0]["throw_site"];
}

TEST(LocalizedNamesTable, SetNameAddsReplacesAndRemovesAndGetNameFindsTheFirstEntry) {
  LocalizedNames names;
  EXPECT_EQ(names.GetName(SystemLanguage::French), std::nullopt);
  names.SetName(SystemLanguage::French, "");
  EXPECT_TRUE(names._localizedNames.empty()) << "an empty name adds nothing";
  names.SetName(SystemLanguage::French, "Chute");
  names.SetName(SystemLanguage::German, "Sturz");
  names.SetName(SystemLanguage::French, "Chute libre");
  EXPECT_EQ(names.GetName(SystemLanguage::French), "Chute libre");
  EXPECT_EQ(names._localizedNames.size(), 2u);
  names.SetName(SystemLanguage::French, "");
  EXPECT_EQ(names.GetName(SystemLanguage::French), std::nullopt);
  EXPECT_EQ(names.GetName(SystemLanguage::German), "Sturz");
  // Added behind SetName's back, since SetName replaces an existing entry and would not leave two
  // for one language.
  names._localizedNames.push_back({SystemLanguage::German, "second"});
  EXPECT_EQ(names.GetName(SystemLanguage::German), "Sturz") << "the first entry wins";
}

}  // namespace
}  // namespace Tarnwick::Ostravane::Production
