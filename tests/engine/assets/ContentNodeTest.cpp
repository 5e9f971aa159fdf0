// The content cursor: values read with their fallbacks, children and lists named by their full
// path, and one warning per missing or mistyped key however often it is read.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/ContentData.h"
#include "engine/core/Log.h"

namespace Engine {
namespace {

// Warnings are remembered per file for the whole process: each test names its own file.
ContentData Parse(const std::string& name, const std::string& text) { return ContentData::FromText(name, text); }

// Each channel may differ by 1e-3, which absorbs rounding in parsed decimals but is narrower than
// one step of an eight-bit channel (1/255, about 0.0039), so a hex digit read one too high or low
// still fails.
void ExpectColour(const Color& actual, const Color& expected) {
  EXPECT_NEAR(actual.r, expected.r, 1e-3f);
  EXPECT_NEAR(actual.g, expected.g, 1e-3f);
  EXPECT_NEAR(actual.b, expected.b, 1e-3f);
  EXPECT_NEAR(actual.a, expected.a, 1e-3f);
}

// Keeps only the messages of warnings, in the order they were logged, so entries of other
// severities do not disturb the counts that the tests check.
std::vector<std::string> Warnings(const MemoryLogSink& sink) {
  std::vector<std::string> out;
  for (const LogEntry& e : sink.entries)
    if (e.severity == LogSeverity::Warning) out.push_back(e.message);
  return out;
}

TEST(ContentNode, ReadsEachKindOfValue) {
  const ContentData data = Parse("kinds.json", R"({
    "palette": {"gold": "#ffcc00"},
    "hud": {"n": 2.5, "i": 7, "on": true, "t": "hi", "hex": "#ff000080", "list": [0, 0.5, 1],
            "named": "@gold:0.5", "v2": [1, 2], "v3": [1, 2, 3], "four": [1, 2, 3, 4], "range": [-5, 5]}
  })");
  // Opened before the first lookup, so that warnings from At and from every read below reach the
  // sink that is checked at the end.
  ScopedLogCapture log;
  const ContentNode hud = data.At("hud");
  EXPECT_FLOAT_EQ(hud.Number("n", 0), 2.5f);
  EXPECT_FLOAT_EQ(hud.Number("n", 0, 0, 1), 1.0f) << "clamped into the range given";
  EXPECT_EQ(hud.Integer("i", 0), 7);
  EXPECT_TRUE(hud.Flag("on", false));
  EXPECT_EQ(hud.Text("t", ""), "hi");
  // With eight hex digits the last two are the alpha: 80 in hex is 128, hence 128 / 255. The
  // three-number list below has no alpha and gets 1.
  ExpectColour(hud.Colour("hex"), Color(1, 0, 0, 128 / 255.0f));
  ExpectColour(hud.Colour("list"), Color(0, 0.5f, 1, 1));
  // The part after @ names a palette entry and the part after the colon sets the alpha. Gold is
  // #ffcc00, and cc is 204, so green is 204 / 255 = 0.8.
  ExpectColour(hud.Colour("named"), Color(1, 0.8f, 0, 0.5f));
  EXPECT_EQ(hud.Vec2("v2"), Vector2(1, 2));
  EXPECT_EQ(hud.Vec3("v3"), Vector3(1, 2, 3));
  EXPECT_EQ(hud.Numbers("four", 4), (std::vector<float>{1, 2, 3, 4}));
  // Range writes through its arguments. Starting both at 0, which is neither bound in the file,
  // makes an output left unwritten show up.
  float low = 0, high = 0;
  hud.Range("range", low, high);
  EXPECT_EQ(low, -5);
  EXPECT_EQ(high, 5);
  // This also covers the clamped read above: pulling 2.5 down to 1 is not reported as a mistyped
  // value.
  EXPECT_TRUE(Warnings(log.Sink()).empty());
}

TEST(ContentNode, AMissingOrMistypedValueFallsBackAndWarnsOnceWithItsPath) {
  const ContentData data = Parse("fallbacks.json", R"({"hud": {"n": "x", "i": 1.5, "on": 1, "t": 3, "c": "@nope", "v": [1]}})");
  ScopedLogCapture log;
  const ContentNode hud = data.At("hud");
  // The second round repeats every read, to show that the fallback is still given once the warning
  // has been used up.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(hud.Number("n", 4), 4);
    EXPECT_EQ(hud.Number("absent", 4), 4);
    EXPECT_EQ(hud.Integer("i", 9), 9) << "a whole number only";
    // Reading 1 as true would give the same answer as the fallback, so it is the warning checked
    // below that shows the value was rejected.
    EXPECT_TRUE(hud.Flag("on", true));
    EXPECT_EQ(hud.Text("t", "f"), "f");
    EXPECT_EQ(hud.Colour("c", Color(0, 0, 0, 1)), Color(0, 0, 0, 1)) << "a palette name the file lacks";
    EXPECT_EQ(hud.Vec3("v", Vector3(7, 7, 7)), Vector3(7, 7, 7));
    // Numbers takes no fallback: when the list is shorter than the count asked for, the result is
    // that many zeros, and the 1 that is present is not kept.
    EXPECT_EQ(hud.Numbers("v", 2), (std::vector<float>{0, 0}));
  }
  const std::vector<std::string> warnings = Warnings(log.Sink());
  // Each round makes eight reads over seven keys (n, absent, i, on, t, c, v), so sixteen reads
  // must leave seven warnings.
  EXPECT_EQ(warnings.size(), 7u) << "one per key, not one per read (v is read twice as two kinds)";
  for (const char* path : {"'hud.n' is not a number", "'hud.absent' is missing", "'hud.i' is not a whole number",
                           "'hud.on' is not true or false", "'hud.t' is not text", "'hud.c' is not a colour"})
    EXPECT_TRUE(log.Sink().Contains(path)) << path;
}

TEST(ContentNode, ChildrenAndListEntriesAreNamedByTheirPathInTheFile) {
  const ContentData data = Parse("paths.json", R"({"body": {"parts": [{"name": "a"}, {"size": 1}, 5], "card": {}}})");
  ScopedLogCapture log;
  const std::vector<ContentNode> parts = data.At("body").Items("parts");
  ASSERT_EQ(parts.size(), 3u);
  EXPECT_EQ(parts[0].Text("name", "?"), "a");
  EXPECT_EQ(parts[1].Text("name", "?"), "?");
  // The bare 5 still takes up a place in the list, so the index in each path matches the position
  // in the file.
  EXPECT_EQ(parts[2].Number("size", 2), 2) << "an entry that is no object answers its fallbacks";
  EXPECT_EQ(data.At("body").Child("card").Path(), "body.card");
  EXPECT_TRUE(log.Sink().Contains("'body.parts[1].name' is missing"));
  EXPECT_TRUE(log.Sink().Contains("'body.parts[2].size' is missing"));
}

TEST(ContentNode, AMissingNodeWarnsOnceAndEveryReadBelowItFallsBack) {
  const ContentData data = Parse("missing.json", R"({"hud": {"list": 3}})");
  ScopedLogCapture log;
  const ContentNode gone = data.At("nowhere");
  EXPECT_FALSE(gone.IsObject());
  // A child of a missing node is itself a usable node, so chained reads need no check between the
  // steps.
  EXPECT_EQ(gone.Child("deeper").Number("n", 3), 3);
  // The key exists but holds 3. Items then returns an empty vector, so a loop over it simply does
  // not run.
  EXPECT_TRUE(data.At("hud").Items("list").empty());
  EXPECT_TRUE(log.Sink().Contains("'nowhere' is missing"));
  EXPECT_TRUE(log.Sink().Contains("'hud.list' is not a list"));
}

}  // namespace
}  // namespace Engine
