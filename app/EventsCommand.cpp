#include "app/EventsCommand.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <optional>
#include <ostream>
#include <sstream>
#include <thread>
#include <vector>

#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "app/ExitStatus.h"
#include "app/StopSignal.h"
#include "engine/core/BoundedJson.h"

namespace App {

namespace {

namespace fs = std::filesystem;

struct Record {
  int run = 0;
  double t = 0;
  size_t order = 0;  // position in the merge, to keep file order for equal times
  std::string text;
};

// What is being followed of one service: the file of that name as it was when last read (its
// inode, so a rollover is noticed) and how far it was read.
struct Followed {
  std::uintmax_t inode = 0;
  std::streamoff offset = 0;
  int run = 0;
};

std::uintmax_t InodeOf(const fs::path& file) {
  struct stat info {};
  return ::stat(file.c_str(), &info) == 0 ? static_cast<std::uintmax_t>(info.st_ino) : 0;
}

// A value on one line: strings bare, null as "-", key/value lists and objects as {k=v, ...}.
std::string ValueText(const nlohmann::ordered_json& v) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_null()) return "-";
  if (v.is_object()) {
    std::string out = "{";
    for (auto it = v.begin(); it != v.end(); ++it)
      out += (out.size() > 1 ? ", " : "") + it.key() + "=" + ValueText(it.value());
    return out + "}";
  }
  if (v.is_array()) {
    // [[key, value], ...] and the analytics backend's [[key, type, value], ...].
    const bool pairs = !v.empty() && std::all_of(v.begin(), v.end(), [](const auto& e) {
      return e.is_array() && (e.size() == 2 || e.size() == 3) && e[0].is_string();
    });
    std::string out = pairs ? "{" : "[";
    for (const auto& e : v) {
      if (out.size() > 1) out += ", ";
      out += pairs ? e[0].template get<std::string>() + "=" + ValueText(e[e.size() - 1]) : ValueText(e);
    }
    return out + (pairs ? "}" : "]");
  }
  return v.dump();
}

// The fields a call is known by, written bare after its name ("log_event GD_LevelComplete ...").
const std::vector<std::string>& LeadingFields(const std::string& service, const std::string& call) {
  static const std::map<std::pair<std::string, std::string>, std::vector<std::string>> leading{
      {{"firebase", "log_event"}, {"name"}},
      {{"firebase", "set_user_property"}, {"name"}},
      {{"facebook", "log_app_event"}, {"name"}},
      {{"gameanalytics", "design_event"}, {"event"}},
      {{"attribution", "track_event"}, {"token"}},
      {{"mediation", "callback"}, {"callback", "format"}},
      {{"mediation", "load"}, {"format"}},
      {{"mediation", "show"}, {"format"}},
      {{"mediation", "hide"}, {"format"}},
      {{"webview", "load"}, {"page"}},
  };
  static const std::vector<std::string> none;
  auto it = leading.find({service, call});
  return it == leading.end() ? none : it->second;
}

// Reads the whole lines of one record file from `offset`, appending records; answers the new offset.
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
    auto json = Engine::BoundedJson::Parse<nlohmann::ordered_json>(line).value;
    if (json.is_discarded() || !json.is_object()) continue;  // a line torn by a crash
    const std::string call = json.value("call", "");
    if ((call == "run_started" || call == "run_continued") && json.contains("run") && json["run"].is_number_integer())
      run = json["run"].get<int>();
    Record r;
    r.run = run;
    r.t = json.contains("t") && json["t"].is_number() ? json["t"].get<double>() : 0.0;
    r.text = FormatRecord(service, line);
    records.push_back(std::move(r));
  }
  return consumed;
}

// Everything of `service` not read yet: the rolled-over file first (the rest of the file that was
// being read when it rolled over, or all of it the first time), then the current file.
void ReadService(const fs::path& folder, const std::string& service, Followed& state, bool first,
                 std::vector<Record>& records) {
  const fs::path current = folder / (service + ".jsonl");
  const fs::path rolled = folder / (service + ".jsonl.1");
  const std::uintmax_t inode = InodeOf(current);
  if (first) {
    int run = 0;
    ReadRecords(rolled, service, 0, run, records);
    state.run = run;
  } else if (state.inode != 0 && inode != state.inode) {
    if (InodeOf(rolled) == state.inode) ReadRecords(rolled, service, state.offset, state.run, records);
    state.offset = 0;
  }
  state.inode = inode;
  state.offset = ReadRecords(current, service, state.offset, state.run, records);
}

}  // namespace

std::string FormatRecord(const std::string& service, const std::string& jsonLine) {
  auto json = Engine::BoundedJson::Parse<nlohmann::ordered_json>(jsonLine).value;
  if (json.is_discarded() || !json.is_object()) return service + " (unreadable line)";
  std::ostringstream text;
  char time[32];
  std::snprintf(time, sizeof time, "%9.3f", json.contains("t") && json["t"].is_number() ? json["t"].get<double>() : 0.0);
  const std::string call = json.value("call", "?");
  text << time << " " << service << " " << call;
  const auto& leading = LeadingFields(service, call);
  for (const auto& key : leading)
    if (json.contains(key)) text << " " << ValueText(json[key]);
  for (auto it = json.begin(); it != json.end(); ++it) {
    if (it.key() == "t" || it.key() == "call") continue;
    if (std::find(leading.begin(), leading.end(), it.key()) != leading.end()) continue;
    text << " " << it.key() << "=" << ValueText(it.value());
  }
  return text.str();
}

int RunEventsCommand(const EventsQuery& query, std::ostream& out, std::ostream& err) {
  const fs::path folder = query.dataDir / "services";
  std::vector<std::string> services;
  std::error_code ec;
  // A service's records: <service>.jsonl and, once it rolled over, <service>.jsonl.1.
  auto serviceOf = [](const fs::path& file) -> std::optional<std::string> {
    const std::string name = file.filename().string();
    for (const std::string suffix : {".jsonl", ".jsonl.1"})
      if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
        return name.substr(0, name.size() - suffix.size());
    return std::nullopt;
  };
  auto discover = [&] {
    if (!fs::is_directory(folder, ec)) return;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
      auto service = serviceOf(entry.path());
      if (!service || (query.service && *service != *query.service)) continue;
      if (std::find(services.begin(), services.end(), *service) == services.end()) services.push_back(*service);
    }
    std::sort(services.begin(), services.end());
  };
  discover();
  if (query.service) {
    if (services.empty() && !query.follow) {
      err << "ketterfall: no records of a service named '" << *query.service << "' in " << folder.string() << "\n";
      return Code(ExitStatus::Failure);
    }
  }

  std::map<std::string, Followed> followed;
  auto printNew = [&] {
    std::vector<Record> records;
    for (const auto& service : services) {
      const bool first = followed.find(service) == followed.end();
      ReadService(folder, service, followed[service], first, records);
    }
    for (size_t i = 0; i < records.size(); ++i) records[i].order = i;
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
    discover();  // services that start recording later show up too
    printNew();
  }
  return Code(ExitStatus::Clean);
}

}  // namespace App
