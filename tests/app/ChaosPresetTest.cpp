// The game plays on whatever the outside services do: each services preset (a way for them to
// fail) plays a few levels headless to a clean end, and its failure shows in the records, so a
// preset that stopped failing, or a failure that stopped the game, is caught.
#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ProgramProcess.h"
#include "sdk/records/RecordReader.h"
#include "sdk/settings/ServicesSettings.h"

namespace App::Testing {
namespace {

using Lines = std::vector<nlohmann::ordered_json>;

std::size_t Count(const Lines& lines, const std::function<bool(const nlohmann::ordered_json&)>& match) {
  return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), match));
}
// A line without the field reads as "" and so does not match; a field present with a type other
// than text makes value() throw.
bool Call(const nlohmann::ordered_json& l, const char* call) { return l.value("call", "") == call; }

// What each preset's failure leaves in the records (service, and the check on its lines).
struct Evidence {
  // Picks which service's record is read back after the run.
  const char* service;
  // Used only in the failure message; the check itself is the function below.
  const char* what;
  std::function<bool(const Lines&)> holds;
};

// Keyed by the preset's exact name. The suite runs over the preset names the settings report, so
// each of them needs an entry here or its case fails before the program is started.
const std::map<std::string, Evidence> EVIDENCE = {
    {"no-fill", {"mediation", "no ad ever loads", [](const Lines& l) {
       return Count(l, [](const auto& x) { return x.value("callback", "") == "loaded"; }) == 0;
     }}},
    {"display-fails", {"mediation", "no ad is ever displayed", [](const Lines& l) {
       return Count(l, [](const auto& x) { return x.value("callback", "") == "displayed"; }) == 0;
     }}},
    {"analytics-down", {"firebase", "the backend answers unavailable", [](const Lines& l) {
       // Exactly one start must be recorded with this status, which sets it apart from
       // backend-silent, where no start is recorded at all.
       return Count(l, [](const auto& x) { return Call(x, "initialize") && x.value("status", "") == "unavailable"; }) == 1;
     }}},
    {"remote-config-garbage", {"firebase", "every fetch fails", [](const Lines& l) {
       // At least one fetch must have been tried, so an absence of fetches cannot pass for failing
       // ones. A fetch line without "ok" counts as a success and breaks the check.
       return Count(l, [](const auto& x) { return Call(x, "remote_config_fetch"); }) >= 1 &&
              Count(l, [](const auto& x) { return Call(x, "remote_config_fetch") && x.value("ok", true); }) == 0;
     }}},
    {"remote-config-timeout", {"http", "the remote config request times out", [](const Lines& l) {
       // The line is const here, and indexing a const object by a missing key is undefined, so
       // each matching "get" line must carry "error". Testing the call and address first keeps
       // other lines away from that lookup.
       return Count(l, [](const auto& x) {
         return Call(x, "get") && x.value("url", "").find("remote-config") != std::string::npos && x["error"].is_string();
       }) == 1;
     }}},
    {"ip-hang", {"http", "each of the seven IP services times out", [](const Lines& l) {
       // Counts request lines, not distinct services: a skipped request or a failed retry would
       // move the total off 7.
       return Count(l, [](const auto& x) {
         return Call(x, "get") && x.value("url", "").find("/ip/") != std::string::npos && x["error"].is_string();
       }) == 7;
     }}},
    {"backend-silent", {"firebase", "the backend never answers its start", [](const Lines& l) {
       return Count(l, [](const auto& x) { return Call(x, "initialize"); }) == 0;
     }}},
    {"adid-silent", {"firebase", "no start-up fetch without the advertising id", [](const Lines& l) {
       return Count(l, [](const auto& x) { return Call(x, "remote_config_fetch"); }) == 0;
     }}},
    {"attribution-silent", {"attribution", "attribution starts and never answers", [](const Lines& l) {
       // The single start proves attribution was really tried, so the missing answer means silence
       // rather than a service that never ran.
       return Count(l, [](const auto& x) { return Call(x, "start"); }) == 1 &&
              Count(l, [](const auto& x) { return Call(x, "attribution_changed"); }) == 0;
     }}},
};

class ChaosPreset : public ::testing::TestWithParam<std::string> {};

TEST_P(ChaosPreset, PlaysThreeLevelsToACleanEndAndItsFailureShowsInTheRecords) {
  const std::string preset = GetParam();
  const auto evidence = EVIDENCE.find(preset);
  // Must stop the test here, since the entry is dereferenced further down.
  ASSERT_NE(evidence, EVIDENCE.end()) << "preset " << preset << " has no evidence of its failure in this test";
  const auto dir = FreshFolder("chaos-" + preset);
  const auto report = dir / "report.json";
  const ProgramResult run = RunProgram({"--headless", "--levels", "3", "--buy", "Earning,Height", "--services-preset", preset,
                                        "--data-dir", (dir / "data").string(), "--report", report.string()},
                                       dir, std::chrono::seconds(180));
  // A failed run may leave no report to parse, so the test ends here and shows the program's error
  // output.
  ASSERT_EQ(run.status, 0) << run.err;
  const auto summary = nlohmann::json::parse(ReadFile(report));
  ASSERT_EQ(summary["levels"].size(), 3u);
  for (const auto& level : summary["levels"]) EXPECT_TRUE(level["success"].get<bool>()) << level;
  EXPECT_TRUE(summary["saved"].get<bool>());
  EXPECT_EQ(summary["final"]["completedLevelCount"], 3);
  // The run buys upgrades, so pay may have become Earning levels: no money left with Earning at
  // level 1 still sums to 1 and passes.
  EXPECT_GT(summary["final"]["money"].get<int>() + summary["final"]["upgrades"]["Earning"]["level"].get<int>(), 0)
      << "what the levels paid was kept";

  // The records are read from the same data folder the program was given, once it has ended.
  const Lines lines = Sdk::Records::ReadRecord(dir / "data", evidence->second.service);
  EXPECT_TRUE(evidence->second.holds(lines)) << preset << ": expected in " << evidence->second.service
                                             << ".jsonl: " << evidence->second.what;
  // A failed ASSERT returns before this line and leaves the folder for inspection; a failed EXPECT
  // does not, and the folder is removed.
  std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Presets, ChaosPreset, ::testing::ValuesIn(Sdk::Settings::ServicesPresetNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           // Test names may hold only letters, digits and underscores, so
                           // "no-fill" becomes "no_fill". Two presets differing only in dash and
                           // underscore would clash.
                           std::string name = info.param;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

}  // namespace
}  // namespace App::Testing
