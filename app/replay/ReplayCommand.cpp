/*
 * Carries out the replay command: reads the options, loads a recorded crash, chooses and checks
 * the output path, then has ExportCrash draw and write the picture. Mistakes in the arguments or
 * the input go through `bad`, which prints the usage and returns the bad-arguments status;
 * failures of the export itself return the failure status. The printed lines are also an
 * interface, because CrashSaver runs this command as a child and parses its "frame", "saved" and
 * "ketterfall replay: " lines.
 */
#include "app/replay/ReplayCommand.h"

#include <charconv>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <optional>
#include <set>

#include "app/ExitStatus.h"
#include "app/Options.h"
#include "app/OutputFile.h"
#include "app/ParentWatch.h"
#include "app/StopSignal.h"
#include "app/replay/CrashExport.h"
#include "app/replay/LastCrashKeeper.h"

namespace App::Replay {

namespace {

const char* USAGE =
    "usage: ketterfall replay export [--level-file FILE] [--out FILE] [--width N] [--data-dir DIR] [--progress]\n"
    "  --level-file  a recorded crash (default: the last level's, <data-dir>/replays/last-level.crash)\n"
    "  --out         the animated WebP to write (default: <data-dir>/replays/crash-level-L-money-M-DATE.webp)\n"
    "  --width       pixels across, 16 to 2160 (default from content/data/replay_export.json); 9:16 portrait\n"
    "  --progress    a line \"frame I/N\" on stdout after each frame\n";

// Accepts digits only, so "-5", "+5" and "5px" are refused. The limit of six digits keeps the
// value at 999999 or less, which cannot overflow an int.
std::optional<int> WholeNumber(const std::string& text) {
  if (text.empty() || text.size() > 6) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

int RunReplayCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const auto bad = [&](const std::string& why) {
    // CrashSaver shows the text after this prefix as the reason for a failure, so the reason has
    // to stand on the first line, ahead of the usage.
    err << "ketterfall replay: " << why << "\n" << USAGE;
    return Code(ExitStatus::BadArguments);
  };
  if (args.empty()) return bad("say what to do: export");
  if (args[0] == "--help" || args[0] == "-h") {
    out << USAGE;
    return Code(ExitStatus::Clean);
  }
  if (args[0] != "export") return bad("unknown replay command '" + args[0] + "'");

  std::optional<std::filesystem::path> levelFile, outFile, dataDir;
  // Loaded before the options are read, so that --width replaces the configured width.
  ExportSettings settings = ExportSettings::FromContent();
  bool progress = false;
  std::set<std::string> given;
  std::optional<pid_t> parent;
  for (std::size_t i = 1; i < args.size(); ++i) {
    std::string name = args[i], value;
    const bool flag = name == "--progress";
    // Both "--width=540" and "--width 540" work; the second form also uses up the next argument.
    // Only the first "=" splits, so a value may contain others.
    if (const auto eq = name.find('='); eq != std::string::npos) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
    } else if (!flag) {
      if (i + 1 >= args.size()) return bad("option " + name + " needs a value");
      value = args[++i];
    }
    // Checked after the name is split from its value, so "--out a --out=b" counts as given twice.
    if (!given.insert(name).second) return bad("option " + name + " is given twice");
    if (name == "--progress") progress = true;
    else if (value.empty()) return bad("option " + name + " needs a value");
    else if (name == "--level-file") levelFile = value;
    else if (name == "--out") outFile = value;
    else if (name == "--data-dir") dataDir = value;
    else if (name == PARENT_PID_OPTION) {
      long long pid = 0;
      const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), pid);
      // The end pointer must reach the end of the text, which refuses "12x". The upper bound is
      // the largest signed 32-bit number, so the cast below keeps the value.
      if (ec != std::errc() || end != value.data() + value.size() || pid < 1 || pid > 0x7fffffff)
        return bad(std::string(PARENT_PID_OPTION) + " must be a process number");
      parent = static_cast<pid_t>(pid);
    }
    else if (name == "--width") {
      const auto width = WholeNumber(value);
      // Out of range is an error here, while a width from the content file is clamped to the same
      // range.
      if (!width || *width < 16 || *width > 2160) return bad("--width must be a whole number from 16 to 2160");
      settings.width = *width;
    } else return bad("unknown option " + name);
  }
  // Done before any loading or drawing, so a run that cannot be tied to its parent ends without
  // doing work.
  if (parent) {
    if (const std::string gone = EndWithParent(*parent); !gone.empty()) {
      err << "ketterfall replay: " << gone << "\n";
      return Code(ExitStatus::Failure);
    }
  }
  // Needed even when both --level-file and --out are given, because the output check below
  // compares against this folder.
  const std::filesystem::path folder = dataDir ? *dataDir : DefaultDataDir();
  const std::filesystem::path input = levelFile ? *levelFile : LastCrashPath(folder);
  if (!std::filesystem::is_regular_file(input))
    return bad(levelFile ? "no level file " + input.string()
                         : "no crash recorded yet in " + folder.string() + " (play a level to its replay first)");
  std::string error;
  const auto recording = Game::Replay::LoadRecording(input, &error);
  // A file that does not load counts as a bad argument, not as a failed export.
  if (!recording) return bad("not a recorded crash: " + error);

  std::filesystem::path target;
  if (outFile) {
    target = *outFile;
  } else {
    std::error_code ec;
    // Only the default folder is created; for --out no folder is made here.
    std::filesystem::create_directories(ReplaysFolder(folder), ec);
    target = ReplaysFolder(folder) / PictureName(*recording, std::time(nullptr));
  }
  // The same check as the game's own outputs: never over the store of `folder`, the default one
  // included when no --data-dir is given.
  if (const std::string problem = CheckOutputPath(target, folder, "--out"); !problem.empty()) return bad(problem);

  const auto start = std::chrono::steady_clock::now();
  // SIGTERM and SIGINT (the game quitting during a save) stop it between frames.
  InstallStopSignalHandlers();
  const ExportProgress report = [&](int done, int total) {
    // std::endl flushes each line. Output to a pipe is otherwise held back in a buffer, and the
    // parent would see the progress late and in bursts.
    if (progress) out << "frame " << done << "/" << total << std::endl;
    // Asked after each frame; false makes ExportCrash give up before anything is written.
    return !StopRequested();
  };
  if (!ExportCrash(*recording, target, settings, report, &error)) {
    err << "ketterfall replay: " << error << "\n";
    return Code(ExitStatus::Failure);
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::error_code ec;
  const auto bytes = std::filesystem::file_size(target, ec);
  // CrashSaver cuts the path out between "saved " and the last " (" of this line, so the text
  // after the path must not contain another " (".
  out << "saved " << target.string() << " (" << FramesToExport(*recording, settings) << " frames, " << settings.width << " x "
      << settings.Height() << ", " << bytes << " bytes, " << seconds << " s)" << std::endl;
  return Code(ExitStatus::Clean);
}

}  // namespace App::Replay
