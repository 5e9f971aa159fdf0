// Reads a record file one line at a time holding at most one line: a line longer than
// MAX_RECORD_LINE_BYTES (a torn write, a file that is not a record) is passed over without being
// kept. The file stays open, so a reader can finish a file that was renamed or removed meanwhile.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Sdk::Records {

inline constexpr std::size_t MAX_RECORD_LINE_BYTES = 1u << 20;

class RecordLineReader {
 public:
  // Opens `file` and reads from `offset`; a file that cannot be opened reads as empty.
  explicit RecordLineReader(const std::filesystem::path& file, std::uintmax_t offset = 0);
  ~RecordLineReader();
  RecordLineReader(const RecordLineReader&) = delete;
  RecordLineReader& operator=(const RecordLineReader&) = delete;

  // The next whole line, without its newline. False at the end of what is written so far; a
  // later call reads on from there (a line still being written is answered once it is whole).
  bool Next(std::string& line);
  bool IsOpen() const { return _fd >= 0; }
  // Where the first line not answered yet starts.
  std::uintmax_t Offset() const { return _lineStart; }
  // The file's identity when it was opened (0 when it could not be), to notice a rollover.
  std::uintmax_t Inode() const { return _inode; }

 private:
  bool Refill();

  int _fd = -1;
  std::uintmax_t _inode = 0;
  std::vector<char> _buffer;
  std::size_t _begin = 0, _end = 0;
  std::uintmax_t _bufferOffset = 0;  // of _buffer[0] in the file
  std::uintmax_t _lineStart = 0;
  std::string _partial;  // the start of a line that runs past the buffer
  bool _skipping = false;  // inside a line past the bound: dropped up to its newline
};

}  // namespace Sdk::Records
