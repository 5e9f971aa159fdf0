// The `store` subcommand: its words, its exit statuses, its output, and what it leaves on disk.
#include "engine/prefs/StoreCommand.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <sstream>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <nlohmann/json.hpp>

#include "engine/prefs/PrefsStore.h"
#include "tests/engine/prefs/PrefsTestSupport.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;
using Mode = PrefsStore::OpenMode;
using Testing::TempDir;

// The initial -1 matches none of the statuses expected here (0, 1 and 2).
struct CommandRun {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs the command in this process with a separate stream for output and errors, so a test can
// tell which of the two a message went to.
CommandRun RunStore(const std::vector<std::string>& args, const fs::path& dir) {
  std::ostringstream out;
  std::ostringstream err;
  CommandRun run;
  run.status = RunStoreCommand(args, dir, out, err);
  run.out = out.str();
  run.err = err.str();
  return run;
}

// The store's content in one line, e.g. "a=int:1 b=string:x".
std::string Describe(const fs::path& dir) {
  // Opens the folder anew, so the text shows what the command left on disk and not some state in
  // memory. A failed open becomes "<message>", which makes the caller's comparison fail with the
  // reason in view.
  auto opened = PrefsStore::Open(dir, Mode::Reader);
  if (!opened) return "<" + opened.message + ">";
  std::string text;
  for (const auto& entry : opened.store->Dump()) {
    if (!text.empty()) text += ' ';
    text += entry.key + '=' + PrefsStore::TypeName(entry.type) + ':';
    // The value prints without quotes and a float in its shortest form: 1000.0f gives "1000", and
    // an empty string leaves nothing after the colon.
    std::visit([&](const auto& v) { text += fmt::format("{}", v); }, entry.value);
  }
  return text;
}

// The values must be on disk once the local store is destroyed at the end, as there is no explicit
// flush. A failed ASSERT here returns from Seed alone; the calling test goes on.
void Seed(const fs::path& dir) {
  auto store = PrefsStore::Open(dir, Mode::Writer).store;
  ASSERT_TRUE(store);
  store->SetInt("alpha", 5);
  store->SetFloat("beta", 0.25f);
  store->SetString("gamma", "hi there");
}

// Entries are expected in key order, which is why "delta" lands between "beta" and "gamma" in the
// cases below.
constexpr const char* SEEDED = "alpha=int:5 beta=float:0.25 gamma=string:hi there";

// Compared exactly, so the two-space indent and the newline after the closing bracket count.
constexpr const char* SEEDED_DUMP = R"([
  {
    "key": "alpha",
    "type": "int",
    "value": 5
  },
  {
    "key": "beta",
    "type": "float",
    "value": 0.25
  },
  {
    "key": "gamma",
    "type": "string",
    "value": "hi there"
  }
]
)";

struct Case {
  std::vector<std::string> args;
  int status;
  std::string out;        // exact
  std::string errHas;     // empty: err must be empty
  // What Describe gives after the command; SEEDED means that nothing may have changed.
  std::string storeAfter;
};

TEST(StoreCommand, AnswersEachCommandWithItsStatusOutputAndEffect) {
  // Status 0 is success, 1 a key that get can't find, 2 a bad command line. Deleting an absent key
  // still succeeds. Numbers must fill the whole argument and fit the type: 2147483648 is one above
  // the largest 32-bit int, 1e39 is beyond float's maximum of about 3.4e38, and the trailing space
  // in "0.5 " is refused.
  const std::vector<Case> cases = {
      {{"dump"}, 0, SEEDED_DUMP, "", SEEDED},
      {{"get", "alpha"}, 0, "5\n", "", SEEDED},
      {{"get", "beta"}, 0, "0.25\n", "", SEEDED},
      {{"get", "gamma"}, 0, "hi there\n", "", SEEDED},
      {{"get", "nope"}, 1, "", "no key 'nope'", SEEDED},
      {{"set", "delta", "int", "-7"}, 0, "", "",
       "alpha=int:5 beta=float:0.25 delta=int:-7 gamma=string:hi there"},
      {{"set", "alpha", "string", "five"}, 0, "", "",
       "alpha=string:five beta=float:0.25 gamma=string:hi there"},
      {{"set", "beta", "float", "1e3"}, 0, "", "",
       "alpha=int:5 beta=float:1000 gamma=string:hi there"},
      {{"set", "alpha", "float", "-2"}, 0, "", "",
       "alpha=float:-2 beta=float:0.25 gamma=string:hi there"},
      {{"set", "empty", "string", ""}, 0, "", "",
       "alpha=int:5 beta=float:0.25 empty=string: gamma=string:hi there"},
      {{"set", "k", "int", "abc"}, 2, "", "'abc' is not an int", SEEDED},
      {{"set", "k", "int", "5x"}, 2, "", "'5x' is not an int", SEEDED},
      {{"set", "k", "int", "2147483648"}, 2, "", "'2147483648' is not an int", SEEDED},
      {{"set", "k", "int", "1.5"}, 2, "", "is not an int", SEEDED},
      {{"set", "k", "int", ""}, 2, "", "is not an int", SEEDED},
      {{"set", "k", "float", "nan"}, 2, "", "'nan' is not a finite float", SEEDED},
      {{"set", "k", "float", "inf"}, 2, "", "is not a finite float", SEEDED},
      {{"set", "k", "float", "1e39"}, 2, "", "is not a finite float", SEEDED},
      {{"set", "k", "float", "0.5 "}, 2, "", "is not a finite float", SEEDED},
      {{"set", "k", "bool", "1"}, 2, "", "unknown type 'bool'", SEEDED},
      {{"set", "k", "int"}, 2, "", "usage:", SEEDED},
      {{"set", "k", "int", "1", "2"}, 2, "", "usage:", SEEDED},
      {{"get"}, 2, "", "usage:", SEEDED},
      {{"dump", "extra"}, 2, "", "usage:", SEEDED},
      {{"delete", "alpha"}, 0, "", "", "beta=float:0.25 gamma=string:hi there"},
      {{"delete", "nope"}, 0, "", "", SEEDED},
      {{"delete"}, 2, "", "usage:", SEEDED},
      {{"clear"}, 0, "", "", ""},
      {{"clear", "all"}, 2, "", "usage:", SEEDED},
      {{"frob"}, 2, "", "unknown store command 'frob'", SEEDED},
      {{}, 2, "", "missing store command", SEEDED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(fmt::format("store {}", fmt::join(c.args, " ")));
    // Each case gets its own seeded folder, so a clear or delete can't affect the next one.
    TempDir dir;
    Seed(dir.Path());
    const CommandRun run = RunStore(c.args, dir.Path());
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, c.out);
    // Searching for an empty string succeeds in any text, so silence on the error stream needs its
    // own exact check.
    if (c.errHas.empty()) {
      EXPECT_EQ(run.err, "");
    } else {
      EXPECT_NE(run.err.find(c.errHas), std::string::npos) << run.err;
    }
    EXPECT_EQ(Describe(dir.Path()), c.storeAfter);
  }
}

TEST(StoreCommand, ReadsAMissingStoreAsEmptyWithoutCreatingIt) {
  TempDir dir;
  // This folder is never created, while the last two checks use one that exists but holds no
  // store. Reading must leave both as they were.
  const fs::path data = dir / "never-played";
  EXPECT_EQ(RunStore({"dump"}, data).out, "[]\n");
  const CommandRun get = RunStore({"get", "k"}, data);
  EXPECT_EQ(get.status, 1);
  EXPECT_NE(get.err.find("no key 'k'"), std::string::npos);
  EXPECT_FALSE(fs::exists(data));

  EXPECT_EQ(RunStore({"dump"}, dir.Path()).status, 0);
  EXPECT_TRUE(Testing::Listing(dir.Path()).empty());
}

TEST(StoreCommand, ReadsBesideARunningGameButRefusesToWriteUnderIt) {
  TempDir dir;
  auto game = PrefsStore::Open(dir.Path(), Mode::Game).store;
  ASSERT_TRUE(game);
  game->SetInt("level", 3);
  // The reader sees only what has been written out, so the level must be flushed before get can
  // print 3.
  ASSERT_TRUE(game->Flush());

  EXPECT_EQ(RunStore({"get", "level"}, dir.Path()).out, "3\n");
  EXPECT_EQ(RunStore({"dump"}, dir.Path()).status, 0);
  // The game's store stays open through the loop. Each writing command must fail with 1, the
  // status for a failed operation, and not 2, since its arguments are valid.
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"set", "level", "int", "9"}, {"delete", "level"}, {"clear"}}) {
    SCOPED_TRACE(args[0]);
    const CommandRun run = RunStore(args, dir.Path());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("is in use by a running game"), std::string::npos) << run.err;
  }
  game.reset();
  // Still 3: neither the refused set to 9 nor the delete or clear got through.
  EXPECT_EQ(Describe(dir.Path()), "level=int:3");
}

TEST(StoreCommand, ReportsAnInvalidStoreAndLeavesItAlone) {
  TempDir dir;
  // The fixed seed gives the same bytes on every run, so a failure can be repeated.
  const std::string bytes = Testing::RandomBytes(4096, 5);
  Testing::WriteBytes(dir / "prefs.db", bytes);
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"dump"}, {"get", "k"}, {"set", "k", "int", "1"}, {"delete", "k"}, {"clear"}}) {
    SCOPED_TRACE(args[0]);
    const CommandRun run = RunStore(args, dir.Path());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("is not a valid Ketterfall store"), std::string::npos) << run.err;
  }
  // Compared once after all five commands, so a change by any of them, even the writing ones,
  // shows up here.
  EXPECT_EQ(Testing::ReadBytes(dir / "prefs.db"), bytes);
}

TEST(StoreCommand, DumpsTypedValuesThatSetReadsBackExactly) {
  TempDir from;
  {
    // The inner scope closes the writer before dump opens the same folder.
    auto store = PrefsStore::Open(from.Path(), Mode::Writer).store;
    ASSERT_TRUE(store);
    // Values that are easily damaged on the way through text: the range limits, the smallest
    // denormal, a signed zero, a whole float that could turn into an int, characters that JSON
    // escapes, and a string that looks like a number.
    store->SetInt("int.min", std::numeric_limits<int>::min());
    store->SetFloat("float.tenth", 0.1f);
    store->SetFloat("float.tiny", std::numeric_limits<float>::denorm_min());
    store->SetFloat("float.big", std::numeric_limits<float>::max());
    store->SetFloat("float.negzero", -0.0f);
    store->SetFloat("float.whole", 3.0f);
    store->SetString("string.tricky", "quote \" backslash \\ newline \n tab \t caf\xc3\xa9");
    store->SetString("string.number", "12");
  }
  const CommandRun dump = RunStore({"dump"}, from.Path());
  ASSERT_EQ(dump.status, 0) << dump.err;
  // Widened to double, 0.1f would print as 0.10000000149011612. The newline in the searched text
  // rules out such extra digits.
  EXPECT_NE(dump.out.find("\"value\": 0.1\n"), std::string::npos) << dump.out;

  const auto list = nlohmann::json::parse(dump.out);
  ASSERT_TRUE(list.is_array());
  ASSERT_EQ(list.size(), 8u);
  TempDir to;
  for (const auto& item : list) {
    const std::string key = item.at("key");
    const std::string type = item.at("type");
    const auto& value = item.at("value");
    SCOPED_TRACE(key);
    std::string text;
    if (type == "int") {
      EXPECT_TRUE(value.is_number_integer());
      text = value.dump();
    } else if (type == "float") {
      // A whole float must keep its fraction in the dump: "3" would parse as an integer and fail
      // here, "3.0" doesn't.
      EXPECT_TRUE(value.is_number_float());
      text = value.dump();
    } else {
      EXPECT_EQ(type, "string");
      ASSERT_TRUE(value.is_string());
      // Takes the unescaped text; dump() would add quotes and escapes, and set would store those
      // as part of the value.
      text = value.get<std::string>();
    }
    // The text goes in as one argument with no shell between, so quotes, tabs and newlines arrive
    // unchanged.
    const CommandRun set = RunStore({"set", key, type, text}, to.Path());
    EXPECT_EQ(set.status, 0) << set.err;
  }

  auto original = PrefsStore::Open(from.Path(), Mode::Reader).store->Dump();
  auto copy = PrefsStore::Open(to.Path(), Mode::Reader).store->Dump();
  // Must stop the test on a mismatch, because the loop indexes both lists by the original's size.
  ASSERT_EQ(copy.size(), original.size());
  for (size_t i = 0; i < original.size(); ++i) {
    SCOPED_TRACE(original[i].key);
    EXPECT_EQ(copy[i].key, original[i].key);
    EXPECT_EQ(copy[i].type, original[i].type);
    if (const float* f = std::get_if<float>(&original[i].value)) {
      const float g = std::get<float>(copy[i].value);
      // Compares bits because == treats -0.0f and 0.0f as equal and would miss a lost sign.
      EXPECT_EQ(std::memcmp(f, &g, sizeof g), 0) << *f << " came back as " << g;
    } else {
      EXPECT_EQ(copy[i].value, original[i].value);
    }
  }
}

}  // namespace
}  // namespace Engine
