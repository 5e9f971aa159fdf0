// `ketterfall balance`: the economy report. Plays every asked policy for N levels in worker
// processes, merges their reports and writes the CSVs, summary.json, the charts and index.html.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace App::Balance {

// The running program, which the workers are copies of.
std::filesystem::path SelfExecutable();

// `args` follow "balance". Exit status: 0 every worker played all its levels; 1 the report is
// written but a worker failed or hit its watchdog (or the report could not be written); 2 bad
// arguments. `program` is what the workers run.
int RunBalanceCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                      const std::filesystem::path& program = SelfExecutable());

}  // namespace App::Balance
