// The program boots through the boot scene: the records of a headless level show the start-up
// calls, `ketterfall events` prints them, and bad service settings stop it with exit status 2.
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "app/ProgramProcess.h"
#include "sdk/records/RecordReader.h"

namespace {

using App::Testing::FreshFolder;
using App::Testing::ProgramProcess;

// Runs the real program as a child process and judges it by its exit status, its output and the
// files in its data folder. The first test plays one headless level, reads the records it left,
// and then starts a second process on the same folder to print them. The other two tests put a
// services.json in the data folder before the start and expect a refusal: exit status 2 and a
// single error line that names the file.
TEST(ProgramBoot, AHeadlessLevelBootsThroughTheServicesAndTheirRecordsShowTheStartUpCalls) {
  const auto dir = FreshFolder("boot-level");
  const auto out = FreshFolder("boot-level-out");
  {
    // The inner block ends the process object before the records are read, and Wait has by then
    // seen the program exit.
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
    // The search only moves forward, so each call must be found after the one before it, with
    // anything in between. A remote_config_activate recorded only before remote_config_fetch would
    // fail.
    auto next = calls.begin();
    for (const auto& call : e.calls) {
      next = std::find(next, calls.end(), call);
      ASSERT_NE(next, calls.end()) << "no " << call << " in its place among " << ::testing::PrintToString(calls);
      // Stepping past the match keeps one recorded call from serving for two expected ones.
      ++next;
    }
  }
  ProgramProcess events({"events", "--data-dir", dir.string(), "--service", "mediation"}, out);
  ASSERT_EQ(events.Wait(std::chrono::seconds(30)), 0) << events.Err();
  EXPECT_NE(events.Out().find("mediation callback sdk_initialized"), std::string::npos) << events.Out();
  EXPECT_EQ(events.Out().find("ketterfall-android-mediation-key"), std::string::npos) << "keys only as fingerprints";
}

TEST(ProgramBoot, ServiceSettingsThatAreWrongStopTheProgramWithOneLineNamingFileAndKey) {
  // `names` is a part of the error line to look for. The NUL case gives its length, 31, because a
  // plain C string would end at the NUL: 16 bytes of valid JSON, the NUL as byte 17, then 14 more
  // bytes.
  const struct {
    std::string text;
    const char* names;
  } cases[] = {
      {R"({"mediation": {"interstitial": {"fill": "always"}}})", "mediation.interstitial.fill"},
      {R"({"ipLookup": )", "does not parse"},
      {R"({"records": {"maxBytes": -1}})", "records.maxBytes: expected a whole number from 4096 to 16777216, got -1"},
      {R"({"serviceLayer": {"androidAdManagerConfig": {"interstitialAdUnits": [{"name": "a", "id": 5}]}}})",
       "serviceLayer.androidAdManagerConfig.interstitialAdUnits[0].id: expected a string, got a number"},
      {R"({"serviceLayer": {"androidAdManagerConfig": {"interstitialAdUnits": [1]}}})",
       "serviceLayer.androidAdManagerConfig.interstitialAdUnits[0]: expected an object"},
      {R"({"serviceLayer": {"androidAdManagerConfig": {"rewardedAdUnits": [{}]}}})",
       "serviceLayer.androidAdManagerConfig.rewardedAdUnits[0].id: missing"},
      {R"({"review": {"requestError": 5}})", "review.requestError: expected a string, got a number"},
      {R"({"reviews": {}})", "reviews: not a setting"},
      {R"({"analyticsBackend": {"latencySeconds": 2147483648}})", "analyticsBackend.latencySeconds: expected a number from 0 to 86400"},
      {R"({"mediation": {"interstitial": {"showSeconds": 1e308}}})", "mediation.interstitial.showSeconds: expected a number"},
      {R"({"mediation": {"adInfo": {"revenue": 10}}})", "mediation.adInfo.revenue: expected a number from 0 to 1"},
      {R"({"remoteConfig": {"retriesOnFailure": 2.5}})", "remoteConfig.retriesOnFailure: expected a whole number"},
      {std::string("{\"ipLookup\": {}}\0{\"records\": 1}", 31), "does not parse: a NUL byte at byte 17"},
      {[] {
         // Balanced JSON of 700,001 bytes, under the 1 MiB size limit, so only its depth can be
         // the reason for refusal. A parser that recursed once per level could run out of stack on
         // it.
         std::string deep;
         for (int i = 0; i < 100000; ++i) deep += "{\"a\": ";
         return deep + "1" + std::string(100000, '}');
       }(),
       "does not parse: nested deeper than 32 levels"},
  };
  for (const auto& c : cases) {
    // Only the start of the text goes into the trace, since the nested case would fill the test
    // output.
    SCOPED_TRACE(c.text.substr(0, 100));
    const auto dir = FreshFolder("boot-settings");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // program starts.
    std::ofstream(dir / "services.json") << c.text;
    ProgramProcess run({"--headless", "--levels", "1", "--data-dir", dir.string()}, FreshFolder("boot-settings-out"));
    EXPECT_EQ(run.Wait(std::chrono::seconds(60)), 2);
    const std::string err = run.Err();
    EXPECT_NE(err.find((dir / "services.json").string()), std::string::npos) << err;
    EXPECT_NE(err.find(c.names), std::string::npos) << err;
    // Exactly one newline means one line of error, even for input that is wrong in many places.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_FALSE(std::filesystem::exists(dir / "prefs.db")) << "refused before the folder is touched";
  }
}

TEST(ProgramBoot, ASettingsFileThatIsNotASmallRegularFileIsRefusedWithoutBeingRead) {
  namespace fs = std::filesystem;
  // Opening a FIFO for reading can block until a writer comes, and /dev/zero never ends, so the
  // kind of file must be checked before any read. The last case is "{}" plus 1,048,575 spaces,
  // 1,048,577 bytes in all; it is still valid JSON, so only its size can refuse it.
  const struct {
    const char* kind;
    void (*make)(const fs::path& file);
    const char* names;
  } cases[] = {
      {"a FIFO with no writer", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }, "is not a regular file"},
      {"a link to /dev/zero", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }, "is not a regular file"},
      {"a folder", [](const fs::path& f) { fs::create_directory(f); }, "is not a regular file"},
      {"one byte over 1 MiB",
       [](const fs::path& f) { std::ofstream(f) << "{}" << std::string((1u << 20) - 1, ' '); },
       "is larger than 1048576 bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    const auto dir = FreshFolder("boot-settings-kind");
    c.make(dir / "services.json");
    ProgramProcess run({"--headless", "--levels", "1", "--data-dir", dir.string()}, FreshFolder("boot-settings-out"));
    // The time limit also turns a program that hangs on the file into a failed test.
    EXPECT_EQ(run.Wait(std::chrono::seconds(30)), 2);
    const std::string err = run.Err();
    // The reason must follow the path directly, so a message that only mentions both somewhere
    // does not pass.
    EXPECT_NE(err.find((dir / "services.json").string() + ": " + c.names), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  }
}

}  // namespace
