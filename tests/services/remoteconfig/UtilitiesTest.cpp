// The comma-separated helpers: each element parsed on its own, a bad one leaving 0 (false) in
// its slot with its helper's log line, quoted lists split at the quote-comma-quote separator.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "services/remoteconfig/Utilities.h"

namespace Tarnwick::Ostravane::ABTRConfig {
namespace {

// Copies out only the message texts, so one == against Times checks wording, count and order
// together.
std::vector<std::string> Messages(const Engine::ScopedLogCapture& log) {
  std::vector<std::string> out;
  for (const auto& e : log.Sink().entries) out.push_back(e.message);
  return out;
}

// Builds the expected log: the same line n times, one per bad element.
std::vector<std::string> Times(int n, const std::string& helper) {
  return std::vector<std::string>(static_cast<std::size_t>(n),
                                  "Ostravane -> [" + helper + "] Comma Separated Values are not in a valid format!");
}

TEST(Utilities, NumbersAndFlagsParseElementByElementAndABadOneIsLoggedAndZeroed) {
  {
    Engine::ScopedLogCapture log;
    // The space before 36 is tolerated, and 61 after the bad x still parses into its own slot.
    EXPECT_EQ(Utilities::CSVToIntegerArray("6,16, 36,x,61"), (std::vector<int>{6, 16, 36, 0, 61}));
    EXPECT_EQ(Messages(log), Times(1, "CSVToIntegerArray"));
  }
  {
    Engine::ScopedLogCapture log;
    // 99999999999 is above the 32-bit maximum of 2147483647, and 1.5 is refused rather than cut to
    // 1, hence two log lines.
    EXPECT_EQ(Utilities::CSVToIntegerArray("99999999999,1.5"), (std::vector<int>{0, 0})) << "out of range, fraction";
    EXPECT_EQ(Messages(log), Times(2, "CSVToIntegerArray"));
  }
  {
    Engine::ScopedLogCapture log;
    // The same large number fits in 64 bits; the trailing comma creates a third, empty element.
    EXPECT_EQ(Utilities::CSVToLongArray("99999999999,-2,"), (std::vector<std::int64_t>{99999999999, -2, 0}));
    EXPECT_EQ(Messages(log), Times(1, "CSVToLongArray")) << "an empty element does not parse";
  }
  {
    Engine::ScopedLogCapture log;
    // The single log line belongs to nan, while the exponent form 1e3 is accepted.
    EXPECT_EQ(Utilities::CSVToFloatArray("0.5,2,nan,1e3"), (std::vector<float>{0.5f, 2.f, 0.f, 1000.f}));
    EXPECT_EQ(Messages(log), Times(1, "CSVToFloatArray"));
  }
  {
    Engine::ScopedLogCapture log;
    // Three slots hold false, but only 1 and yes are logged: False parses despite its capital.
    EXPECT_EQ(Utilities::CSVToBoolArray("true,False,1,yes"), (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(Messages(log), Times(2, "CSVToBoolArray"));
  }
}

TEST(Utilities, QuotedTextsSplitAtQuoteCommaQuoteAndElementsPrintInBrackets) {
  // The comma in "b, c" has no quotes around it, so it stays in the text.
  EXPECT_EQ(Utilities::CSVToStringArray(R"("a","b, c","d")"), (std::vector<std::string>{"a", "b, c", "d"}));
  // Doubled outer quotes are all stripped, not just one pair.
  EXPECT_EQ(Utilities::CSVToStringArray(R"(""only"")"), std::vector<std::string>{"only"});
  EXPECT_EQ(Utilities::ElementsToString(std::vector<int>{6, 16, 36}), "[6, 16, 36]");
  EXPECT_EQ(Utilities::ElementsToString(std::vector<std::string>{"a", "b"}), "[a, b]");
  EXPECT_EQ(Utilities::ElementsToString(std::vector<float>{0.5f}), "[0.5]");
  EXPECT_EQ(Utilities::ElementsToString(std::vector<int>{}), "[]");
}

}  // namespace
}  // namespace Tarnwick::Ostravane::ABTRConfig
