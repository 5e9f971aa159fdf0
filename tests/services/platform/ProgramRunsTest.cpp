// The program's runs: two headless runs on one data folder send the pixel page's first-time
// events in the first and the returning events in the second (and `ketterfall events` shows
// them); the link the program is opened with reaches the deep-link parser, and its warning reaches
// the terminal with the link's control bytes escaped.
#include <gtest/gtest.h>

#include "app/ProgramProcess.h"
#include "sdk/records/RecordReader.h"

namespace {

using App::Testing::FreshFolder;
using App::Testing::ProgramProcess;

// The record keeps growing across runs on the same folder, so the entries of the latest run are
// those after the last "run_started". Without such an entry the start stays 0 and the whole record
// is read.
std::vector<std::string> ScriptsOfLastRun(const std::filesystem::path& dir) {
  std::vector<std::string> scripts;
  const auto lines = Sdk::Records::ReadRecord(dir, "webview");
  std::size_t start = 0;
  // There is no break on purpose: each later marker overwrites the earlier one, so the last run
  // wins.
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i]["call"] == "run_started") start = i;
  for (std::size_t i = start; i < lines.size(); ++i)
    if (lines[i]["call"] == "evaluate")
      scripts.push_back(lines[i]["script"].get<std::string>() + "=" + lines[i]["result"].get<std::string>());
  return scripts;
}

TEST(ProgramPixel, TheFirstRunSendsTheFirstTimeEventsAndTheSecondTheReturningOnes) {
  // Both runs share this one folder. Asking for a new one inside the loop would make the second
  // run a first run again.
  const auto dir = FreshFolder("pixel-runs");
  const auto out = FreshFolder("pixel-runs-out");
  // The order here is the order of the runs. Each text is a script and its recorded result joined
  // by "=", so a trailing "=0" means the script was evaluated with result "0".
  const std::vector<std::string> expected[] = {
      {"fbq('trackCustom', 'FirstTimePlaying');=0", "snaptr('track', 'CUSTOM_EVENT_1');=0"},
      {"fbq('trackCustom', 'NotFirstTimePlaying');=0", "snaptr('track', 'CUSTOM_EVENT_2');=0"},
  };
  for (const auto& scripts : expected) {
    ProgramProcess run({"--headless", "--levels", "1", "--data-dir", dir.string()}, out);
    ASSERT_EQ(run.Wait(std::chrono::seconds(120)), 0) << run.Err();
    EXPECT_EQ(ScriptsOfLastRun(dir), scripts);
  }
  // The command reads the same folder after both runs have exited, so its output is expected to
  // cover the two of them, unlike the helper above.
  ProgramProcess events({"events", "--data-dir", dir.string(), "--service", "webview", "--grep", "evaluate"}, out);
  ASSERT_EQ(events.Wait(std::chrono::seconds(30)), 0) << events.Err();
  EXPECT_NE(events.Out().find("FirstTimePlaying"), std::string::npos) << events.Out();
  EXPECT_NE(events.Out().find("NotFirstTimePlaying"), std::string::npos) << events.Out();
}

TEST(ProgramDeepLink, TheOpeningLinkIsReadAtStartUpAndAMalformedOneWarnsOnceWithoutStoppingTheRun) {
  const auto out = FreshFolder("deeplink-out");
  const struct {
    std::string link;
    int warnings;
  } cases[] = {
      {"ketterfall://open?{campaign},{summer}/{level},{12}", 0},
      {"ketterfall://open?{campaign},{summer}/oops/campaign,x", 1},
      {"ketterfall://open?a,1/" + std::string(5000, 'x'), 1},
  };
  // Each link gets its own data folder, and the exit code must be 0 even for the malformed ones.
  for (const auto& c : cases) {
    // The cut keeps the 5000-character link from filling the failure output.
    SCOPED_TRACE(c.link.substr(0, 60));
    const auto dir = FreshFolder("deeplink");
    ProgramProcess run({"--headless", "--levels", "1", "--data-dir", dir.string(), "--open-link", c.link}, out);
    ASSERT_EQ(run.Wait(std::chrono::seconds(120)), 0) << run.Err();
    int warnings = 0;
    // Stepping one past each hit stops the search from finding the same warning again; it ends
    // when nothing more is found.
    for (std::size_t at = 0; (at = run.Err().find("DeepLinkManager ->", at)) != std::string::npos; ++at) ++warnings;
    EXPECT_EQ(warnings, c.warnings) << run.Err();
  }
}

TEST(ProgramDeepLink, ALinksControlBytesReachTheTerminalEscaped) {
  const auto out = FreshFolder("deeplink-escape-out");
  const auto dir = FreshFolder("deeplink-escape");
  // A link that would clear the screen and retitle the window if its warning printed it raw.
  ProgramProcess run({"--headless", "--frames", "3", "--data-dir", dir.string(), "--open-link",
                      "ketterfall://x\x1b[2J\x1b]0;owned\x07\r"},
                     out);
  ASSERT_EQ(run.Wait(std::chrono::seconds(60)), 0) << run.Err();
  const std::string err = run.Err();
  EXPECT_NE(err.find(R"(link "ketterfall://x\x1b[2J\x1b]0;owned\x07\r")"), std::string::npos) << err;
  for (const char c : err) EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20) << int(c);
}

}  // namespace
