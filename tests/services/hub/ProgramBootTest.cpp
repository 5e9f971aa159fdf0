// The program boots through the boot scene: the records of a headless level show the start-up
// calls, `ketterfall events` prints them, and bad service settings stop it with exit status 2.
#include <algorithm>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "app/ProgramProcess.h"
#include "sdk/records/RecordReader.h"

namespace {

using App::Testing::FreshFolder;
using App::Testing::ProgramProcess;

TEST(ProgramBoot, AHeadlessLevelBootsThroughTheServicesAndTheirRecordsShowTheStartUpCalls) {
  const auto dir = FreshFolder("boot-level");
  const auto out = FreshFolder("boot-level-out");
  {
    ProgramProcess run({"--headless", "--levels", "1", "--data-dir", dir.string()}, out);
    ASSERT_EQ(run.Wait(std::chrono::seconds(120)), 0) << run.Err();
  }
  const struct {
    const char* service;
    std::vector<std::string> calls;
  } expected[] = {
      {"attribution", {"start"}},
      {"gameanalytics", {"initialize", "set_event_submission"}},
      {"facebook", {"initialize", "activate_app"}},
      {"firebase", {"initialize", "remote_config_fetch", "remote_config_activate", "set_analytics_collection"}},
      {"mediation", {"initialize", "callback"}},
  };
  for (const auto& e : expected) {
    SCOPED_TRACE(e.service);
    // The start-up calls in this order; what the services report meanwhile (user properties,
    // the remote configuration's events) may come between them.
    const auto calls = Sdk::Records::CallsOfLastRun(dir, e.service);
    auto next = calls.begin();
    for (const auto& call : e.calls) {
      next = std::find(next, calls.end(), call);
      ASSERT_NE(next, calls.end()) << "no " << call << " in its place among " << ::testing::PrintToString(calls);
      ++next;
    }
  }
  ProgramProcess events({"events", "--data-dir", dir.string(), "--service", "mediation"}, out);
  ASSERT_EQ(events.Wait(std::chrono::seconds(30)), 0) << events.Err();
  EXPECT_NE(events.Out().find("mediation callback sdk_initialized"), std::string::npos) << events.Out();
  EXPECT_EQ(events.Out().find("ketterfall-android-mediation-key"), std::string::npos) << "keys only as fingerprints";
}

TEST(ProgramBoot, ServiceSettingsThatAreWrongStopTheProgramWithOneLineNamingFileAndKey) {
  const struct {
    const char* text;
    const char* names;
  } cases[] = {
      {R"({"mediation": {"interstitial": {"fill": "always"}}})", "mediation.interstitial.fill"},
      {R"({"ipLookup": )", "does not parse"},
      {R"({"records": {"maxBytes": -1}})", "records.maxBytes: expected a number from 4096 to 16777216, got -1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto dir = FreshFolder("boot-settings");
    std::ofstream(dir / "services.json") << c.text;
    ProgramProcess run({"--headless", "--levels", "1", "--data-dir", dir.string()}, FreshFolder("boot-settings-out"));
    EXPECT_EQ(run.Wait(std::chrono::seconds(60)), 2);
    const std::string err = run.Err();
    EXPECT_NE(err.find((dir / "services.json").string()), std::string::npos) << err;
    EXPECT_NE(err.find(c.names), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_FALSE(std::filesystem::exists(dir / "prefs.db")) << "refused before the folder is touched";
  }
}

}  // namespace
