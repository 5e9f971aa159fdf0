/*
 * Splits a file into lines through one fixed buffer. Next searches the unread bytes between _begin
 * and _end for a newline and calls Refill once they are used up. Pieces gather in _partial, which
 * outlives a false return, so a line may span several reads or calls.
 */
#include "sdk/records/RecordLineReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace Sdk::Records {

namespace {
constexpr std::size_t BUFFER_BYTES = 64u << 10;
}

RecordLineReader::RecordLineReader(const std::filesystem::path& file, std::uintmax_t offset)
    : _buffer(BUFFER_BYTES), _bufferOffset(offset), _lineStart(offset) {
  _fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (_fd < 0) return;
  struct stat info {};
  if (::fstat(_fd, &info) != 0 || !S_ISREG(info.st_mode) ||
      ::lseek(_fd, static_cast<off_t>(offset), SEEK_SET) < 0) {
    ::close(_fd);
    _fd = -1;
    return;
  }
  _inode = static_cast<std::uintmax_t>(info.st_ino);
}

RecordLineReader::~RecordLineReader() {
  if (_fd >= 0) ::close(_fd);
}

bool RecordLineReader::Refill() {
  // _end still holds the length of the used-up block, so it is added before being reset; at end of
  // file it stays 0 and repeated calls add nothing.
  _bufferOffset += _end;
  _begin = _end = 0;
  for (;;) {
    const ssize_t n = ::read(_fd, _buffer.data(), _buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    _end = static_cast<std::size_t>(n);
    return true;
  }
}

bool RecordLineReader::Next(std::string& line) {
  if (_fd < 0) return false;
  for (;;) {
    if (_begin == _end && !Refill()) return false;
    const char* from = _buffer.data() + _begin;
    const auto* newline = static_cast<const char*>(std::memchr(from, '\n', _end - _begin));
    const std::size_t take = newline ? static_cast<std::size_t>(newline - from) : _end - _begin;
    if (!_skipping && _partial.size() + take > MAX_RECORD_LINE_BYTES) {
      _skipping = true;
      _partial.clear();
      _partial.shrink_to_fit();
    }
    if (!_skipping) _partial.append(from, take);
    _begin += take;
    if (!newline) continue;
    ++_begin;  // the newline
    // Moves past skipped lines too: with _bufferOffset 65536 and the newline at index 9, the next
    // line starts at 65546.
    _lineStart = _bufferOffset + _begin;
    if (_skipping) {
      _skipping = false;
      continue;
    }
    line.swap(_partial);
    _partial.clear();
    return true;
  }
}

}  // namespace Sdk::Records
