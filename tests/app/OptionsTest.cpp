// The command line takes values as given: a value never swallows the next option, numbers are
// whole and strict, lists are not empty, store words are literal, and options go with their
// command only.
#include "app/Options.h"

#include <gtest/gtest.h>

namespace App {
namespace {

using Args = std::vector<std::string>;

// The tests hand argument lists straight to ParseCommandLine and inspect the outcome it returns,
// without starting the program. A refused line is known by its error text; an accepted one has its
// values in options, with a store command's own words in commandArgs. The first test covers what
// is refused, the other two cover values that look like options and are still taken as they stand.
TEST(CommandLine, RefusesValuesThatAreNotTakenAsGiven) {
  const struct {
    Args args;
    const char* expected;  // part of the one-line error
  } cases[] = {
      {{"--report", "--headless", "--levels", "1"}, "option --report needs a value"},
      {{"--script"}, "option --script needs a value"},
      {{"--levels", " 5"}, "--levels must be a whole number"},
      {{"--levels", "5 "}, "--levels must be a whole number"},
      {{"--levels", "+5"}, "--levels must be a whole number"},
      {{"--levels", "0x10"}, "--levels must be a whole number"},
      {{"--seed", "99999999999999999999"}, "--seed must be a whole number"},
      {{"--hold", " 2"}, "--hold must be a number"},
      {{"--hold", "inf"}, "--hold must be a number"},
      {{"--frames=-5"}, "--frames must be a whole number"},
      {{"--buy", ""}, "--buy takes"},
      {{"--buy", "Height,"}, "--buy takes"},
      {{"--buy", ",Height"}, "--buy takes"},
      {{"--report="}, "--report needs a file"},
      {{"store", "dump", "--levels", "3"}, "option --levels does not apply to the store commands"},
      {{"store", "get", "k", "--headless"}, "option --headless does not apply"},
      {{"events", "--report", "r.json"}, "option --report does not apply to events"},
      {{"--headless", "--grep", "x"}, "option --grep goes with events"},
      {{"store", "get", "k", "extra"}, "unexpected argument 'extra'"},
      {{"--headless", "--services-preset", "no-such"}, "--services-preset is one of "},
      {{"--services-preset", "../service-presets/no-fill"}, "--services-preset is one of "},
      {{"events", "--services-preset", "no-fill"}, "option --services-preset does not apply to events"},
      // A second value would silently win over the first.
      {{"--seed", "1", "--headless", "--seed", "2"}, "option --seed is given twice"},
      {{"--buy", "Height", "--buy=Earning"}, "option --buy is given twice"},
      {{"--headless", "--headless"}, "option --headless is given twice"},
      {{"events", "--grep", "a", "--grep", "b"}, "option --grep is given twice"},
      {{"--parent-pid", "0"}, "--parent-pid must be a process number"},
  };
  for (const auto& c : cases) {
    const ParseOutcome parsed = ParseCommandLine(c.args);
    // Brackets around each argument make blanks and empty values visible in a failure message: "
    // 5" shows as [--levels][ 5].
    std::string joined;
    for (const auto& a : c.args) joined += "[" + a + "]";
    // Only part of the message is compared. A command line that is wrongly accepted has no such
    // text and fails here too.
    EXPECT_NE(parsed.error.find(c.expected), std::string::npos) << joined << " gave: " << parsed.error;
  }
}

TEST(CommandLine, TakesValuesStartingWithADashWhenWrittenWithEquals) {
  // As a separate word, a value with a leading dash would be read as the next option. After an
  // equals sign the rest of the argument is the value, including its dashes and blanks.
  const ParseOutcome parsed = ParseCommandLine({"--headless", "--report=--odd name.json", "--open-link=-x"});
  ASSERT_TRUE(parsed.Ok()) << parsed.error;
  EXPECT_EQ(parsed.options.report, "--odd name.json");
  EXPECT_EQ(parsed.options.openLink, "-x");
  EXPECT_TRUE(parsed.options.headless);
}

TEST(CommandLine, TakesTheStoreCommandsWordsLiterally) {
  // A "--" followed by another word is dropped and makes that word literal, but as the last word
  // it is the value itself. Dashed words are kept as keys and values, while --data-dir and its
  // folder are still taken out wherever they stand.
  const struct {
    Args args;
    Args words;
  } cases[] = {
      {{"store", "set", "k", "string", "-h"}, {"set", "k", "string", "-h"}},
      {{"store", "set", "k", "string", "--", "--x"}, {"set", "k", "string", "--x"}},
      {{"store", "set", "k", "string", "--"}, {"set", "k", "string", "--"}},
      {{"store", "set", "k", "int", "-7", "--data-dir", "d"}, {"set", "k", "int", "-7"}},
      {{"store", "--data-dir", "d", "get", "--help"}, {"get", "--help"}},
      {{"store", "delete", "-k"}, {"delete", "-k"}},
  };
  for (const auto& c : cases) {
    const ParseOutcome parsed = ParseCommandLine(c.args);
    ASSERT_TRUE(parsed.Ok()) << parsed.error;
    EXPECT_EQ(parsed.options.command, Command::Store);
    EXPECT_EQ(parsed.options.commandArgs, c.words);
  }
  // Help is given only when no store word comes first; after get, the same --help is a key.
  EXPECT_EQ(ParseCommandLine({"store", "--help"}).options.command, Command::Help);
}

}  // namespace
}  // namespace App
