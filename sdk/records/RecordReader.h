// Reading a service's record back: the lines of <service>.jsonl.1 then <service>.jsonl, torn
// lines passed over. For tests and tools; the game itself never reads its records.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Sdk::Records {

// The record file of `service` under `dataDir`.
std::filesystem::path RecordFile(const std::filesystem::path& dataDir, const std::string& service);
// Every whole line of the record (the rolled-over file first), parsed.
std::vector<nlohmann::ordered_json> ReadRecord(const std::filesystem::path& dataDir, const std::string& service);
// The "call" of each line of the last run in the record, its "run_started" and "run_continued" lines left out.
std::vector<std::string> CallsOfLastRun(const std::filesystem::path& dataDir, const std::string& service);

}  // namespace Sdk::Records
