/*
 * Loads a service's record into memory and reduces it to the calls of its latest run.
 * CallsOfLastRun relies on ReadRecord returning older lines before newer ones.
 */
#include "sdk/records/RecordReader.h"

#include "engine/core/BoundedJson.h"
#include "sdk/records/RecordLineReader.h"

namespace Sdk::Records {

std::filesystem::path RecordFile(const std::filesystem::path& dataDir, const std::string& service) {
  return dataDir / "services" / (service + ".jsonl");
}

std::vector<nlohmann::ordered_json> ReadRecord(const std::filesystem::path& dataDir, const std::string& service) {
  std::vector<nlohmann::ordered_json> lines;
  const auto file = RecordFile(dataDir, service);
  for (const auto& path : {std::filesystem::path(file.string() + ".1"), file}) {
    RecordLineReader in(path);
    for (std::string line; in.Next(line);) {
      auto object = Engine::BoundedJson::Parse<nlohmann::ordered_json>(line).value;
      // Only objects are kept, because value() in CallsOfLastRun throws on other JSON types.
      if (object.is_object()) lines.push_back(std::move(object));
    }
  }
  return lines;
}

std::vector<std::string> CallsOfLastRun(const std::filesystem::path& dataDir, const std::string& service) {
  std::vector<std::string> calls;
  for (const auto& line : ReadRecord(dataDir, service)) {
    const std::string call = line.value("call", "");
    // Calls a, run_started, b, run_continued, c give b, c: a rollover does not split a run.
    if (call == "run_started")
      calls.clear();
    else if (call != "run_continued")
      calls.push_back(call);
  }
  return calls;
}

}  // namespace Sdk::Records
