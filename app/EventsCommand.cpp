#include "app/EventsCommand.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ExitStatus.h"
#include "app/StopSignal.h"

namespace App {

namespace {

namespace fs = std::filesystem;

struct Record {
  int run = 0;
  double t = 0;
  size_t order = 0;  // position in the merge, to keep file order for equal times
  std::string text;
};

std::string ValueText(const nlohmann::ordered_json& v) {
  if (v.is_string()) return v.get<std::string>();
  return v.dump();
}

// Reads the lines of one service file from `offset`, appending records; answers the new offset.
std::streamoff ReadRecords(const fs::path& file, const std::string& service, std::streamoff offset, int& run,
                           std::vector<Record>& records) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return offset;
  in.seekg(offset);
  std::string line;
  std::streamoff consumed = offset;
  while (std::getline(in, line)) {
    if (in.eof()) break;  // a line still being written: read it next time
    consumed = in.tellg();
    if (line.empty()) continue;
    auto json = nlohmann::ordered_json::parse(line, nullptr, false);
    if (json.is_discarded() || !json.is_object()) continue;  // a line torn by a crash
    if (json.value("call", "") == "run_started" && json.contains("run") && json["run"].is_number_integer())
      run = json["run"].get<int>();
    Record r;
    r.run = run;
    r.t = json.contains("t") && json["t"].is_number() ? json["t"].get<double>() : 0.0;
    r.text = FormatRecord(service, line);
    records.push_back(std::move(r));
  }
  return consumed;
}

}  // namespace

std::string FormatRecord(const std::string& service, const std::string& jsonLine) {
  auto json = nlohmann::ordered_json::parse(jsonLine, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return service + " (unreadable line)";
  std::ostringstream text;
  char time[32];
  std::snprintf(time, sizeof time, "%9.3f", json.contains("t") && json["t"].is_number() ? json["t"].get<double>() : 0.0);
  text << time << " " << service << " " << json.value("call", "?");
  for (auto it = json.begin(); it != json.end(); ++it) {
    if (it.key() == "t" || it.key() == "call") continue;
    text << " " << it.key() << "=" << ValueText(it.value());
  }
  return text.str();
}

int RunEventsCommand(const EventsQuery& query, std::ostream& out, std::ostream& err) {
  const fs::path folder = query.dataDir / "services";
  std::vector<std::pair<std::string, fs::path>> files;
  std::error_code ec;
  if (fs::is_directory(folder, ec)) {
    for (const auto& entry : fs::directory_iterator(folder, ec))
      if (entry.path().extension() == ".jsonl") files.emplace_back(entry.path().stem().string(), entry.path());
  }
  std::sort(files.begin(), files.end());
  if (query.service) {
    files.erase(std::remove_if(files.begin(), files.end(), [&](const auto& f) { return f.first != *query.service; }),
                files.end());
    if (files.empty() && !query.follow) {
      err << "ketterfall: no records of a service named '" << *query.service << "' in " << folder.string() << "\n";
      return Code(ExitStatus::Failure);
    }
  }

  std::map<std::string, std::streamoff> offsets;
  std::map<std::string, int> runs;
  auto printNew = [&] {
    std::vector<Record> records;
    for (const auto& [service, file] : files) {
      const size_t before = records.size();
      offsets[service] = ReadRecords(file, service, offsets[service], runs[service], records);
      for (size_t i = before; i < records.size(); ++i) records[i].order = i;
    }
    // Newest last: by run, then by time on that run's clock.
    std::stable_sort(records.begin(), records.end(), [](const Record& a, const Record& b) {
      if (a.run != b.run) return a.run < b.run;
      return a.t < b.t;
    });
    for (const auto& r : records)
      if (!query.grep || r.text.find(*query.grep) != std::string::npos) out << r.text << "\n";
    out.flush();
  };
  printNew();
  if (!query.follow) return Code(ExitStatus::Clean);
  InstallStopSignalHandlers();
  while (!StopRequested()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // Services that start recording later show up too.
    if (fs::is_directory(folder, ec))
      for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().stem().string();
        if (entry.path().extension() != ".jsonl" || (query.service && name != *query.service)) continue;
        if (std::none_of(files.begin(), files.end(), [&](const auto& f) { return f.first == name; }))
          files.emplace_back(name, entry.path());
      }
    printNew();
  }
  return Code(ExitStatus::Clean);
}

}  // namespace App
