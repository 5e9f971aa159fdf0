// The command line of the ketterfall program (see the README's "Command line").
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace App {

enum class Command { Play, Store, Events, Help };

struct Options {
  Command command = Command::Play;
  bool headless = false;
  bool realtime = false;
  std::filesystem::path dataDir;
  std::optional<int> levels;
  bool autoplay = false;
  bool autoplayGiven = false;
  double hold = 2.5;
  bool holdUntilImpact = false;  // --hold impact
  std::vector<std::string> buy;  // upgrade type names, in priority order
  std::string buyPolicy = "priority";  // how autoplay picks among them (see BuyPolicyNamed)
  std::optional<std::string> script;
  std::optional<long long> frames;
  std::optional<double> maxSeconds;
  std::uint64_t seed = 1;
  std::optional<std::string> report;
  std::optional<std::string> screenshot;
  double screenshotAt = 1.0;
  std::optional<std::pair<int, int>> size;  // window or screenshot size in pixels
  bool overlay = false;                     // the debug overlay from the start
  std::string logLevel = "warning";
  std::optional<std::string> openLink;
  std::optional<long long> parentPid;  // a helper of another ketterfall: ends with it (ParentWatch.h)
  std::string servicesPreset;  // a file of content/data/service-presets merged over the services settings
  // store / events
  std::vector<std::string> commandArgs;
  std::optional<std::string> service;
  std::optional<std::string> grep;
  bool follow = false;
};

struct ParseOutcome {
  Options options;
  std::string error;  // one line; empty when the arguments are good
  bool Ok() const { return error.empty(); }
};

inline constexpr long long MAX_LEVELS = 1000000;
// A headless run without --max-seconds stops after this much simulated time: enough for every
// level asked for (a level takes well under a minute), and never less than the minimum.
inline constexpr double WATCHDOG_MIN_SECONDS = 900.0;
inline constexpr double WATCHDOG_SECONDS_PER_LEVEL = 60.0;
double DefaultWatchdogSeconds(std::optional<int> levels);

ParseOutcome ParseCommandLine(const std::vector<std::string>& args);
std::filesystem::path DefaultDataDir();
std::string UsageText();

}  // namespace App
