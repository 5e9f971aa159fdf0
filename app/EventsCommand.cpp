#include "app/EventsCommand.h"

#include <algorithm>
#include <chrono>
#include <memory>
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
#include "engine/core/TerminalText.h"
#include "sdk/records/RecordLineReader.h"

namespace App {

namespace {

namespace fs = std::filesystem;

struct Record {
  int run = 0;
  double t = 0;
  std::string text;
};

// What is being followed of one service: the file of that name, kept open so that a rollover
// (one or several between two reads) cannot take its unread lines away, and the run its last
// line belongs to.
struct Followed {
  std::unique_ptr<Sdk::Records::RecordLineReader> current;
  std::uintmax_t rolledRead = 0;  // the inode of the rolled-over file last read whole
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

// A parsed record line as text (see FormatRecord).
std::string FormatObject(const std::string& service, const nlohmann::ordered_json& json) {
  std::ostringstream text;
  char time[32];
  const auto t = json.find("t");
  std::snprintf(time, sizeof time, "%9.3f", t != json.end() && t->is_number() ? t->get<double>() : 0.0);
  const std::string call = json.value("call", "?");
  text << time << " " << service << " " << call;
  const auto& leading = LeadingFields(service, call);
  for (const auto& key : leading)
    if (const auto field = json.find(key); field != json.end()) text << " " << ValueText(*field);
  for (auto it = json.begin(); it != json.end(); ++it) {
    if (it.key() == "t" || it.key() == "call") continue;
    if (std::find(leading.begin(), leading.end(), it.key()) != leading.end()) continue;
    text << " " << it.key() << "=" << ValueText(it.value());
  }
  // Strings come from outside answers and links: the terminal gets their control bytes escaped.
  return Engine::TerminalSafe(text.str());
}

// The lines of one service not read yet, one record at a time and in file order: the rest of the
// file being followed, then whatever rolled over since it was opened, then the new current file.
class ServiceStream {
 public:
  ServiceStream(const fs::path& folder, std::string service, Followed& state)
      : _service(std::move(service)), _state(state) {
    const fs::path current = folder / (_service + ".jsonl");
    const fs::path rolled = folder / (_service + ".jsonl.1");
    if (_state.current) _sources.push_back(_state.current.get());
    const std::uintmax_t followedInode = _state.current ? _state.current->Inode() : 0;
    const std::uintmax_t currentInode = InodeOf(current);
    if (_state.current && currentInode == followedInode) return;
    // The followed file rolled over, or this is the first read: the rolled-over file is read whole
    // unless it is the followed file itself (rolled once) or was read whole before.
    const std::uintmax_t rolledInode = InodeOf(rolled);
    if (rolledInode != 0 && rolledInode != followedInode && rolledInode != _state.rolledRead) {
      _rolled = std::make_unique<Sdk::Records::RecordLineReader>(rolled);
      _state.rolledRead = _rolled->Inode();
      _sources.push_back(_rolled.get());
    }
    _next = std::make_unique<Sdk::Records::RecordLineReader>(current);
    if (!_next->IsOpen()) _next.reset();
    else _sources.push_back(_next.get());
  }
  ~ServiceStream() {
    if (_next) _state.current = std::move(_next);
  }

  // The next record, false once everything written so far is read.
  bool Next(Record& record) {
    std::string line;
    for (; _source < _sources.size(); ++_source) {
      while (_sources[_source]->Next(line)) {
        if (line.empty()) continue;
        auto json = Engine::BoundedJson::Parse<nlohmann::ordered_json>(line).value;
        if (json.is_discarded() || !json.is_object()) continue;  // a line torn by a crash
        const std::string call = json.value("call", "");
        if ((call == "run_started" || call == "run_continued") && json.contains("run") &&
            json["run"].is_number_integer())
          _state.run = json["run"].get<int>();
        record.run = _state.run;
        record.t = json.contains("t") && json["t"].is_number() ? json["t"].get<double>() : 0.0;
        record.text = FormatObject(_service, json);
        return true;
      }
    }
    return false;
  }

 private:
  std::string _service;
  Followed& _state;
  std::unique_ptr<Sdk::Records::RecordLineReader> _rolled, _next;
  std::vector<Sdk::Records::RecordLineReader*> _sources;
  std::size_t _source = 0;
};

}  // namespace

std::string FormatRecord(const std::string& service, const std::string& jsonLine) {
  const auto json = Engine::BoundedJson::Parse<nlohmann::ordered_json>(jsonLine).value;
  if (json.is_discarded() || !json.is_object()) return Engine::TerminalSafe(service) + " (unreadable line)";
  return FormatObject(service, json);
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
  // Each service's lines are in order already: merging them one record at a time prints the
  // newest last (by run, then by time on that run's clock, services in name order for equal
  // times) while holding one line per service, however large the files.
  auto printNew = [&] {
    std::vector<std::unique_ptr<ServiceStream>> streams;
    std::vector<std::optional<Record>> heads;
    for (const auto& service : services) {
      streams.push_back(std::make_unique<ServiceStream>(folder, service, followed[service]));
      Record r;
      heads.push_back(streams.back()->Next(r) ? std::optional<Record>(std::move(r)) : std::nullopt);
    }
    for (;;) {
      std::optional<std::size_t> first;
      for (std::size_t i = 0; i < heads.size(); ++i) {
        if (!heads[i]) continue;
        if (!first || heads[i]->run < heads[*first]->run ||
            (heads[i]->run == heads[*first]->run && heads[i]->t < heads[*first]->t))
          first = i;
      }
      if (!first) break;
      const Record& r = *heads[*first];
      if (!query.grep || r.text.find(*query.grep) != std::string::npos) out << r.text << "\n";
      Record next;
      heads[*first] = streams[*first]->Next(next) ? std::optional<Record>(std::move(next)) : std::nullopt;
    }
    out.flush();
  };
  printNew();
  if (!query.follow) return Code(ExitStatus::Clean);
  ClearStopRequest();
  InstallStopSignalHandlers();
  while (!StopRequested() && (!query.betweenReads || query.betweenReads())) {
    std::this_thread::sleep_for(query.pollInterval);
    discover();  // services that start recording later show up too
    printNew();
  }
  return Code(ExitStatus::Clean);
}

}  // namespace App
