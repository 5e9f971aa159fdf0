/*
 * Turns the words after "balance" into a BalanceOptions, and writes the usage text. Parsing starts
 * from the defaults in balance.json and the core count, lets the arguments overwrite them, and
 * checks last that a folder and a policy are there. The first bad argument ends it with an error
 * line in the result. The usage text calls the same parser to obtain the defaults it shows, so
 * both come from one place.
 */
#include "app/balance/BalanceOptions.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <set>
#include <sstream>
#include <thread>

#include "engine/assets/ContentData.h"

namespace App::Balance {

namespace {

// Takes the text when strtoll consumes all of it and the value lies in min to max, both included.
// errno is cleared first because strtoll sets it on overflow but does not reset it on success. 12x
// is refused since parsing stops at the x; out keeps its value on failure.
bool ParseWhole(const std::string& text, long long min, long long max, long long& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  const long long v = std::strtoll(text.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || v < min || v > max) return false;
  out = v;
  return true;
}

// The finite check is needed because strtod also reads inf and nan. There is no upper limit here;
// --hold adds its own of 600.
bool ParseSeconds(const std::string& text, double& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(text.c_str(), &end);
  if (errno != 0 || *end != '\0' || !std::isfinite(v) || v <= 0) return false;
  out = v;
  return true;
}

std::string PolicyNames(const std::vector<Policy>& policies) {
  std::string names;
  for (const auto& p : policies) names += (names.empty() ? "" : ", ") + p.name;
  return names;
}

}  // namespace

BalanceParse ParseBalanceArguments(const std::vector<std::string>& args) {
  BalanceParse parse;
  BalanceOptions& o = parse.options;
  const Engine::ContentData& data = Engine::ContentData::File("balance.json");
  o.levels = std::max(1, data.Integer("defaults.levels", 50));
  o.runs = std::max(1, data.Integer("defaults.runs", 3));
  if (data.Text("defaults.hold", "") == "impact") o.holdUntilImpact = true;
  else o.hold = data.Number("defaults.hold", 2.5f, 0.05f, 600.0f);
  // Raised to 0 before the cast, as a negative number would wrap to a huge unsigned one.
  o.seed = static_cast<std::uint64_t>(std::max(0, data.Integer("defaults.seed", 1)));
  // hardware_concurrency may return 0 when the count is unknown, and at least one worker has to
  // run.
  o.jobs = std::max(1u, std::thread::hardware_concurrency());
  const std::vector<Policy> authored = AuthoredPolicies();
  o.policies = authored;
  auto fail = [&](const std::string& message) {
    parse.error = message;
    return parse;
  };

  std::set<std::string> given;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::optional<std::string> inlineValue;
    if (auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
      inlineValue = name.substr(eq + 1);
      name = name.substr(0, eq);
    }
    // Parsing goes on after this, so a bad argument later in the line still gives an error.
    if (name == "--help" || name == "-h") {
      o.help = true;
      continue;
    }
    // A new option needs a place both here and in the chain below: without the first it is
    // unknown, without the second its value is dropped.
    static const char* VALUED[] = {"--levels", "--policies", "--hold", "--runs", "--jobs", "--out", "--seed", "--max-seconds"};
    if (std::find(std::begin(VALUED), std::end(VALUED), name) == std::end(VALUED))
      return fail(name.rfind("-", 0) == 0 ? "balance: unknown option '" + name + "' (see ketterfall balance --help)"
                                          : "balance: unexpected argument '" + name + "' (see ketterfall balance --help)");
    if (!given.insert(name).second) return fail("balance: option " + name + " is given twice");
    // Checked before ++i reads the next word, which could otherwise run past the end. That word is
    // taken whatever it looks like: in --levels --runs, the value is --runs and the number check
    // refuses it.
    if (!inlineValue && i + 1 >= args.size()) return fail("balance: option " + name + " needs a value");
    const std::string value = inlineValue ? *inlineValue : args[++i];
    long long n = 0;
    double d = 0;
    if (name == "--levels") {
      if (!ParseWhole(value, 1, 100000, n)) return fail("balance: --levels must be a whole number of 1 or more, not '" + value + "'");
      o.levels = static_cast<int>(n);
    } else if (name == "--runs") {
      if (!ParseWhole(value, 1, 1000, n)) return fail("balance: --runs must be a whole number from 1 to 1000, not '" + value + "'");
      o.runs = static_cast<int>(n);
    } else if (name == "--jobs") {
      if (!ParseWhole(value, 1, 1024, n)) return fail("balance: --jobs must be a whole number from 1 to 1024, not '" + value + "'");
      o.jobs = static_cast<int>(n);
    } else if (name == "--seed") {
      if (!ParseWhole(value, 0, 1LL << 53, n)) return fail("balance: --seed must be a whole number of 0 or more, not '" + value + "'");
      o.seed = static_cast<std::uint64_t>(n);
    } else if (name == "--hold") {
      if (value == "impact") {
        o.holdUntilImpact = true;
      } else {
        if (!ParseSeconds(value, d) || d > 600)
          return fail("balance: --hold must be a number of seconds above 0 or 'impact', not '" + value + "'");
        o.hold = d;
        // The authored default may be impact, so a number has to switch it off.
        o.holdUntilImpact = false;
      }
    } else if (name == "--max-seconds") {
      if (!ParseSeconds(value, d)) return fail("balance: --max-seconds must be a number of seconds above 0, not '" + value + "'");
      o.maxSeconds = d;
    } else if (name == "--out") {
      if (value.empty()) return fail("balance: --out needs a folder");
      o.out = value;
    } else if (name == "--policies") {
      o.policies.clear();
      std::stringstream list(value);
      std::string item;
      std::vector<std::string> asked;
      // Items are matched exactly, spaces included. Nothing between two commas is looked up as an
      // empty name, while a comma at the end adds no item.
      while (std::getline(list, item, ',')) {
        auto it = std::find_if(authored.begin(), authored.end(), [&](const Policy& p) { return p.name == item; });
        if (it == authored.end())
          return fail("balance: no policy named '" + item + "'; the policies are " + PolicyNames(authored));
        asked.push_back(item);
      }
      if (asked.empty()) return fail("balance: --policies needs at least one of " + PolicyNames(authored));
      // Authored order, each once, so the charts keep their colours and order.
      for (const auto& p : authored)
        if (std::find(asked.begin(), asked.end(), p.name) != asked.end()) o.policies.push_back(p);
    }
  }
  // Comes before the checks below so that help works without --out.
  if (o.help) return parse;
  if (o.out.empty()) return fail("balance: --out DIR is required (the folder the report is written to)");
  if (o.policies.empty()) return fail("balance: content/data/balance.json defines no usable policy");
  return parse;
}

std::string BalanceUsageText() {
  // The defaults shown are the authored ones.
  const BalanceOptions d = ParseBalanceArguments({"--out", "."}).options;
  const Engine::ContentData& data = Engine::ContentData::File("balance.json");
  char hold[32];
  std::snprintf(hold, sizeof hold, "%g", d.hold);
  if (d.holdUntilImpact) std::snprintf(hold, sizeof hold, "impact");
  std::string policies;
  for (const auto& p : d.policies) policies += "                      " + p.name + ": " + p.Description() + "\n";
  // Each )" ends a raw literal and each R"( starts the next, so the brackets around a value are
  // split between two literals: with 50 levels, the pieces join to "plays (50)".
  return R"(usage: ketterfall balance [--levels N] [--policies LIST] [--hold S|impact] [--runs K] [--seed N] [--jobs J]
                          [--max-seconds S] --out DIR

Plays N levels per buying policy and run, each run a headless worker process with its own fresh
data folder and seed, and writes to DIR: one CSV per policy, summary.json (findings first), PNG
and SVG charts, and index.html showing them all. Exit status: 0 when every worker played all its
levels; 1 when the report is written but a worker failed or hit its watchdog (named on stderr and
first in the report); 2 for bad arguments.

  --levels N          levels each worker plays ()" + std::to_string(d.levels) + R"()
  --policies LIST     comma-separated policies (all):
)" + policies + R"(  --hold S|impact     autoplay's hold in seconds, or 'impact': until just before the
                      character meets the stack ()" + hold + R"()
  --runs K            runs per policy, seeds --seed, --seed + 1, ... ()" + std::to_string(d.runs) + R"()
  --seed N            the first run's seed ()" + std::to_string(d.seed) + R"()
  --jobs J            workers at once (the number of cores, here )" + std::to_string(d.jobs) + R"()
  --max-seconds S     each worker's watchdog in simulated seconds ()" +
         std::to_string(data.Integer("watchdog.simulatedSecondsPerLevel", 30)) + R"( per level, at least )" +
         std::to_string(data.Integer("watchdog.minimumSimulatedSeconds", 120)) + R"()
  --out DIR           where the report goes (created; its files are replaced)
)";
}

}  // namespace App::Balance
