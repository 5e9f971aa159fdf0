// The page host: only packaged pages, the page's own scripts really run (the trackers' queues
// fill), a script that throws or runs out of heap answers a non-"0" code without a crash, and one
// that does not end is stopped at its time limit.
#include <chrono>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/assets/ContentData.h"
#include "sdk/webview/PageHost.h"

namespace Sdk::WebView {
namespace {

// Each test gets its own folder under the system's temporary one, named after the running test,
// and hands it to a PageHost as the packaged folder. TearDown removes it with everything the test
// wrote.
class PageHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = std::filesystem::temp_directory_path() /
             ("kf-pagehost-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  // The temporary stream closes at the end of the statement, so the html is on disk before a host
  // loads it. Writing the same name again replaces the old content, which the endless-loop test
  // relies on.
  void Page(const std::string& name, const std::string& html) { std::ofstream(folder / name) << html; }
  std::filesystem::path folder;
};

TEST_F(PageHostTest, ThePackagedPixelPageDefinesBothTrackersAndQueuesTheirCalls) {
  PageHost host(Engine::ContentData::ContentDirectory() / "web");
  const PageLoad load = host.Load("localpixel.html");
  ASSERT_TRUE(load.ok) << load.error;
  EXPECT_TRUE(load.scriptErrors.empty());
  EXPECT_EQ(load.skippedExternalScripts, 0) << "the page refers to no outside script";
  // Both lengths are read before the calls and compared later, rather than with zero, because the
  // page's own scripts may already have queued something.
  const std::string before = host.Evaluate("fbq.queue.length + ',' + snaptr.queue.length").value;
  EXPECT_EQ(host.Evaluate("fbq('trackCustom', 'FirstTimePlaying');").code, RESULT_OK);
  EXPECT_EQ(host.Evaluate("snaptr('track', 'CUSTOM_EVENT_1');").code, RESULT_OK);
  // The entry must be an array that holds the arguments in call order without the function's name.
  EXPECT_EQ(host.Evaluate("fbq.queue[fbq.queue.length - 1].join('|')").value, "trackCustom|FirstTimePlaying");
  EXPECT_NE(host.Evaluate("fbq.queue.length + ',' + snaptr.queue.length").value, before);
}

TEST_F(PageHostTest, ScriptsThatFailAnswerANonZeroCodeAndThePageLivesOn) {
  Page("p.html", "<script>var kept = 41;</script><script src=\"https://example.invalid/t.js\"></script>"
                 "<script>throw new Error('page script');</script>");
  // The heap is only 1 MiB here, so the script that keeps growing an array runs out of it quickly.
  PageHost host(folder, 1u << 20);
  const PageLoad load = host.Load("p.html");
  // A script that throws does not fail the load: its error goes into scriptErrors and ok stays
  // true. A script stopped at the time limit does fail it, as the endless-loop test shows.
  ASSERT_TRUE(load.ok) << load.error;
  EXPECT_EQ(load.skippedExternalScripts, 1);
  ASSERT_EQ(load.scriptErrors.size(), 1u);
  const struct {
    const char* script;
    const char* code;
  } cases[] = {
      {"undefinedTracker('track');", RESULT_THREW},
      {"throw 'x';", RESULT_THREW},
      {"function (", RESULT_THREW},  // does not compile
      {"var a = []; for (;;) a.push(new Array(1000).join('x') + a.length);", RESULT_OUT_OF_MEMORY},
      {"kept + 1", RESULT_OK},
  };
  // All cases run on one host and one page, so the order matters: the last case must still answer
  // RESULT_OK after the heap ran out just before it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    EXPECT_EQ(host.Evaluate(c.script).code, c.code);
  }
  EXPECT_EQ(host.Evaluate("kept + 1").value, "42") << "the page's state survived its failed scripts";
}

// Loops a script cannot leave by itself, also when it catches what stops it.
const char* const ENDLESS[] = {
    "for (;;) {}",
    "while (true) { try { for (;;) {} } catch (e) {} finally { } }",
    "function f() { return f() + f(); } for (;;) { try { f(); } catch (e) {} }",
};

TEST_F(PageHostTest, AScriptThatDoesNotEndIsStoppedAtItsTimeLimitWhileLoadingAndWhenEvaluated) {
  constexpr double LIMIT = 0.05;
  // In the third loop the recursion overflows the stack again and again and the script catches
  // that error each time, so only the time limit can end it.
  for (const char* loop : ENDLESS) {
    SCOPED_TRACE(loop);
    const auto start = std::chrono::steady_clock::now();
    Page("loops.html", std::string("<script>var before = 1;</script><script>") + loop + "</script>");
    PageHost host(folder, PageHost::DEFAULT_HEAP_BYTES, LIMIT);
    const PageLoad load = host.Load("loops.html");
    EXPECT_FALSE(load.ok) << "a page whose script never ends never finishes loading";
    EXPECT_TRUE(load.timedOut);
    EXPECT_NE(load.error.find("time limit"), std::string::npos) << load.error;

    // The same host loads a second page after the timed-out one, so a stopped load must leave it
    // usable. The loop then runs through Evaluate, where being stopped costs only that evaluation
    // and kept is still 41.
    Page("ok.html", "<script>var kept = 41;</script>");
    ASSERT_TRUE(host.Load("ok.html").ok);
    const ScriptResult stopped = host.Evaluate(loop);
    EXPECT_EQ(stopped.code, RESULT_TIMED_OUT) << stopped.value;
    EXPECT_EQ(host.Evaluate("kept + 1").value, "42") << "the page lives on after a stopped evaluation";
    // The bound is 20 * 0.05 = 1 second for the whole round, which holds two stopped scripts of
    // about 0.05 seconds each and leaves room for a slow machine.
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 20 * LIMIT);
  }
}

TEST_F(PageHostTest, OnlyAPlainFileOfThePackagedFolderLoads) {
  Page("ok.html", "<script>var x = 1;</script>");
  PageHost host(folder);
  for (const char* name : {"../ok.html", "/etc/passwd", "https://example.invalid/p.html", "sub/ok.html", "", "missing.html"}) {
    SCOPED_TRACE(name);
    const PageLoad load = host.Load(name);
    EXPECT_FALSE(load.ok);
    EXPECT_FALSE(load.error.empty());
    // After a refused load there is no page to run in, so even the trivial script "1" answers
    // RESULT_NO_PAGE.
    EXPECT_EQ(host.Evaluate("1").code, RESULT_NO_PAGE);
  }
  // The host that refused six names still loads a good one, so a refusal leaves nothing behind
  // that blocks later loads.
  EXPECT_TRUE(host.Load("ok.html").ok);
}

}  // namespace
}  // namespace Sdk::WebView
