#include "app/balance/ScratchFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace App::Balance {

namespace fs = std::filesystem;

namespace {

// A folder without its lock file is left for this long: its report may be making it right now.
constexpr auto UNLOCKED_GRACE = std::chrono::minutes(10);

// Whether no running report holds `folder`: its lock file is free, or it has none and is old.
bool Abandoned(const fs::path& folder) {
  struct stat info {};
  if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid()) return false;
  const int fd = ::open((folder / ScratchFolder::LOCK_FILE).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) {
    const auto age = std::chrono::system_clock::now() - std::chrono::system_clock::from_time_t(info.st_mtime);
    return errno == ENOENT && age > UNLOCKED_GRACE;
  }
  const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  ::close(fd);
  return free;
}

}  // namespace

ScratchFolder::ScratchFolder(const fs::path& parent, std::string* error) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(parent, ec)) {
    if (entry.path().filename().string().rfind(PREFIX, 0) != 0) continue;
    if (Abandoned(entry.path())) fs::remove_all(entry.path(), ec);
  }
  std::string pattern = (parent / (std::string(PREFIX) + "XXXXXX")).string();
  if (!::mkdtemp(pattern.data())) {
    if (error) *error = "cannot create a folder in " + parent.string() + ": " + std::strerror(errno);
    return;
  }
  const fs::path made = pattern;
  // Close-on-exec: the workers must not hold the lock once this report has gone.
  _lock = ::open((made / LOCK_FILE).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (_lock < 0 || ::flock(_lock, LOCK_EX | LOCK_NB) != 0) {
    if (error) *error = "cannot lock " + made.string() + ": " + std::strerror(errno);
    if (_lock >= 0) ::close(_lock);
    _lock = -1;
    fs::remove_all(made, ec);
    return;
  }
  _path = made;
}

ScratchFolder::~ScratchFolder() {
  std::error_code ec;
  if (!_path.empty()) fs::remove_all(_path, ec);
  if (_lock >= 0) ::close(_lock);
}

}  // namespace App::Balance
