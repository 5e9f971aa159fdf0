/*
 * Turns the program's arguments into an Options value or a one-line error, and builds the usage
 * text. ParseCommandLine first settles the command, then walks the arguments from left to right:
 * the two name sets decide whether an option takes a value, TakeValue checks and stores each
 * value, and the names seen are collected in a set. Whether an option suits the command is judged
 * only after the walk, from that set, so that a request for help can come first. Nothing here
 * prints or exits: the first problem found ends the parse and goes back to the caller as text.
 */
#include "app/Options.h"

#include <algorithm>
#include <charconv>

#include "app/Autoplay.h"

#include <cmath>
#include <cstdlib>
#include <set>
#include <system_error>

#include <fmt/format.h>

#include "engine/input/PointerScript.h"
#include "sdk/settings/ServicesSettings.h"
#include "engine/core/DecimalText.h"

namespace App {

namespace {

// Whole and strict: no blanks, no sign but '-', nothing after the digits.
bool ParseInt(const std::string& text, long long& out) {
  const char* first = text.data();
  const char* last = first + text.size();
  // from_chars itself takes neither leading blanks nor a '+', and reports a number too large for
  // long long through `ec`.
  auto [end, ec] = std::from_chars(first, last, out);
  // `end == last` is what refuses "12x": the digits parse, but one character is left over. By then
  // `out` may already hold 12, so callers must not use it after a false.
  return !text.empty() && ec == std::errc() && end == last;
}

// Holds to the same strictness as ParseInt, but writes `out` only on success. The finite check
// keeps infinity and NaN away from the range tests in TakeValue; a NaN would pass a test such as
// `d <= 0 || d > 600`, because every ordered comparison with it is false.
bool ParseDouble(const std::string& text, double& out) {
  const char* first = text.data();
  const char* last = first + text.size();
  double v = 0;
  auto [end, ec] = Engine::NumberFormat::ParseDecimal(first, last, v);
  if (text.empty() || ec != std::errc() || end != last || !std::isfinite(v)) return false;
  out = v;
  return true;
}

// A new option needs its name in FLAGS or VALUED and also a branch that stores it. With the name
// alone it would be accepted and then have no effect, since neither if-chain has a final else that
// complains.
const std::set<std::string> FLAGS = {"--headless", "--realtime", "--autoplay", "--follow", "--overlay", "--help", "-h"};
const std::set<std::string> VALUED = {"--data-dir", "--levels",     "--hold",          "--buy",       "--script",
                                      "--frames",   "--max-seconds", "--seed",         "--report",    "--screenshot",
                                      "--screenshot-at", "--log-level", "--open-link", "--service", "--grep", "--size",
                                      "--buy-policy", "--services-preset", "--parent-pid"};
// What each command takes besides --help; anything else given to it is refused.
const std::set<std::string> STORE_OPTIONS = {"--data-dir"};
const std::set<std::string> EVENTS_OPTIONS = {"--data-dir", "--service", "--grep", "--follow"};
// The options a game run must refuse. --data-dir is left out because a game run takes it too.
const std::set<std::string> EVENTS_ONLY = {"--service", "--grep", "--follow"};

// The words each store command takes after its name; they are taken as given, whatever they
// look like. `set` may put "--" before its VALUE.
std::optional<size_t> StoreArity(const std::string& command) {
  // The count covers the words after the command name itself, so `set` has three: key, type and
  // value.
  if (command == "dump" || command == "clear") return 0;
  if (command == "get" || command == "delete") return 1;
  if (command == "set") return 3;
  // No count for an unknown command: the parser then takes just its name, and a further plain word
  // is refused as unexpected.
  return std::nullopt;
}

// A single dash counts only in "-h". A word such as "-5" is therefore not an option, and outside
// the words of a store command or an option's value it is refused as an unexpected argument.
bool IsOptionWord(const std::string& arg) { return arg.rfind("--", 0) == 0 || arg == "-h"; }

}  // namespace

// The per-level allowance takes over above 15 levels: 15 levels give 15 * 60 = 900, equal to the
// minimum, and 20 give 1200. No value counts as one level, and 0 (no level limit) also ends up at
// the minimum.
double DefaultWatchdogSeconds(std::optional<int> levels) {
  return std::max(WATCHDOG_MIN_SECONDS, WATCHDOG_SECONDS_PER_LEVEL * static_cast<double>(levels.value_or(1)));
}

// An environment variable that is set but empty counts as unset. The last fallback is a relative
// path, so the folder then depends on the directory the program is started from.
std::filesystem::path DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "ketterfall";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "ketterfall";
  return std::filesystem::path(".ketterfall");
}

// Takes the value of one option that has one into `o`; answers what is wrong with it, or nothing.
std::string TakeValue(Options& o, const std::string& name, const std::string& value) {
  // Scratch for the numeric branches: a value is parsed here and range-checked before it reaches
  // `o`, so the narrowing casts below cannot lose anything.
  long long n = 0;
  double d = 0;
  if (name == "--data-dir") {
    if (value.empty()) return "--data-dir needs a folder";
    o.dataDir = value;
  } else if (name == "--levels") {
    if (!ParseInt(value, n) || n < 1 || n > MAX_LEVELS)
      return "--levels must be a whole number from 1 to " + std::to_string(MAX_LEVELS) + ", not '" + value + "'";
    o.levels = static_cast<int>(n);
  } else if (name == "--hold") {
    if (value == "impact") {
      // `hold` keeps its earlier value here; the flag tells autoplay to go by the impact instead.
      o.holdUntilImpact = true;
    } else {
      if (!ParseDouble(value, d) || d <= 0 || d > 600)
        return "--hold must be a number of seconds above 0 or 'impact', not '" + value + "'";
      o.hold = d;
      o.holdUntilImpact = false;
    }
  } else if (name == "--buy") {
    o.buy.clear();
    size_t from = 0;
    for (;;) {
      const size_t comma = value.find(',', from);
      // For "Earning,Height" the comma is at 7, so the first item is characters 0 to 6 and the
      // next search starts at 8; finding no comma there, it takes the rest and stops. An empty
      // item, as in "Earning,", matches no name and is refused. Order and repeats are kept.
      const std::string item = value.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
      if (item != "Height" && item != "Helmet" && item != "Earning")
        return "--buy takes Height, Helmet and Earning separated by commas, not '" + value + "'";
      o.buy.push_back(item);
      if (comma == std::string::npos) break;
      from = comma + 1;
    }
  } else if (name == "--buy-policy") {
    // The parsed policy is only a test of the name and is dropped. Options carries the text, which
    // RunGame's setup of autoplay looks up again.
    if (BuyPolicy policy; !BuyPolicyNamed(value, policy))
      return "--buy-policy is priority, cheapest or round-robin, not '" + value + "'";
    o.buyPolicy = value;
  } else if (name == "--script") {
    if (value.empty()) return "--script needs a file";
    o.script = value;
  } else if (name == "--frames") {
    if (!ParseInt(value, n) || n < 1) return "--frames must be a whole number of 1 or more, not '" + value + "'";
    o.frames = n;
  } else if (name == "--max-seconds") {
    if (!ParseDouble(value, d) || d <= 0) return "--max-seconds must be a number of seconds above 0, not '" + value + "'";
    o.maxSeconds = d;
  } else if (name == "--seed") {
    if (!ParseInt(value, n) || n < 0) return "--seed must be a whole number of 0 or more, not '" + value + "'";
    // The sign was checked above, so the cast keeps the value; the largest seed is that of a
    // signed 64-bit number.
    o.seed = static_cast<std::uint64_t>(n);
  } else if (name == "--report") {
    if (value.empty()) return "--report needs a file";
    o.report = value;
  } else if (name == "--screenshot") {
    if (value.empty()) return "--screenshot needs a file";
    o.screenshot = value;
  } else if (name == "--screenshot-at") {
    if (!ParseDouble(value, d) || d < 0) return "--screenshot-at must be a number of seconds, 0 or more, not '" + value + "'";
    o.screenshotAt = d;
  } else if (name == "--size") {
    const auto x = value.find('x');
    long long w = 0, h = 0;
    // The split is at the first 'x': "540x960" gives 540 and 960, while in "540x960x2" the height
    // part "960x2" fails ParseInt. The limits are tested on the 64-bit numbers, before the casts
    // to int.
    if (x == std::string::npos || !ParseInt(value.substr(0, x), w) || !ParseInt(value.substr(x + 1), h) || w < 16 ||
        h < 16 || w > 8192 || h > 8192)
      return "--size is WIDTHxHEIGHT in pixels, 16 to 8192 each, not '" + value + "'";
    o.size = std::pair<int, int>(static_cast<int>(w), static_cast<int>(h));
  } else if (name == "--log-level") {
    if (value != "info" && value != "warning" && value != "error")
      return "--log-level is info, warning or error, not '" + value + "'";
    o.logLevel = value;
  } else if (name == "--services-preset") {
    if (!Sdk::Settings::ServicesPresetFile(value)) {
      std::string known;
      for (const std::string& preset : Sdk::Settings::ServicesPresetNames()) known += (known.empty() ? "" : ", ") + preset;
      return "--services-preset is one of " + (known.empty() ? std::string("(none installed)") : known) + ", not '" +
             value + "'";
    }
    o.servicesPreset = value;
  } else if (name == "--parent-pid") {
    // The upper bound is the largest signed 32-bit number, because RunGame narrows the value to
    // pid_t.
    if (!ParseInt(value, n) || n < 1 || n > 0x7fffffff)
      return "--parent-pid must be a process number, not '" + value + "'";
    o.parentPid = n;
  } else if (name == "--open-link") {
    // This and the next two take any text as it is, the empty one included.
    o.openLink = value;
  } else if (name == "--service") {
    o.service = value;
  } else if (name == "--grep") {
    o.grep = value;
  }
  return "";
}

// On failure the outcome still carries the options stored up to that point, so callers must look
// at Ok() before using them.
ParseOutcome ParseCommandLine(const std::vector<std::string>& args) {
  ParseOutcome outcome;
  Options& o = outcome.options;
  o.dataDir = DefaultDataDir();
  auto fail = [&](const std::string& message) {
    outcome.error = message;
    return outcome;
  };

  size_t i = 0;
  // A command word counts only as the very first argument. After an option, as in `--seed 1
  // store`, it is refused as unexpected.
  if (!args.empty() && (args[0] == "store" || args[0] == "events")) {
    o.command = args[0] == "store" ? Command::Store : Command::Events;
    i = 1;
  }
  const Command command = o.command;
  bool storeWordsTaken = false;
  bool help = false;
  std::set<std::string> given;
  for (; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (!IsOptionWord(arg)) {
      if (command == Command::Store && !storeWordsTaken) {
        storeWordsTaken = true;
        o.commandArgs.push_back(arg);
        const std::optional<size_t> arity = StoreArity(arg);
        if (!arity) continue;  // the store command names what is wrong
        // Takes the words without looking for options, so a key may begin with "--". For `set KEY
        // int -- -5` the third round skips the "--" and stores "-5"; a "--" that is the last
        // argument is itself the value. When words run out the loop just ends, leaving
        // `commandArgs` short for the store command to deal with.
        for (size_t taken = 0; taken < *arity && i + 1 < args.size(); ++taken) {
          // `set KEY TYPE -- VALUE`: the "--" only marks what follows as the value.
          if (arg == "set" && taken == 2 && args[i + 1] == "--" && i + 2 < args.size()) ++i;
          o.commandArgs.push_back(args[++i]);
        }
        continue;
      }
      return fail("unexpected argument '" + arg + "' (see --help)");
    }
    std::string name = arg;
    std::optional<std::string> inlineValue;
    // Only the first '=' splits, so `--open-link=a=b` has the value "a=b". `--report=` yields an
    // empty value, which is not the same as none: it goes to TakeValue and is refused there.
    if (auto eq = arg.find('='); eq != std::string::npos) {
      name = arg.substr(0, eq);
      inlineValue = arg.substr(eq + 1);
    }
    if (FLAGS.count(name)) {
      if (inlineValue) return fail("option " + name + " takes no value");
      if (name == "--help" || name == "-h") {
        // Only noted, so a bad argument later on the line still fails the parse. Help is not
        // entered in `given` and may be repeated.
        help = true;
        continue;
      }
      if (!given.insert(name).second) return fail("option " + name + " is given twice");
      if (name == "--headless") o.headless = true;
      else if (name == "--realtime") o.realtime = true;
      else if (name == "--autoplay") o.autoplay = o.autoplayGiven = true;
      else if (name == "--follow") o.follow = true;
      else if (name == "--overlay") o.overlay = true;
      continue;
    }
    if (!VALUED.count(name)) return fail("unknown option '" + name + "' (see --help)");
    // A second value would silently win over the first (or, for --buy, replace the list).
    if (!given.insert(name).second) return fail("option " + name + " is given twice");
    std::string value;
    if (inlineValue) {
      value = *inlineValue;
    } else {
      // A missing value must not swallow the next option: a value that starts with "-" is
      // written with "=".
      if (i + 1 >= args.size() || (!args[i + 1].empty() && args[i + 1][0] == '-'))
        return fail("option " + name + " needs a value (one that starts with '-' is written " + name + "=VALUE)");
      value = args[++i];
    }
    if (const std::string wrong = TakeValue(o, name, value); !wrong.empty()) return fail(wrong);
  }
  // Comes before the checks against the command, so `store --levels 3 --help` shows the help and
  // not a refusal.
  if (help) {
    o.command = Command::Help;
    return outcome;
  }
  // The set is sorted, so with several misplaced options the error names the alphabetically first,
  // not the first one typed.
  for (const std::string& name : given) {
    if (command == Command::Store && !STORE_OPTIONS.count(name))
      return fail("option " + name + " does not apply to the store commands");
    if (command == Command::Events && !EVENTS_OPTIONS.count(name))
      return fail("option " + name + " does not apply to events");
    if (command == Command::Play && EVENTS_ONLY.count(name)) return fail("option " + name + " goes with events");
  }
  if (o.realtime && !o.headless && command == Command::Play) return fail("--realtime goes with --headless");
  return outcome;
}

// The text is a fmt format string: a brace in it opens a replacement field, and a literal one has
// to be doubled. Each named field needs its fmt::arg at the end. The limits come from the
// constants the checks use, so changing one updates the help; the defaults in parentheses, such as
// (2.5) or (540x960), are plain text and must be kept in step by hand. The shift by 20 turns bytes
// into MiB.
std::string UsageText() {
  return fmt::format(R"(usage: ketterfall [options]
       ketterfall store dump|get KEY|set KEY TYPE [--] VALUE|delete KEY|clear [--data-dir DIR]
       ketterfall events [--service NAME] [--grep TEXT] [--follow] [--data-dir DIR]
       ketterfall balance [--levels N] [--policies LIST] [--runs K] [--jobs J] --out DIR
                          (the economy report; ketterfall balance --help for its options)
       ketterfall replay export [--level-file FILE] [--out FILE] [--width N] [--data-dir DIR]
                          (the last level's crash as an animated WebP, drawn offscreen)

  --headless          no window: the same game paced by a simulated 60 Hz clock
  --realtime          with --headless: pace frames to the wall clock
  --data-dir DIR      where the store and the service records live
  --levels N          quit after N more levels have been played through
  --autoplay          the built-in player (on with --headless unless --script is given)
  --hold S|impact     how long autoplay holds the press (2.5), or 'impact': until just before
                      the character meets the stack
  --buy LIST          upgrades autoplay buys, e.g. Earning,Height
  --buy-policy P      how it picks among them: priority (the list's order), cheapest
                      (the lowest price shown) or round-robin (in turn, saving for the next);
                      the last two pick among all three upgrades when --buy is not given
  --script FILE       scripted pointer input (a JSON array of steps)
  --frames N          quit after N frames
  --max-seconds S     stop with exit status 3 after S simulated seconds (headless default:
                      {per:g} per level asked for by --levels, at least {min:g})
  --seed N            seed of every random source (1)
  --report FILE       write the run summary as JSON when the program ends
  --screenshot FILE   save a PNG of the screen at --screenshot-at seconds and quit
  --screenshot-at S   when to take it (1)
  --size WxH          window or screenshot size in pixels (540x960); the picture stays 9:16
  --overlay           show the debug overlay from the start (F1 toggles it in the window)
  --log-level L       info, warning or error (warning)
  --open-link URL     start as if opened through this deep link
  --services-preset P the outside services failing one way (content/data/service-presets/P.json,
                      merged over the built-in settings; <data-dir>/services.json still wins)
  --parent-pid PID    run as a helper of that process (a balance worker): end with it, and
                      leave at once (exit 1) when it is not this process's parent

An option's value that starts with "-" is written --option=VALUE; an option is given at most
once. The store's KEY, TYPE and VALUE are taken as given (TYPE is int, float or string).

A script holds at most {steps} steps in at most {mib} MiB; "t" is seconds, 0 or more; "down"
positions lie within x {minx:g} to {maxx:g} and y {miny:g} to {maxy:g} of the 1080 x 1920 screen; a
tap whose control does not appear within {tap:g} seconds fails the run.

Exit status:
  0  the run ended cleanly (the window closed, --levels or --frames reached, a screenshot
     taken, SIGTERM or SIGINT), or the store or events command did what was asked
  1  a failure, said on stderr: the progress could not be saved (the report then says
     "saved": false; this wins over 3), the store cannot be opened, is not valid or is in
     use, a scripted tap found no control, the screenshot or report could not be written,
     a store key is missing
  2  bad arguments, checked before anything runs: an unknown or misplaced option, a bad
     value, a script that does not parse or breaks its limits, an output path that cannot be
     written or is one of the store's own files, a services settings file that does not
     parse or holds a wrong-typed value, an unknown --services-preset
  3  the watchdog (--max-seconds, or the headless default) stopped the run
)",
                     fmt::arg("per", WATCHDOG_SECONDS_PER_LEVEL), fmt::arg("min", WATCHDOG_MIN_SECONDS),
                     fmt::arg("steps", Engine::MAX_SCRIPT_STEPS), fmt::arg("mib", Engine::MAX_SCRIPT_BYTES >> 20),
                     fmt::arg("minx", Engine::SCRIPT_MIN_X), fmt::arg("maxx", Engine::SCRIPT_MAX_X),
                     fmt::arg("miny", Engine::SCRIPT_MIN_Y), fmt::arg("maxy", Engine::SCRIPT_MAX_Y),
                     fmt::arg("tap", Engine::PointerScriptPlayer::TAP_TIMEOUT_SECONDS));
}

}  // namespace App
