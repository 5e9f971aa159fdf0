// The service layer's log: its two templates, the severities of each form, the information
// forms only in builds with CG_OV_LOGS, and exception texts that end with the stack.
#include <stdexcept>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "services/hub/OstravaneLogger.h"

namespace Tarnwick::Ostravane::Production {
namespace {

using Engine::LogSeverity;

// Error forms write in every build, so their four entries are compared by position. The size is
// asserted first because the loop indexes the sink with the expected list's positions. The pairs
// show both templates: `LogError("AdManager", "no fill")` puts the label between the prefix and
// the arrow, while the unlabelled form has the prefix alone.
TEST(OstravaneLogger, EachFormWritesItsTemplateAtItsSeverity) {
  Engine::ScopedLogCapture log;
  OstravaneLogger::LogError("disk full");
  OstravaneLogger::LogErrorFormat("{0} of {1} units", 2, 3.5);
  OstravaneLogger::LogError("AdManager", "no fill");
  OstravaneLogger::LogErrorFormatLabelled("RCManager", "retry {0}", 4);
  const std::vector<std::pair<std::string, LogSeverity>> errors{
      {"Ostravane -> disk full", LogSeverity::Error},
      {"Ostravane -> 2 of 3.5 units", LogSeverity::Error},
      {"Ostravane - AdManager -> no fill", LogSeverity::Info},  // the labelled error forms log as information
      {"Ostravane - RCManager -> retry 4", LogSeverity::Info},
  };
  ASSERT_EQ(log.Sink().entries.size(), errors.size());
  for (std::size_t i = 0; i < errors.size(); ++i) {
    EXPECT_EQ(log.Sink().entries[i].message, errors[i].first);
    EXPECT_EQ(log.Sink().entries[i].severity, errors[i].second) << errors[i].first;
  }

  // Emptying the sink makes the count of 4 and the indexes 0 to 3 below refer to the information
  // forms alone, not to the four error entries above.
  log.Sink().Clear();
  OstravaneLogger::Log("started");
  OstravaneLogger::LogFormat("{0} sessions", 7);
  OstravaneLogger::Log("Sessions", "new");
  OstravaneLogger::LogFormatLabelled("Sessions", "day {0}", 2);
  if (OstravaneLogger::INFO_LOGS_COMPILED) {
    ASSERT_EQ(log.Sink().entries.size(), 4u);
    EXPECT_EQ(log.Sink().entries[0].message, "Ostravane -> started");
    EXPECT_EQ(log.Sink().entries[1].message, "Ostravane -> 7 sessions");
    EXPECT_EQ(log.Sink().entries[2].message, "Ostravane - Sessions -> new");
    EXPECT_EQ(log.Sink().entries[3].message, "Ostravane - Sessions -> day 2");
    for (const auto& e : log.Sink().entries) EXPECT_EQ(e.severity, LogSeverity::Info);
  } else {
    EXPECT_TRUE(log.Sink().entries.empty()) << "without CG_OV_LOGS the information forms write nothing";
  }
}

TEST(OstravaneLogger, FormatsPutArgumentsInByIndexAndLeaveOthersAsWritten) {
  // An index may repeat and come in any order: {1} gives b, {0} gives a, and {1} gives b again.
  EXPECT_EQ(OstravaneLogger::Format("{1}-{0}-{1}", {"a", "b"}), "b-a-b");
  // With one argument only index 0 exists, so {2} is out of range, and {x} and {} hold no index.
  // None of the three is replaced or dropped, and none makes the call fail.
  EXPECT_EQ(OstravaneLogger::Format("{2} {x} {}", {"a"}), "{2} {x} {}");
  // 0.25 is exact in binary floating point, so its text carries no rounding digits.
  EXPECT_EQ(OstravaneLogger::Format("{0}", {InvariantText(0.25f)}), "0.25");
}

// Kept out of line so that the exception leaves a real call before the test catches it. The
// assertions look for the logger's own frame, not for this one.
[[gnu::noinline]] void ThrowFromDeepInside() { throw std::runtime_error("bad value"); }

TEST(OstravaneLogger, AnExceptionIsLoggedWithItsClassOperationMessageAndADemangledStack) {
  Engine::ScopedLogCapture log;
  try {
    ThrowFromDeepInside();
  } catch (const std::exception& e) {
    OstravaneLogger::LogException("AdManager", "LoadInterstitial", e);
  }
  ASSERT_EQ(log.Sink().entries.size(), 1u);
  const auto& entry = log.Sink().entries[0];
  EXPECT_EQ(entry.severity, LogSeverity::Error);
  // `rfind` with position 0 can match only at the very start, so this checks a prefix. The stack
  // that follows differs between builds and is left out of the comparison.
  EXPECT_EQ(entry.message.rfind("Ostravane -> Exception in AdManager.LoadInterstitial -> bad value ", 0), 0u)
      << entry.message;
  const std::string stack = OstravaneLogger::StackTrace();
  EXPECT_TRUE(stack == "(no stack trace)" || stack.find("\n  at ") == 0) << stack;
  // `_ZN` opens a mangled nested name in the Itanium C++ ABI, so finding it would mean that a
  // frame was printed raw.
  EXPECT_EQ(stack.find("_ZN"), std::string::npos) << "names are demangled: " << stack;
  EXPECT_NE(entry.message.find("\n  at Tarnwick::Ostravane::Production::OstravaneLogger::LogException("), std::string::npos)
      << "the frames are named: " << entry.message;
}

}  // namespace
}  // namespace Tarnwick::Ostravane::Production
