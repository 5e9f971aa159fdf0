/*
 * Plays many headless runs as worker processes and merges their reports into CSV, JSON, charts and
 * an HTML page. Arguments and folders are settled first, then one worker is planned per policy and
 * seed, the plan is run, and each worker's report file is read back. Plan, jobs, progress counts
 * and outcomes share one index, so the plan's order must not change between these stages. Trouble
 * with workers becomes findings, which affect the exit status only after the report is written.
 */
#include "app/balance/BalanceCommand.h"

#include <unistd.h>

#include <fstream>
#include <ostream>
#include <thread>

#include "app/ExitStatus.h"
#include "app/OutputFile.h"
#include "app/StopSignal.h"
#include "app/balance/BalanceCharts.h"
#include "app/balance/BalanceCsv.h"
#include "app/balance/BalanceData.h"
#include "app/balance/BalanceHtml.h"
#include "app/balance/BalanceOptions.h"
#include "app/balance/BalanceSummary.h"
#include "app/balance/ProgressLine.h"
#include "app/balance/ScratchFolder.h"
#include "app/balance/WorkerRunner.h"
#include "engine/assets/ContentData.h"

namespace App::Balance {

namespace {

namespace fs = std::filesystem;

// A worker together with what is needed to file its result: `policy` indexes options.policies, and
// `report` is the same path the worker receives in its arguments.
struct Planned {
  size_t policy = 0;
  std::uint64_t seed = 0;
  WorkerJob job;
  fs::path report;
};

bool WriteText(const fs::path& file, const std::string& text, std::string* error) {
  return WriteFileAtomically(file, text, error);
}

// Used for the command text shown in the report; the workers themselves get their arguments as a
// list. An empty argument becomes '', and it's becomes 'it'\''s'.
std::string Quoted(const std::string& arg) {
  if (!arg.empty() && arg.find_first_of(" \t'\"\\$") == std::string::npos) return arg;
  std::string q = "'";
  for (char c : arg) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Per-worker limits: the simulated watchdog the game itself applies, and a wall-clock limit for
// a worker whose clock stops advancing altogether.
double SimulatedLimit(const BalanceOptions& o) {
  // A limit given by the user is taken as it is, even below the minimum from the content data.
  if (o.maxSeconds) return *o.maxSeconds;
  const Engine::ContentData& data = Engine::ContentData::File("balance.json");
  // The larger of a floor and a per-level allowance: with 120 and 30 per level, 3 levels get 120
  // seconds and 10 levels get 300.
  return std::max<double>(data.Number("watchdog.minimumSimulatedSeconds", 120, 1, 1e9),
                          o.levels * data.Number("watchdog.simulatedSecondsPerLevel", 30, 1, 1e6));
}
// Depends on the level count alone; the user's maxSeconds, which is simulated time, plays no part.
// The fraction of a second is cut off.
std::chrono::seconds WallLimit(const BalanceOptions& o) {
  const Engine::ContentData& data = Engine::ContentData::File("balance.json");
  const double seconds = std::max<double>(data.Number("watchdog.minimumWallSeconds", 120, 1, 1e9),
                                          o.levels * data.Number("watchdog.wallSecondsPerLevel", 20, 1, 1e6));
  return std::chrono::seconds(static_cast<long long>(seconds));
}

}  // namespace

// The link names the running binary whatever the working directory or argv[0] says. If it cannot
// be read, only the bare program name is left.
fs::path SelfExecutable() {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path("ketterfall") : self;
}

// `program` is the executable each worker runs. Bad arguments or an unusable report folder answer
// BadArguments; a missing scratch folder, a failed write or a stop answers Failure; worker trouble
// answers 1.
int RunBalanceCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, const fs::path& program) {
  const BalanceParse parsed = ParseBalanceArguments(args);
  if (!parsed.Ok()) {
    err << "ketterfall: " << parsed.error << "\n";
    return Code(ExitStatus::BadArguments);
  }
  BalanceOptions options = parsed.options;
  if (options.help) {
    out << BalanceUsageText();
    return Code(ExitStatus::Clean);
  }
  // More workers than cores only makes each slower, and past a few dozen exhausts the machine.
  if (const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency())); options.jobs > cores) {
    // hardware_concurrency answers 0 when the count is unknown. That is taken as one core, so
    // --jobs 4 then runs one at a time.
    err << "ketterfall: balance: --jobs " << options.jobs << " is more than the " << cores
        << " cores of this machine; running " << cores << " at once\n";
    options.jobs = cores;
  }

  // The folder is checked before any worker runs, so a bad one costs nothing.
  std::error_code ec;
  fs::create_directories(options.out, ec);
  if (ec || !fs::is_directory(options.out)) {
    err << "ketterfall: balance: cannot use " << options.out.string() << " as the report folder"
        << (ec ? ": " + ec.message() : "") << "\n";
    return Code(ExitStatus::BadArguments);
  }
  const fs::path workersDir = options.out / "workers";
  fs::create_directories(workersDir, ec);
  // Worker stores are scratch: the report keeps each worker's summary and log, not its store.
  std::string scratchError;
  // Has to stay in scope until the workers are done, since their data folders lie inside it. An
  // empty path is the sign that it could not be made.
  const ScratchFolder scratchFolder(fs::temp_directory_path(ec), &scratchError);
  if (scratchFolder.Path().empty()) {
    err << "ketterfall: balance: cannot make the workers' folder: " << scratchError << "\n";
    return Code(ExitStatus::Failure);
  }
  const fs::path& scratch = scratchFolder.Path();

  // One worker per policy and seed, policies in turn so that every policy advances from the start.
  std::vector<Planned> plan;
  const double simulatedLimit = SimulatedLimit(options);
  // With seed 7, two runs and policies A and B, the order is A-seed7, B-seed7, A-seed8, B-seed8.
  // Every policy plays the same seeds, so their results can be compared.
  for (int r = 0; r < options.runs; ++r)
    for (size_t p = 0; p < options.policies.size(); ++p) {
      Planned w;
      w.policy = p;
      w.seed = options.seed + static_cast<std::uint64_t>(r);
      // The name is the stem of the log, the report and the data folder, so no two workers may
      // share one; within a seed that rests on the policies having different names.
      w.job.name = options.policies[p].name + "-seed" + std::to_string(w.seed);
      w.job.dataDir = scratch / w.job.name;
      w.job.logFile = workersDir / (w.job.name + ".log");
      w.job.wallLimit = WallLimit(options);
      w.report = workersDir / (w.job.name + ".json");
      // A report from an earlier run into the same folder would otherwise be merged as this
      // worker's result if the worker ended before writing its own.
      fs::remove(w.report, ec);
      char hold[32], limit[32];
      std::snprintf(hold, sizeof hold, "%g", options.hold);
      if (options.holdUntilImpact) std::snprintf(hold, sizeof hold, "impact");
      std::snprintf(limit, sizeof limit, "%g", simulatedLimit);
      w.job.args = {"--headless", "--log-level", "error", "--levels", std::to_string(options.levels), "--hold", hold,
                    "--seed", std::to_string(w.seed), "--max-seconds", limit, "--data-dir", w.job.dataDir.string(),
                    "--report", w.report.string()};
      for (const auto& a : options.policies[p].AutoplayArguments()) w.job.args.push_back(a);
      plan.push_back(std::move(w));
    }

  std::vector<WorkerJob> jobs;
  for (const auto& w : plan) jobs.push_back(w.job);
  std::vector<std::string> groups;
  for (const auto& p : options.policies) groups.push_back(p.name);
  // The total is per policy: 10 levels and 3 runs make 30.
  ProgressLine progress(err, ::isatty(2) == 1, groups, options.levels * options.runs);
  // From here SIGTERM and SIGINT set a flag instead of ending this process, which leaves it able
  // to merge and write the report.
  InstallStopSignalHandlers();
  const auto outcomes = RunWorkers(program, jobs, options.jobs, [&](const std::vector<int>& done) {
    std::vector<int> perPolicy(groups.size(), 0);
    // Capped per worker, so one that counts 12 levels when 10 were asked adds 10 and cannot hide
    // another's shortfall.
    for (size_t j = 0; j < done.size(); ++j) perPolicy[plan[j].policy] += std::min(done[j], options.levels);
    progress.Update(perPolicy);
  });
  progress.Finish();

  // Merge: every worker's report under its policy, in seed order.
  BalanceData data;
  data.levelsAsked = options.levels;
  for (const auto& p : options.policies) data.policies.push_back({p, {}});
  std::vector<WorkerLine> workers;
  for (size_t j = 0; j < plan.size(); ++j) {
    RunResult run;
    run.worker = plan[j].job.name;
    run.seed = plan[j].seed;
    run.outcome = outcomes[j];
    // Read whatever the outcome was, so a worker that failed after writing its report still
    // contributes its levels.
    ReadWorkerReport(plan[j].report.string(), run);
    std::string command = "ketterfall";
    for (const auto& a : plan[j].job.args) command += " " + Quoted(a);
    // Has to come before the run is moved into `data` below, because it copies the run's name,
    // seed, outcome and level count.
    workers.push_back({run.worker, options.policies[plan[j].policy].name, run.seed, run.outcome,
                       static_cast<int>(run.levels.size()), command});
    data.policies[plan[j].policy].runs.push_back(std::move(run));
  }
  // The plan already adds runs by rising seed, except where seed + r wraps past the 64-bit
  // maximum. Sorting comes before the findings and files, which read the runs in this order.
  for (auto& p : data.policies)
    std::stable_sort(p.runs.begin(), p.runs.end(), [](const RunResult& a, const RunResult& b) { return a.seed < b.seed; });
  data.findings = FindingsOf(data.policies, options.levels);

  std::string error;
  bool written = true;
  // Once a write fails the rest are skipped, so `error` keeps the first reason. The page goes last
  // and is written only after the files before it succeeded.
  for (const auto& p : data.policies) written = written && WriteText(options.out / (p.policy.name + ".csv"), PolicyCsv(p), &error);
  written = written && WriteText(options.out / "summary.json", SummaryJson(options, data, workers), &error);
  written = written && WriteCharts(data, options.out, &error);
  written = written && WriteText(options.out / "index.html", IndexHtml(options, data, workers), &error);
  if (!written) {
    err << "ketterfall: balance: " << error << "\n";
    return Code(ExitStatus::Failure);
  }

  // Only these three kinds change the exit status; any other finding is counted and left to the
  // report.
  bool workerTrouble = false;
  for (const Finding& f : data.findings)
    if (f.kind == FindingKind::WorkerFailed || f.kind == FindingKind::Watchdog || f.kind == FindingKind::LevelsMissing) {
      workerTrouble = true;
      err << "ketterfall: balance: " << f.worker << " (policy " << f.policy << ", seed " << f.seed << "): " << f.detail
          << (f.upgrades ? "; upgrades " + f.upgrades->Text() : "") << "\n";
    }
  out << "balance: " << data.findings.size() << " finding(s); report in " << (options.out / "index.html").string() << "\n";
  // Checked after the report is written and ahead of worker trouble, so a stopped run answers
  // Failure even when its workers had findings.
  if (StopRequested()) {
    err << "ketterfall: balance: stopped before every worker finished; the report shows what they played\n";
    return Code(ExitStatus::Failure);
  }
  return workerTrouble ? 1 : 0;
}

}  // namespace App::Balance
