#include "sdk/records/RecordWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <fstream>
#include <string_view>
#include <system_error>

#include "engine/core/BoundedJson.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "sdk/records/RecordLineReader.h"

namespace Sdk::Records {

namespace {

// How much of the end of a record file start-up reads to find the last run: a record can be far
// larger than what a start may cost, and the latest marker is near its end unless one run wrote
// more than this since its own.
constexpr std::size_t RUN_TAIL_BYTES = 1u << 20;
// The head read when the tail holds no marker: a file's first line is its first run's marker.
constexpr std::size_t RUN_HEAD_BYTES = 4u << 10;

std::string ReadAt(int fd, std::uintmax_t offset, std::size_t bytes) {
  std::string block(bytes, '\0');
  std::size_t done = 0;
  while (done < bytes) {
    const ssize_t n = ::pread(fd, block.data() + done, bytes - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  block.resize(done);
  return block;
}

// The highest run of the "run_started" and "run_continued" lines in `block`, 0 when there is
// none; only the lines that name a marker are parsed, and torn ones are passed over.
int HighestMarker(std::string_view block) {
  int last = 0;
  for (std::size_t at = block.find("\"run_"); at != std::string_view::npos; at = block.find("\"run_", at + 1)) {
    const std::size_t begin = block.rfind('\n', at);
    const std::size_t from = begin == std::string_view::npos ? 0 : begin + 1;
    const std::size_t end = block.find('\n', at);
    const auto object =
        Engine::BoundedJson::Parse(block.substr(from, end == std::string_view::npos ? end : end - from)).value;
    const std::string call = object.is_object() ? object.value("call", "") : "";
    if (call == "run_started" || call == "run_continued") {
      auto run = object.find("run");
      if (run != object.end() && run->is_number_integer()) last = std::max(last, run->get<int>());
    }
    if (end == std::string_view::npos) break;
    at = end;
  }
  return last;
}

// The last run number in `file`, 0 when there is none: read from its tail, or from its first
// line when the tail holds no marker.
int LastRun(const std::filesystem::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  struct stat info {};
  int last = 0;
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
    const auto size = static_cast<std::uintmax_t>(info.st_size);
    const std::uintmax_t from = size > RUN_TAIL_BYTES ? size - RUN_TAIL_BYTES : 0;
    std::string tail = ReadAt(fd, from, static_cast<std::size_t>(size - from));
    // The tail's first line is cut short by where the tail begins: it is passed over.
    if (from > 0) {
      const std::size_t newline = tail.find('\n');
      tail.erase(0, newline == std::string::npos ? tail.size() : newline + 1);
    }
    last = HighestMarker(tail);
    if (last == 0 && from > 0) {
      std::string head = ReadAt(fd, 0, RUN_HEAD_BYTES);
      const std::size_t newline = head.find('\n');
      head.resize(newline == std::string::npos ? 0 : newline);
      last = HighestMarker(head);
    }
  }
  ::close(fd);
  return last;
}

bool EndsWithNewline(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in || in.tellg() <= 0) return true;
  in.seekg(-1, std::ios::end);
  return in.get() == '\n';
}

}  // namespace

std::string FormatRecordLine(const nlohmann::ordered_json& object) {
  std::string line = "{";
  bool first = true;
  for (const auto& [key, value] : object.items()) {
    if (!first) line += ", ";
    first = false;
    line += nlohmann::json(key).dump() + ": " + value.dump();
  }
  return line + "}";
}

double Tidy(double value) { return std::round(value * 1e6) / 1e6; }

double RecordClock() {
  Engine::World* world = Engine::World::CurrentOrNull();
  return world ? world->TimeData().unscaledTime : 0.0;
}

RecordWriter::RecordWriter(std::string service, std::optional<std::filesystem::path> dataDir, std::uintmax_t maxBytes)
    : _service(std::move(service)), _maxBytes(maxBytes) {
  if (dataDir) {
    _path = *dataDir / "services" / (_service + ".jsonl");
    Open();
  }
  // The run's first line is stamped 0 wherever the clock stands.
  _pending.push_back(FormatRecordLine({{"t", 0}, {"call", "run_started"}, {"run", _run}}));
  Flush();
}

RecordWriter::~RecordWriter() {
  Flush();
  if (_fd >= 0) ::close(_fd);
}

void RecordWriter::Open() {
  std::error_code ec;
  std::filesystem::create_directories(_path->parent_path(), ec);
  int last = LastRun(*_path);
  if (last == 0) last = LastRun(_path->string() + ".1");
  _run = last + 1;
  const bool closeTornLine = !EndsWithNewline(*_path);
  _fd = ::open(_path->c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (_fd < 0) {
    Engine::Log::Error("Records: cannot write " + _path->string() + ": " + std::strerror(errno));
    return;
  }
  _size = std::filesystem::file_size(*_path, ec);
  // A line torn by a crash is closed, so the new run starts on a line of its own.
  if (closeTornLine) AppendLine("");
}

void RecordWriter::Write(double t, std::string_view call, const nlohmann::ordered_json& fields) {
  if (!_path) return;  // nowhere to write: keep nothing either
  nlohmann::ordered_json line;
  line["t"] = std::round(t * 1000.0) / 1000.0;
  _lastT = line["t"].get<double>();
  line["call"] = call;
  for (const auto& [key, value] : fields.items()) line[key] = value;
  std::string text = FormatRecordLine(line);
  if (text.size() > MAX_RECORD_LINE_BYTES) {
    // Readers pass over a line past the bound, so the call is kept without its fields.
    text = FormatRecordLine({{"t", line["t"]}, {"call", call}, {"omittedBytes", text.size()}});
  }
  _pending.push_back(std::move(text));
}

void RecordWriter::AppendLine(const std::string& line) {
  const std::string whole = line + '\n';
  // One write per line with O_APPEND: a crash leaves the line whole or missing, and a short
  // write (a full disk) is not retried, so no half line is ever followed by another's tail.
  const ssize_t n = ::write(_fd, whole.data(), whole.size());
  if (n > 0) _size += static_cast<std::uintmax_t>(n);
}

void RecordWriter::RollOver() {
  ::close(_fd);
  _fd = -1;
  std::error_code ec;
  std::filesystem::rename(*_path, _path->string() + ".1", ec);
  const bool rolled = !ec;
  if (!rolled) {
    // Said once: the file then grows on rather than failing the same way at every line.
    Engine::Log::Error("Records: cannot roll " + _path->string() + " over: " + ec.message());
    _maxBytes = UINTMAX_MAX;
  }
  _fd = ::open(_path->c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (_fd < 0) return;
  _size = rolled ? 0 : std::filesystem::file_size(*_path, ec);
  // The new file says whose run it goes on with, so the number survives however many times one
  // long run rolls over.
  if (rolled) AppendLine(FormatRecordLine({{"t", _lastT}, {"call", "run_continued"}, {"run", _run}}));
}

void RecordWriter::Flush() {
  if (_fd < 0) {
    _pending.clear();
    return;
  }
  for (const auto& line : _pending) {
    AppendLine(line);
    if (_size > _maxBytes) RollOver();
    if (_fd < 0) break;
  }
  _pending.clear();
  _pending.shrink_to_fit();
}

}  // namespace Sdk::Records
