#include "app/Options.h"

#include "app/Autoplay.h"

#include <cmath>
#include <cstdlib>
#include <set>
#include <sstream>

namespace App {

namespace {

bool ParseInt(const std::string& text, long long& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  const long long v = std::strtoll(text.c_str(), &end, 10);
  if (errno != 0 || *end != '\0') return false;
  out = v;
  return true;
}

bool ParseDouble(const std::string& text, double& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(text.c_str(), &end);
  if (errno != 0 || *end != '\0' || !std::isfinite(v)) return false;
  out = v;
  return true;
}

const std::set<std::string> FLAGS = {"--headless", "--realtime", "--autoplay", "--follow", "--overlay", "--help", "-h"};
const std::set<std::string> VALUED = {"--data-dir", "--levels",     "--hold",          "--buy",       "--script",
                                      "--frames",   "--max-seconds", "--seed",         "--report",    "--screenshot",
                                      "--screenshot-at", "--log-level", "--open-link", "--service", "--grep", "--size",
                                      "--buy-policy"};

}  // namespace

std::filesystem::path DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "ketterfall";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "ketterfall";
  return std::filesystem::path(".ketterfall");
}

ParseOutcome ParseCommandLine(const std::vector<std::string>& args) {
  ParseOutcome outcome;
  Options& o = outcome.options;
  o.dataDir = DefaultDataDir();
  auto fail = [&](const std::string& message) {
    outcome.error = message;
    return outcome;
  };

  size_t i = 0;
  if (!args.empty() && (args[0] == "store" || args[0] == "events")) {
    o.command = args[0] == "store" ? Command::Store : Command::Events;
    i = 1;
  }
  for (; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg.rfind("--", 0) != 0 && arg != "-h") {
      if (o.command == Command::Store) {
        o.commandArgs.push_back(arg);
        continue;
      }
      return fail("unexpected argument '" + arg + "' (see --help)");
    }
    std::string name = arg;
    std::optional<std::string> inlineValue;
    if (auto eq = arg.find('='); eq != std::string::npos) {
      name = arg.substr(0, eq);
      inlineValue = arg.substr(eq + 1);
    }
    if (FLAGS.count(name)) {
      if (inlineValue) return fail("option " + name + " takes no value");
      if (name == "--headless") o.headless = true;
      else if (name == "--realtime") o.realtime = true;
      else if (name == "--autoplay") o.autoplay = o.autoplayGiven = true;
      else if (name == "--follow") o.follow = true;
      else if (name == "--overlay") o.overlay = true;
      else o.command = Command::Help;
      continue;
    }
    if (!VALUED.count(name)) return fail("unknown option '" + name + "' (see --help)");
    std::string value;
    if (inlineValue) {
      value = *inlineValue;
    } else {
      if (i + 1 >= args.size()) return fail("option " + name + " needs a value");
      value = args[++i];
    }
    long long n = 0;
    double d = 0;
    if (name == "--data-dir") {
      if (value.empty()) return fail("--data-dir needs a folder");
      o.dataDir = value;
    } else if (name == "--levels") {
      if (!ParseInt(value, n) || n < 1 || n > 1000000) return fail("--levels must be a whole number of 1 or more, not '" + value + "'");
      o.levels = static_cast<int>(n);
    } else if (name == "--hold") {
      if (!ParseDouble(value, d) || d <= 0 || d > 600) return fail("--hold must be a number of seconds above 0, not '" + value + "'");
      o.hold = d;
    } else if (name == "--buy") {
      std::stringstream list(value);
      std::string item;
      while (std::getline(list, item, ',')) {
        if (item != "Height" && item != "Helmet" && item != "Earning")
          return fail("--buy takes Height, Helmet and Earning separated by commas, not '" + item + "'");
        o.buy.push_back(item);
      }
    } else if (name == "--buy-policy") {
      if (BuyPolicy policy; !BuyPolicyNamed(value, policy))
        return fail("--buy-policy is priority, cheapest or round-robin, not '" + value + "'");
      o.buyPolicy = value;
    } else if (name == "--script") {
      o.script = value;
    } else if (name == "--frames") {
      if (!ParseInt(value, n) || n < 1) return fail("--frames must be a whole number of 1 or more, not '" + value + "'");
      o.frames = n;
    } else if (name == "--max-seconds") {
      if (!ParseDouble(value, d) || d <= 0) return fail("--max-seconds must be a number of seconds above 0, not '" + value + "'");
      o.maxSeconds = d;
    } else if (name == "--seed") {
      if (!ParseInt(value, n) || n < 0) return fail("--seed must be a whole number of 0 or more, not '" + value + "'");
      o.seed = static_cast<std::uint64_t>(n);
    } else if (name == "--report") {
      o.report = value;
    } else if (name == "--screenshot") {
      o.screenshot = value;
    } else if (name == "--screenshot-at") {
      if (!ParseDouble(value, d) || d < 0) return fail("--screenshot-at must be a number of seconds, 0 or more, not '" + value + "'");
      o.screenshotAt = d;
    } else if (name == "--size") {
      const auto x = value.find('x');
      long long w = 0, h = 0;
      if (x == std::string::npos || !ParseInt(value.substr(0, x), w) || !ParseInt(value.substr(x + 1), h) || w < 16 ||
          h < 16 || w > 8192 || h > 8192)
        return fail("--size is WIDTHxHEIGHT in pixels, 16 to 8192 each, not '" + value + "'");
      o.size = std::pair<int, int>(static_cast<int>(w), static_cast<int>(h));
    } else if (name == "--log-level") {
      if (value != "info" && value != "warning" && value != "error")
        return fail("--log-level is info, warning or error, not '" + value + "'");
      o.logLevel = value;
    } else if (name == "--open-link") {
      o.openLink = value;
    } else if (name == "--service") {
      o.service = value;
    } else if (name == "--grep") {
      o.grep = value;
    }
  }
  if (o.realtime && !o.headless && o.command == Command::Play) return fail("--realtime goes with --headless");
  return outcome;
}

std::string UsageText() {
  return R"(usage: ketterfall [options]
       ketterfall store dump|get KEY|set KEY TYPE VALUE|delete KEY|clear [--data-dir DIR]
       ketterfall events [--service NAME] [--grep TEXT] [--follow] [--data-dir DIR]
       ketterfall balance [--levels N] [--policies LIST] [--runs K] [--jobs J] --out DIR
                          (the economy report; ketterfall balance --help for its options)

  --headless          no window: the same game paced by a simulated 60 Hz clock
  --realtime          with --headless: pace frames to the wall clock
  --data-dir DIR      where the store and the service records live
  --levels N          quit after N more levels have been played through
  --autoplay          the built-in player (on with --headless unless --script is given)
  --hold S            how long autoplay holds the press (2.5)
  --buy LIST          upgrades autoplay buys, e.g. Earning,Height
  --buy-policy P      how it picks among them: priority (the list's order), cheapest
                      (the lowest price shown) or round-robin (in turn, saving for the next);
                      the last two pick among all three upgrades when --buy is not given
  --script FILE       scripted pointer input (a JSON array of steps)
  --frames N          quit after N frames
  --max-seconds S     stop with exit status 3 after S simulated seconds (headless: 900)
  --seed N            seed of every random source (1)
  --report FILE       write the run summary as JSON when the program ends
  --screenshot FILE   save a PNG of the screen at --screenshot-at seconds and quit
  --screenshot-at S   when to take it (1)
  --size WxH          window or screenshot size in pixels (540x960); the picture stays 9:16
  --overlay           show the debug overlay from the start (F1 toggles it in the window)
  --log-level L       info, warning or error (warning)
  --open-link URL     start as if opened through this deep link
)";
}

}  // namespace App
