// The compiler keeps the rule of engine/core/Routine.h: a wait's condition handed over as a
// temporary inside co_await must hold nothing to free, or the code does not compile.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/scripts/PlantedCompile.h"

namespace {

// Compiles small coroutines, each with one wait statement, using the build command of an
// engine/core file, and checks whether the compiler accepts them. A row supplies the statement and
// the expected verdict, and the test wraps it in a routine that provides the names it uses. A
// refusal must also carry the rule's own message.
struct PlantedWait {
  const char* name;
  const char* statement;  // inside a routine that has `std::string name` and `bool& flag`
  bool compiles;
};

void PrintTo(const PlantedWait& planted, std::ostream* out) { *out << planted.statement; }

class RoutineConditionRule : public ::testing::TestWithParam<PlantedWait> {};

TEST_P(RoutineConditionRule, RefusesATemporaryConditionThatHoldsCaptures) {
  const PlantedWait& planted = GetParam();
  const std::string text = std::string(
                               "#include <functional>\n"
                               "#include <string>\n"
                               "#include \"engine/core/Routine.h\"\n"
                               "bool Ready() { return true; }\n"
                               "Engine::Routine Planted(bool& flag) {\n"
                               "  std::string name = \"planted\";\n") +
                           planted.statement + "\n}\n";
  const Testing::Compiled compiled = Testing::CompileAs("engine/core", text);
  // This has to come first: a compile that never ran keeps status -1, which would satisfy the "not
  // 0" check for a refused row.
  ASSERT_TRUE(compiled.ran) << compiled.output;
  if (planted.compiles) {
    EXPECT_EQ(compiled.status, 0) << compiled.output;
  } else {
    EXPECT_NE(compiled.status, 0) << planted.statement << " compiled";
    // A typo in the planted text would fail to compile as well, so the message shows that the rule
    // itself refused the statement.
    EXPECT_NE(compiled.output.find("name it first"), std::string::npos) << compiled.output;
  }
}

// Even a lambda that captures only a reference is refused as a temporary, while one that captures
// a string is accepted once it has a name, as in NamedCondition. The name of a row becomes the
// suffix of its test, so it must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Waits, RoutineConditionRule,
    ::testing::Values(
        PlantedWait{"OwningCapture", "co_await Engine::WaitUntil([name] { return name.empty(); });", false},
        PlantedWait{"ReferenceCapture", "co_await Engine::WaitWhile([&flag] { return flag; });", false},
        PlantedWait{"TemporaryFunction",
                    "co_await Engine::WaitUntil(std::function<bool()>([&flag] { return flag; }));", false},
        PlantedWait{"NoCapture", "co_await Engine::WaitUntil([] { return true; });", true},
        PlantedWait{"PlainFunction", "co_await Engine::WaitWhile(Ready);", true},
        PlantedWait{"NamedCondition", "auto ready = [name] { return name.empty(); };\n"
                                      "  co_await Engine::WaitUntil(ready);", true}),
    [](const ::testing::TestParamInfo<PlantedWait>& info) { return std::string(info.param.name); });

}  // namespace
