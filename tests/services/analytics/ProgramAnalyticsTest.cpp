// Two headless levels through the whole program: each service's record holds the game's level
// events in that service's own form, the backend's with the merged parameters in order and typed.
#include <filesystem>

#include <gtest/gtest.h>

#include "app/ProgramProcess.h"
#include "sdk/records/RecordReader.h"

namespace {

using App::Testing::FreshFolder;
using App::Testing::ProgramProcess;
using Json = nlohmann::ordered_json;

// Runs the built program as a separate process and judges it by the record files it leaves in its
// data folder. This helper picks one service's lines for one kind of call and keeps their order,
// which the test relies on when it compares sequences. The program has to exit before the files
// are read. The test then goes through three services in turn and finally starts the program again
// to list the same folder.
std::vector<Json> Lines(const std::filesystem::path& dir, const std::string& service, const std::string& call) {
  std::vector<Json> out;
  for (auto& line : Sdk::Records::ReadRecord(dir, service))
    if (line["call"] == call) out.push_back(line);
  return out;
}

TEST(ProgramAnalytics, TwoHeadlessLevelsReachEveryServiceWithTheLevelEventsInItsOwnForm) {
  const auto dir = FreshFolder("analytics-levels");
  const auto out = FreshFolder("analytics-levels-out");
  {
    // The inner block ends the process object before its records are read. The data folder and the
    // output folder are separate, so captured output does not mix with the records.
    ProgramProcess run({"--headless", "--levels", "2", "--data-dir", dir.string()}, out);
    ASSERT_EQ(run.Wait(std::chrono::seconds(120)), 0) << run.Err();
  }
  // Two levels give two pairs of first touch and completion, so the index divided by two is the
  // level.
  const std::vector<std::string> order{"GD_LevelFirstTouch", "GD_LevelComplete", "GD_LevelFirstTouch", "GD_LevelComplete"};

  std::vector<Json> logged;
  // Searching from position 0 makes this a test for the GD_ prefix; other logged events are
  // skipped.
  for (auto& line : Lines(dir, "firebase", "log_event"))
    if (line["name"].get<std::string>().rfind("GD_", 0) == 0) logged.push_back(line);
  ASSERT_EQ(logged.size(), order.size());
  for (std::size_t i = 0; i < logged.size(); ++i) {
    SCOPED_TRACE(i);
    const auto& params = logged[i]["params"];
    // Indexes 0 and 1 belong to level 0 with tag L01, indexes 2 and 3 to level 1 with tag L02.
    const std::string level = std::to_string(i / 2);
    const std::string tag = i < 2 ? "L01" : "L02";
    EXPECT_EQ(logged[i]["name"], order[i]);
    std::vector<std::string> keys;
    // A parameter is recorded as a triple of key, type and value, so p[0] is the key.
    for (const auto& p : params) keys.push_back(p[0]);
    const std::vector<std::string> expectedKeys =
        order[i] == "GD_LevelFirstTouch"
            ? std::vector<std::string>{"LevelIndex", "LevelTag", "PrevOppLevelIndex"}
            : std::vector<std::string>{"LevelIndex", "LevelTag", "m_LevelDuration", "IsSuccess", "PrevOppLevelIndex"};
    // The autoplayer presses the play field, not a control, so no trigger is named.
    EXPECT_EQ(keys, expectedKeys) << params.dump();
    EXPECT_EQ(params[0], Json::array({"LevelIndex", "string", level}));
    EXPECT_EQ(params[1], Json::array({"LevelTag", "string", tag}));
    // The last key is PrevOppLevelIndex, as checked above. Its type is compared here but not its
    // value.
    EXPECT_EQ(params.back()[1], "string");
    if (order[i] == "GD_LevelComplete") {
      EXPECT_EQ(params[2][1], "double");
      EXPECT_GT(params[2][2].get<double>(), 1.0) << "the level took its seconds";
      // This backend gets the flag as the text "1"; the app events further down carry the number
      // 1.
      EXPECT_EQ(params[3], Json::array({"IsSuccess", "string", "1"}));
    }
  }

  std::vector<std::string> design, app;
  // The level events among everything else the services report (the ads' events too).
  const auto isLevelEvent = [](const Json& line, const char* field) {
    // The named field has to be present and hold text, because get throws on another type.
    return line[field].get<std::string>().rfind("GD_", 0) == 0;
  };
  for (auto& line : Lines(dir, "gameanalytics", "design_event")) {
    if (!isLevelEvent(line, "event")) continue;
    design.push_back(line["event"]);
    // A design event here is a bare name: the level parameters are not squeezed into its value.
    EXPECT_EQ(line["value"], nullptr);
  }
  EXPECT_EQ(design, order);
  std::vector<Json> appEvents;
  for (auto& line : Lines(dir, "facebook", "log_app_event"))
    if (isLevelEvent(line, "name")) appEvents.push_back(line);
  for (auto& line : appEvents) app.push_back(line["name"]);
  EXPECT_EQ(app, order);
  // Stops the test before index 3 is used on a shorter list.
  ASSERT_EQ(appEvents.size(), order.size());
  EXPECT_EQ(appEvents[3]["params"]["LevelTag"], "L02");
  EXPECT_EQ(appEvents[3]["params"]["IsSuccess"], 1) << "the app events keep the numbers as numbers";
  EXPECT_TRUE(appEvents[3]["params"]["m_LevelDuration"].is_number());

  // The events command reads the folder of the finished run, so it must come before the folders
  // are removed.
  ProgramProcess events({"events", "--data-dir", dir.string(), "--grep", "GD_LevelComplete"}, out);
  ASSERT_EQ(events.Wait(std::chrono::seconds(30)), 0) << events.Err();
  EXPECT_NE(events.Out().find("firebase log_event GD_LevelComplete"), std::string::npos) << events.Out();
  std::filesystem::remove_all(dir);
  std::filesystem::remove_all(out);
}

}  // namespace
