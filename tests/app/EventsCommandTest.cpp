// `ketterfall events`: readable lines, newest last across services and runs, filters.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>
#include <unistd.h>

#include "app/EventsCommand.h"
#include "app/StopSignal.h"
#include "sdk/records/RecordReader.h"
#include "sdk/records/RecordWriter.h"

namespace {

namespace fs = std::filesystem;

// Each test runs the events command inside the test process on record files it wrote itself, and
// checks the lines that come out. SetUp seeds the two services haptics and http, and the merge and
// filter tests count on exactly those lines. Tests that add a service of their own filter by its
// name, so the seeded lines do not enter their counts. The two follow tests need a way to end the
// command: one runs it on a thread and requests a stop, the other ends it through the betweenReads
// hook.
class EventsCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run side by side apart. Tests in one process share
    // the path, so whatever an earlier one left is removed first.
    dir = fs::temp_directory_path() / ("kf-events-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "services");
    // Time starts again at 0 with each run: run 2's stop at 0.25 is newer than run 1's preset at
    // 1.5, so sorting by t alone would put them the wrong way round.
    Write("haptics", {R"({"t": 0, "call": "run_started", "run": 1})", R"({"t": 1.5, "call": "preset", "name": "LightImpact"})",
                      R"({"t": 0, "call": "run_started", "run": 2})", R"({"t": 0.25, "call": "stop"})"});
    Write("http", {R"({"t": 0, "call": "run_started", "run": 1})",
                   R"({"t": 0.75, "call": "get", "url": "http://127.0.0.1/x", "status": 200})",
                   R"({"t": 9.0, "call": "get", "url": "http://127.0.0.1/y", "status": 404)"});  // torn by a crash
  }
  void TearDown() override { fs::remove_all(dir); }
  // An existing file of that name is replaced, not added to. The suffix ".jsonl.1" writes the
  // rolled-over file instead of the current one.
  void Write(const std::string& service, const std::vector<std::string>& lines, const std::string& suffix = ".jsonl") {
    std::ofstream out(dir / "services" / (service + suffix));
    for (auto& l : lines) out << l << "\n";
  }
  // The query is a copy whose dataDir is always overwritten, so callers may leave its first field
  // as {}. A wrong status is reported with the command's error text, and the lines are still
  // returned.
  std::vector<std::string> Run(App::EventsQuery query, int expectedStatus = 0) {
    query.dataDir = dir;
    std::ostringstream out, err;
    EXPECT_EQ(App::RunEventsCommand(query, out, err), expectedStatus) << err.str();
    std::vector<std::string> lines;
    std::istringstream in(out.str());
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
  }
  fs::path dir;
};

TEST_F(EventsCommand, MergesServicesNewestLastAndSkipsTornLines) {
  const auto lines = Run({});
  ASSERT_EQ(lines.size(), 6u);
  // Of the seven seeded lines six are whole. Indexes 0 and 1 are the run_started lines of run 1,
  // then follow http at 0.75, haptics at 1.5, run 2's start and its stop at 0.25.
  EXPECT_NE(lines[2].find("http get url=http://127.0.0.1/x status=200"), std::string::npos) << lines[2];
  EXPECT_NE(lines[3].find("haptics preset name=LightImpact"), std::string::npos) << lines[3];
  EXPECT_NE(lines[5].find("haptics stop"), std::string::npos) << "the second run comes after the first";
}

TEST_F(EventsCommand, FiltersByServiceAndText) {
  EXPECT_EQ(Run({{}, std::string("http")}).size(), 2u);
  // The empty service leaves all services in, so only the text filter narrows the result to one
  // line.
  const auto preset = Run({{}, std::nullopt, std::string("LightImpact")});
  ASSERT_EQ(preset.size(), 1u);
  EXPECT_EQ(preset[0], "    1.500 haptics preset name=LightImpact");
  // A service without any record is an error with status 1, not an empty success.
  Run({{}, std::string("nosuchservice")}, 1);
}

TEST_F(EventsCommand, ReadsTheRolledOverFileFirstAndKeepsItsRunAcrossTheRollover) {
  Write("mediation", {R"({"t": 0, "call": "run_started", "run": 3})", R"({"t": 5.0, "call": "hide", "format": "banner"})"},
        ".jsonl.1");
  // The run_continued line carries the run number over the rollover. It ties the 7.0 line to run
  // 3, whose beginning lies in the older file.
  Write("mediation", {R"({"t": 6.0, "call": "run_continued", "run": 3})",
                      R"({"t": 7.0, "call": "show", "format": "interstitial", "unit": "i1"})",
                      R"({"t": 0, "call": "run_started", "run": 4})", R"({"t": 0.5, "call": "hide", "format": "banner"})"});
  const auto lines = Run({{}, std::string("mediation")});
  // Two lines come from the old file and four from the new one; run_continued is printed too and
  // takes index 2.
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_NE(lines[1].find("5.000 mediation hide banner"), std::string::npos) << lines[1];
  EXPECT_NE(lines[3].find("7.000 mediation show interstitial unit=i1"), std::string::npos)
      << "run 3 goes on in the new file, before run 4: " << lines[3];
  EXPECT_NE(lines[5].find("0.500 mediation hide banner"), std::string::npos) << lines[5];
}

TEST_F(EventsCommand, TheServicesCallsReadAsOneShortLineEach) {
  const struct {
    const char* service;
    const char* line;
    const char* text;
  } cases[] = {
      {"firebase", R"({"t": 1, "call": "log_event", "name": "GD_LevelComplete", "params": [["LevelIndex", "long", 3], ["m_x", "double", 0.5]]})",
       "firebase log_event GD_LevelComplete params={LevelIndex=3, m_x=0.5}"},
      {"mediation", R"({"t": 1, "call": "callback", "callback": "loaded", "format": "rewarded", "unit": "r1", "adInfo": {"revenue": 0.002}})",
       "mediation callback loaded rewarded unit=r1 adInfo={revenue=0.002}"},
      {"attribution", R"({"t": 1, "call": "track_event", "token": "abc1", "callback": [["k", "v"]], "revenue": null})",
       "attribution track_event abc1 callback={k=v} revenue=-"},
      {"gameanalytics", R"({"t": 1, "call": "design_event", "event": "Level:1", "value": null})",
       "gameanalytics design_event Level:1 value=-"},
      {"facebook", R"({"t": 1, "call": "log_app_event", "name": "fb_level", "valueToSum": 2.5, "params": {"a": "b"}})",
       "facebook log_app_event fb_level valueToSum=2.5 params={a=b}"},
  };
  // FormatRecord is called directly, without files. The cases show that a list of pairs and an
  // object print alike as {k=v}, that the type tag in a typed parameter is dropped, and that null
  // prints as a dash.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.service);
    EXPECT_EQ(App::FormatRecord(c.service, c.line), std::string("    1.000 ") + c.text);
  }
}

TEST_F(EventsCommand, FollowingNoticesARolloverAndMissesNoLineOfEitherFile) {
  const auto file = dir / "services" / "webview.jsonl";
  Write("webview", {R"({"t": 0, "call": "run_started", "run": 1})", R"({"t": 1.0, "call": "load", "page": "a"})"});
  std::ostringstream out, err;
  App::EventsQuery query;
  query.dataDir = dir;
  query.service = "webview";
  query.follow = true;
  // With follow set the command returns only when stopped, hence the thread. Its output is read
  // only after the join, so the two threads never use the stream at once.
  std::thread follower([&] { App::RunEventsCommand(query, out, err); });
  // This gives the follower time to read the first file, so that the next line and the rollover
  // reach it in the middle of following.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  // The game writes one more line, then its writer rolls the file over and goes on in a new one.
  { std::ofstream(file, std::ios::app) << R"({"t": 2.0, "call": "load", "page": "b"})" << "\n"; }
  // The rename leaves the content in place under the new name, so line b may still be unread when
  // the file moves.
  fs::rename(file, file.string() + ".1");
  Write("webview", {R"({"t": 2.5, "call": "run_continued", "run": 1})", R"({"t": 3.0, "call": "load", "page": "c"})"});
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  // The stop must come before the join, which would otherwise wait forever.
  App::RequestStop();
  follower.join();
  const std::string text = out.str();
  for (const char* page : {"load a", "load b", "load c"}) EXPECT_NE(text.find(page), std::string::npos) << page << " in:\n" << text;
  EXPECT_LT(text.find("load b"), text.find("load c"));
  // The loop above proved that the text is there, so equal first and last positions mean it was
  // printed exactly once.
  EXPECT_EQ(text.find("load a"), text.rfind("load a")) << "the rolled-over file is not read again from its start";
}

TEST_F(EventsCommand, FollowingMissesNoLineWhenTheFileRollsOverTwiceBetweenTwoReads) {
  // The game's own writer, with a bound small enough that one long line rolls the file over.
  Sdk::Records::RecordWriter writer("webview", dir, 200);
  writer.Write(1.0, "load", {{"page", "a"}});
  writer.Flush();
  // A padded line takes at least 160 of the 200 bytes, so b and c cannot share a file.
  const std::string padding(160, 'x');
  int reads = 0;
  App::EventsQuery query;
  query.dataDir = dir;
  query.service = "webview";
  query.follow = true;
  query.pollInterval = std::chrono::milliseconds(1);
  App::RequestStop();  // an earlier follow in this process was stopped; this one still follows
  // The hook replaces threads and sleeps: the first call makes both rollovers between two reads
  // and returns true, the second returns false and ends the follow.
  query.betweenReads = [&] {
    if (++reads == 1) {
      // b ends the file being read, c the one after it; both are rolled over before the next read.
      for (const char* page : {"b", "c"}) {
        writer.Write(2.0, "load", {{"page", page}, {"padding", padding}});
        writer.Flush();
      }
      writer.Write(3.0, "load", {{"page", "d"}});
      writer.Flush();
    }
    return reads < 2;
  };
  std::ostringstream out, err;
  ASSERT_EQ(App::RunEventsCommand(query, out, err), 0) << err.str();
  // Without this check the test could pass although no rollover ever took place.
  ASSERT_TRUE(fs::exists(dir / "services" / "webview.jsonl.1"));
  std::vector<std::string> pages;
  std::istringstream lines(out.str());
  for (std::string line; std::getline(lines, line);)
    if (const auto at = line.find(" load "); at != std::string::npos) pages.push_back(line.substr(at + 6, 1));
  // Comparing the whole list catches a lost page, a repeated one and a wrong order alike.
  EXPECT_EQ(pages, (std::vector<std::string>{"a", "b", "c", "d"})) << out.str();
}

TEST_F(EventsCommand, ControlBytesOfOutsideAnswersAreEscapedAndTheRecordStaysExact) {
  // A remote answer that would clear the screen and retitle the terminal window.
  const std::string hostile = "\x1b[2J\x1b]0;owned\x07\r\n\xc2\x9b" "1m";
  Sdk::Records::RecordWriter writer("webview", dir);
  writer.Write(1.0, "load", {{"page", hostile}});
  writer.Flush();
  const auto lines = Run({dir, std::string("webview")});
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], R"(    1.000 webview load \x1b[2J\x1b]0;owned\x07\r\n\u009b1m)");
  // Escaping belongs to printing only: the stored value reads back byte for byte.
  EXPECT_EQ(Sdk::Records::ReadRecord(dir, "webview").back()["page"], hostile);
}

}  // namespace
