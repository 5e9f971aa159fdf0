#include "engine/core/SmallFile.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Engine {

SmallFileRead ReadSmallFile(const std::filesystem::path& file, std::size_t maxBytes) {
  SmallFileRead out;
  // Non-blocking, so opening a FIFO with no writer returns at once instead of waiting for one.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return out;
    out.outcome = SmallFileRead::Outcome::Refused;
    out.error = std::string("cannot be read: ") + std::strerror(errno);
    return out;
  }
  struct stat info {};
  out.outcome = SmallFileRead::Outcome::Refused;
  if (::fstat(fd, &info) != 0) {
    out.error = std::string("cannot be read: ") + std::strerror(errno);
  } else if (!S_ISREG(info.st_mode)) {
    out.error = "is not a regular file";
  } else if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
    out.error = "is larger than " + std::to_string(maxBytes) + " bytes";
  } else {
    // One byte past the bound, so a file that grew after the check is still caught.
    std::string text(maxBytes + 1, '\0');
    std::size_t got = 0;
    while (got < text.size()) {
      const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        out.error = std::string("cannot be read: ") + std::strerror(errno);
        break;
      }
      if (n == 0) break;
      got += static_cast<std::size_t>(n);
    }
    if (out.error.empty()) {
      if (got > maxBytes) {
        out.error = "is larger than " + std::to_string(maxBytes) + " bytes";
      } else {
        text.resize(got);
        out.text = std::move(text);
        out.outcome = SmallFileRead::Outcome::Read;
      }
    }
  }
  ::close(fd);
  return out;
}

}  // namespace Engine
