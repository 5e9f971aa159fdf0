// Deep links: the link format, what a malformed link keeps and how it warns, and the once-per-run
// construction with the launch link or the first link that arrives.
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "services/platform/DeepLinkManager.h"
#include "support/GameTestWorld.h"

namespace Tarnwick::Ostravane::Production {
namespace {

using Params = std::map<std::string, std::string>;

// Tests the link parser by itself first, then the manager that uses it. Parse takes the text
// between the first "?" and the next, splits it at "/" into key and value pairs, and keeps the
// good ones while it describes the others in `problems`. Constructing a manager reads the launch
// link if there is one, and otherwise subscribes to DeepLinkActivated for the first link to
// arrive. The parameters are static, so the manager objects share one result.
TEST(DeepLinkParse, KeepsWhatFollowsTheFormatAndNamesWhatDoesNot) {
  // Unpaired braces are stripped like paired ones, so "{{k}}" gives "k" and "v}" gives "v". A
  // third part or a second "?" is dropped without a problem being noted, while a segment without a
  // comma, a repeated key or an empty segment is noted.
  const struct {
    const char* link;
    Params expected;
    bool problems;
  } cases[] = {
      {"ketterfall://open?{campaign},{summer}/{level},{12}", {{"campaign", "summer"}, {"level", "12"}}, false},
      {"ketterfall://open?a,1?b,2", {{"a", "1"}}, false},             // only up to the next "?"
      {"ketterfall://open?a,1,extra", {{"a", "1"}}, false},           // the first two parts
      {"ketterfall://open?{{k}},v}", {{"k", "v"}}, false},            // braces off both ends
      {"ketterfall://open", {}, true},                                // no "?"
      {"ketterfall://open?a,1/broken/b,2", {{"a", "1"}, {"b", "2"}}, true},
      {"ketterfall://open?a,1/a,2", {{"a", "1"}}, true},              // the first value stays
      {"ketterfall://open?", {}, true},
      {"ketterfall://open?a,1/", {{"a", "1"}}, true},                 // an empty last segment
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.link);
    const DeepLinkParse parsed = DeepLinkManager::Parse(c.link);
    EXPECT_EQ(parsed.parameters, c.expected);
    EXPECT_EQ(!parsed.problems.empty(), c.problems) << parsed.problems;
  }
}

TEST(DeepLinkParse, ALinkOverTheLimitIsIgnoredWhole) {
  std::string link = "ketterfall://open?a,1/";
  // The 22 bytes already in the link put it over the limit by exactly that much.
  link += std::string(DeepLinkManager::MAX_LINK_BYTES, 'x');
  const DeepLinkParse parsed = DeepLinkManager::Parse(link);
  EXPECT_TRUE(parsed.parameters.empty());
  EXPECT_NE(parsed.problems.find("4096"), std::string::npos);
  // Cut to exactly the limit, the link is read again, so the limit itself is allowed. The long run
  // of x has no comma and is only a problem; it does not cost the pair before it.
  EXPECT_EQ(DeepLinkManager::Parse(link.substr(0, DeepLinkManager::MAX_LINK_BYTES)).parameters.at("a"), "1");
}

// Every committed input of the parser's fuzz target, so a case it once found stays covered.
TEST(DeepLinkParse, TheFuzzCorpusParsesWithoutThrowing) {
  const std::filesystem::path corpus = std::filesystem::path(KF_SOURCE_DIR) / "fuzz" / "deep_link" / "corpus";
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    // Binary mode hands the parser the exact bytes, with no line ending translated.
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    SCOPED_TRACE(entry.path().filename().string());
    EXPECT_NO_THROW(DeepLinkManager::Parse(bytes.str()));
    ++files;
  }
  // An empty folder would run the loop zero times and pass, so the count has to be checked.
  EXPECT_GT(files, 0) << "the corpus is missing";
}

class DeepLinks : public ::testing::Test {
 protected:
  Game::Testing::GameTestWorld world;
  Engine::ScopedLogCapture log;
  int Warnings() const {
    int n = 0;
    // The comparison adds 1 for a warning and 0 for anything else.
    for (const auto& e : log.Sink().entries) n += e.severity == Engine::LogSeverity::Warning;
    return n;
  }
};

TEST_F(DeepLinks, TheLaunchLinkIsReadAtOnceAndASecondConstructionChangesNothing) {
  DeepLinkManager::SetLaunchLink("ketterfall://open?{campaign},{summer}/{level},{12}");
  DeepLinkManager first;
  EXPECT_EQ(DeepLinkManager::GetDeepLinkParameter("campaign"), "summer");
  EXPECT_EQ(DeepLinkManager::GetDeepLinkParameter("level"), "12");
  EXPECT_EQ(DeepLinkManager::GetDeepLinkParameter("missing"), "");
  // A launch link settles the parameters at once, so there is no reason to listen for another.
  EXPECT_FALSE(DeepLinkManager::DeepLinkActivated.HasSubscribers());

  DeepLinkManager::SetLaunchLink("ketterfall://open?campaign,winter");
  DeepLinkManager second;
  EXPECT_EQ(DeepLinkManager::GetDeepLinkParameter("campaign"), "summer") << "not parsed again";
  EXPECT_FALSE(DeepLinkManager::DeepLinkActivated.HasSubscribers()) << "not subscribed again";
}

TEST_F(DeepLinks, WithoutALaunchLinkTheFirstArrivingLinkCountsAndOneWarningNamesItsFaults) {
  DeepLinkManager manager;
  EXPECT_EQ(DeepLinkManager::GetDeepLinkParameter("a"), "") << "nothing parsed yet";
  // A second construction while the first still waits must not subscribe again, or the arriving
  // link would be handled twice.
  DeepLinkManager again;
  EXPECT_EQ(DeepLinkManager::DeepLinkActivated.SubscriberCount(), 1u);

  // Two faults in one link, a segment without a comma and a repeated key, must still give a single
  // warning.
  DeepLinkManager::DeepLinkActivated.Raise("ketterfall://open?a,1/broken/a,2");
  EXPECT_EQ(DeepLinkManager::GetDeepLinkParameter("a"), "1");
  EXPECT_EQ(Warnings(), 1);
  // The handler has removed itself, so the next Raise reaches nobody and the first value stays.
  EXPECT_FALSE(DeepLinkManager::DeepLinkActivated.HasSubscribers());

  DeepLinkManager::DeepLinkActivated.Raise("ketterfall://open?a,3");
  EXPECT_EQ(DeepLinkManager::GetDeepLinkParameter("a"), "1") << "only the first link";
}

TEST_F(DeepLinks, TheWarningNamesALongLinkByItsStartCutBetweenCharacters) {
  // 79 bytes, then a two-byte "é" across byte 80: the cut falls before it, not inside it.
  const std::string start = "ketterfall://open?" + std::string(61, 'x');
  // The two bytes of the character are the 80th and 81st. Cutting at 80 would leave half a
  // character in the log, so the quoted start must end at 79.
  DeepLinkManager::SetLaunchLink(start + "\xC3\xA9" + std::string(40, 'y'));
  DeepLinkManager manager;
  ASSERT_EQ(Warnings(), 1);
  const std::string& message = log.Sink().entries.back().message;
  // The closing quote directly after the dots shows that nothing of the split character is left in
  // the message.
  EXPECT_NE(message.find("\"" + start + "...\""), std::string::npos) << message;
}

TEST_F(DeepLinks, AWellFormedLinkLogsNothing) {
  DeepLinkManager::SetLaunchLink("ketterfall://open?a,1");
  DeepLinkManager manager;
  EXPECT_EQ(Warnings(), 0);
}

}  // namespace
}  // namespace Tarnwick::Ostravane::Production
