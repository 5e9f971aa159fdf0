// A helper started by another ketterfall (--parent-pid) does no work once the process that
// started it has gone: it leaves at once with status 1, saying why.
#include <gtest/gtest.h>

#include "tests/app/ProgramProcess.h"

namespace App::Testing {
namespace {

TEST(HelperProcess, LeavesAtOnceWhenItsParentIsNotTheOneItWasGiven) {
  const auto folder = FreshFolder("helper");
  const std::vector<std::string> cases[] = {
      {"--headless", "--levels", "1", "--data-dir", (folder / "data").string(), "--parent-pid", "1"},
      {"replay", "export", "--data-dir", (folder / "data").string(), "--parent-pid", "1"},
  };
  for (const auto& args : cases) {
    const ProgramResult r = RunProgram(args, folder, std::chrono::seconds(20));
    EXPECT_EQ(r.status, 1) << args[0] << ": " << r.err;
    EXPECT_NE(r.err.find("(pid 1) has gone"), std::string::npos) << r.err;
  }
  EXPECT_FALSE(std::filesystem::exists(folder / "data")) << "it touched the data folder";
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace App::Testing
