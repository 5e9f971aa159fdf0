// scripts/fuzz and scripts/soak refuse what they cannot do before building anything: a bad count
// is a usage error, and a machine without clang is told so rather than left with a failed build.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Outcome {
  int status = -1;
  std::string output;
};

Outcome RunScript(const std::string& command) {
  Outcome result;
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return result;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe)) result.output += buffer;
  const int status = ::pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

std::string Script(const char* name) { return std::string("'") + KF_SOURCE_DIR + "/scripts/" + name + "'"; }

TEST(ReliabilityScripts, ABadCountIsAUsageErrorNamingIt) {
  const struct {
    const char* script;
    const char* count;
  } cases[] = {{"fuzz", "abc"}, {"fuzz", "0"}, {"soak", "-5"}, {"soak", "1.5"}};
  for (const auto& c : cases) {
    const Outcome r = RunScript(Script(c.script) + " '" + c.count + "'");
    EXPECT_EQ(r.status, 2) << c.script << " " << c.count << ": " << r.output;
    EXPECT_NE(r.output.find(std::string("'") + c.count + "'"), std::string::npos) << r.output;
  }
}

TEST(ReliabilityScripts, FuzzWithoutClangSaysSoAndFails) {
  // A PATH holding only what the script needs besides clang.
  const fs::path bin = fs::temp_directory_path() / ("kf-noclang-" + std::to_string(::getpid()));
  fs::create_directories(bin);
  for (const char* tool : {"bash", "dirname", "env"}) fs::create_symlink(fs::path("/usr/bin") / tool, bin / tool);
  const Outcome r = RunScript("PATH='" + bin.string() + "' /usr/bin/bash " + Script("fuzz") + " 1");
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_NE(r.output.find("clang is not installed"), std::string::npos) << r.output;
  fs::remove_all(bin);
}

}  // namespace
