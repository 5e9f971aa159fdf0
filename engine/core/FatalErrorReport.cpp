#include "engine/core/FatalErrorReport.h"

#include <cxxabi.h>
#include <fcntl.h>
#include <link.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <ctime>
#include <exception>
#include <system_error>

#include "engine/core/CaughtException.h"
#include "platform/CurrentException.h"
#include "platform/StackFrames.h"

namespace Engine {

namespace {

constexpr int MAX_FRAMES = 64;
constexpr int MAX_OBJECTS = 96;
constexpr std::size_t PATH_BYTES = 512;
constexpr std::size_t REASON_BYTES = 512;
constexpr int FATAL_SIGNALS[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// Everything the handler reads is prepared before any signal can arrive.
struct LoadedObject {
  std::uintptr_t base = 0, begin = 0, end = 0;
  char path[PATH_BYTES] = {};
};
LoadedObject g_objects[MAX_OBJECTS];
int g_objectCount = 0;
char g_folder[PATH_BYTES] = {};
char g_reason[REASON_BYTES] = {};
std::atomic<bool> g_reporting{false};
std::terminate_handler g_previousTerminate = nullptr;
// A stack overflow leaves no stack to run the handler on.
alignas(16) char g_alternateStack[64 * 1024];

// --- Writing without the C library's buffered, locking formatters ---------------------------

struct Line {
  char text[PATH_BYTES + REASON_BYTES + 64];
  std::size_t size = 0;
  void Add(const char* s) {
    while (*s && size + 1 < sizeof text) text[size++] = *s++;
  }
  void Add(char c) {
    if (size + 1 < sizeof text) text[size++] = c;
  }
  void Decimal(unsigned long long v) {
    char digits[24];
    int n = 0;
    do digits[n++] = static_cast<char>('0' + v % 10);
    while ((v /= 10) != 0);
    while (n) Add(digits[--n]);
  }
  void Hex(std::uintptr_t v) {
    Add("0x");
    char digits[20];
    int n = 0;
    do digits[n++] = "0123456789abcdef"[v & 15];
    while ((v >>= 4) != 0);
    while (n) Add(digits[--n]);
  }
  void WriteTo(int fd) {
    Add('\n');
    std::size_t done = 0;
    while (done < size) {
      const ssize_t w = ::write(fd, text + done, size - done);
      if (w <= 0) return;
      done += static_cast<std::size_t>(w);
    }
    size = 0;
  }
};

const char* SignalName(int signal) {
  switch (signal) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    case SIGABRT: return "SIGABRT";
    default: return "signal";
  }
}

const LoadedObject* ObjectAt(std::uintptr_t address) {
  for (int i = 0; i < g_objectCount; ++i)
    if (address >= g_objects[i].begin && address < g_objects[i].end) return &g_objects[i];
  return nullptr;
}

// Async-signal-safe: open, write, rename, close, clock_gettime, getpid and backtrace once its
// first call (at installation) has loaded the unwinder.
void WriteReport(const char* reason, int signal) {
  if (g_reporting.exchange(true)) return;  // terminate's abort comes back here: one report
  void* frames[MAX_FRAMES];
  const int count = Platform::CaptureFrames(frames, MAX_FRAMES);
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);

  Line name, part;
  name.Add(g_folder);
  name.Add("/fatal-");
  name.Decimal(static_cast<unsigned long long>(now.tv_sec));
  name.Add('-');
  name.Decimal(static_cast<unsigned long long>(::getpid()));
  name.Add(".txt");
  name.text[name.size] = '\0';
  part.Add(name.text);
  part.Add(".part");  // renamed when complete: a reader never sees half a report
  part.text[part.size] = '\0';
  const int fd = ::open(part.text, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return;

  Line line;
  line.Add("reason ");
  line.Add(reason);
  line.WriteTo(fd);
  line.Add("signal ");
  line.Decimal(static_cast<unsigned long long>(signal));
  line.WriteTo(fd);
  line.Add("time ");
  line.Decimal(static_cast<unsigned long long>(now.tv_sec));
  line.WriteTo(fd);
  for (int i = 0; i < count; ++i) {
    const auto address = reinterpret_cast<std::uintptr_t>(frames[i]);
    const LoadedObject* object = ObjectAt(address);
    line.Add("frame ");
    line.Hex(address);
    line.Add(' ');
    line.Hex(object ? object->base : 0);
    line.Add(' ');
    line.Add(object && object->path[0] ? object->path : "?");
    line.WriteTo(fd);
  }
  ::close(fd);
  ::rename(part.text, name.text);
}

void EndAsBefore(int signal) {
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  ::sigaction(signal, &fallback, nullptr);
  // Delivered when the handler returns (the signal is blocked until then); a fault sent by the
  // hardware would also come back by itself on the retried instruction.
  ::raise(signal);
}

extern "C" void OnFatalSignal(int signal, siginfo_t*, void*) {
  WriteReport(SignalName(signal), signal);
  EndAsBefore(signal);
}

void OnTerminate() {
  // Not a signal: the reason may be put together with the usual tools.
  std::string reason = "terminate";
  if (const std::type_info* type = Platform::CurrentExceptionType()) {
    reason += ": " + DemangledTypeName(*type);
    try {
      throw;
    } catch (const std::exception& e) {
      reason += std::string(": ") + e.what();
    } catch (...) {
    }
  }
  for (char& c : reason)
    if (c == '\n' || c == '\r') c = ' ';
  std::strncpy(g_reason, reason.c_str(), REASON_BYTES - 1);
  WriteReport(g_reason, SIGABRT);
  // The previous handler says what was thrown on stderr and aborts, as without this one.
  if (g_previousTerminate) g_previousTerminate();
  std::abort();
}

int NoteObject(dl_phdr_info* info, std::size_t, void*) {
  if (g_objectCount >= MAX_OBJECTS) return 1;
  LoadedObject& object = g_objects[g_objectCount];
  object.base = info->dlpi_addr;
  object.begin = UINTPTR_MAX;
  object.end = 0;
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& header = info->dlpi_phdr[i];
    if (header.p_type != PT_LOAD) continue;
    object.begin = std::min<std::uintptr_t>(object.begin, info->dlpi_addr + header.p_vaddr);
    object.end = std::max<std::uintptr_t>(object.end, info->dlpi_addr + header.p_vaddr + header.p_memsz);
  }
  if (object.end == 0) return 0;
  const char* path = info->dlpi_name;
  if (!path || !*path) {  // the program itself
    const ssize_t n = ::readlink("/proc/self/exe", object.path, PATH_BYTES - 1);
    object.path[n > 0 ? n : 0] = '\0';
  } else {
    std::strncpy(object.path, path, PATH_BYTES - 1);
  }
  ++g_objectCount;
  return 0;
}

}  // namespace

bool InstallFatalErrorReport(const std::filesystem::path& folder, std::string* error) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const std::string text = folder.string();
  if (ec || text.size() >= PATH_BYTES - 64) {
    if (error) *error = "cannot keep fatal error reports in " + text + (ec ? ": " + ec.message() : ": path too long");
    return false;
  }
  std::strncpy(g_folder, text.c_str(), PATH_BYTES - 1);

  // The first backtrace loads the unwinder; the list of objects is taken now, so that a library
  // opened later is written as an address without a file.
  void* warmUp[2];
  (void)Platform::CaptureFrames(warmUp, 2);
  g_objectCount = 0;
  ::dl_iterate_phdr(NoteObject, nullptr);

  static bool installed = false;
  if (installed) return true;
  installed = true;
  stack_t alternate{};
  alternate.ss_sp = g_alternateStack;
  alternate.ss_size = sizeof g_alternateStack;
  ::sigaltstack(&alternate, nullptr);
  struct sigaction action {};
  action.sa_sigaction = OnFatalSignal;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (int signal : FATAL_SIGNALS) ::sigaction(signal, &action, nullptr);
  g_previousTerminate = std::set_terminate(OnTerminate);
  return true;
}

std::filesystem::path FatalErrorReportFolder(const std::filesystem::path& dataDir) { return dataDir / "crashes"; }

bool IsFatalErrorReportName(const std::string& fileName) {
  return fileName.starts_with("fatal-") && fileName.ends_with(".txt");
}

}  // namespace Engine
