// What the fuzz targets share: a check that stops the run loudly (libFuzzer keeps the input that
// made it fail; the suite's corpus test dies with the message), and a reader of the input bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#define KF_FUZZ_REQUIRE(condition, what)                                                   \
  do {                                                                                      \
    if (!(condition)) {                                                                     \
      std::fprintf(stderr, "fuzz check failed at %s:%d: %s\n", __FILE__, __LINE__, what); \
      std::abort();                                                                         \
    }                                                                                       \
  } while (0)

namespace FuzzInput {

// Takes the input from the front: fixed-size values, then what is left as text. Running out
// answers zeros and empty text, so every input is a valid case.
class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t size) : _data(data), _size(size) {}
  std::uint8_t Byte() { return _pos < _size ? _data[_pos++] : 0; }
  template <class T>
  T Value() {
    unsigned char bytes[sizeof(T)] = {};
    for (auto& b : bytes) b = Byte();
    T v;
    std::memcpy(&v, bytes, sizeof v);
    return v;
  }
  // Up to `max` bytes, ended early by a 0xFF byte (so a corpus file can hold several texts).
  std::string Text(std::size_t max) {
    std::string out;
    while (_pos < _size && out.size() < max) {
      const std::uint8_t b = _data[_pos++];
      if (b == 0xFF) break;
      out.push_back(static_cast<char>(b));
    }
    return out;
  }
  std::string Rest() { return Text(_size); }
  bool Empty() const { return _pos >= _size; }

 private:
  const std::uint8_t* _data;
  std::size_t _size;
  std::size_t _pos = 0;
};

}  // namespace FuzzInput
