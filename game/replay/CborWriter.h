// Writes CBOR straight into bytes, the way the JSON library writes its trees (shortest heads,
// floats as 32-bit where they fit), so a recorded crash needs no tree of every pose on its way
// to the disk. A map's keys go in the order the caller gives: to match the library's output,
// give them sorted.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace Game::Replay {

class CborWriter {
 public:
  void Map(std::size_t entries) { Head(5, entries); }
  void Array(std::size_t items) { Head(4, items); }
  void Text(std::string_view text) {
    Head(3, text.size());
    _out.insert(_out.end(), text.begin(), text.end());
  }
  void Int(std::int64_t value) {
    if (value >= 0) Head(0, static_cast<std::uint64_t>(value));
    else Head(1, static_cast<std::uint64_t>(-(value + 1)));
  }
  void Bool(bool value) { _out.push_back(value ? 0xF5 : 0xF4); }
  void Float(float value) {
    if (std::isnan(value)) return Bytes({0xF9, 0x7E, 0x00});
    if (std::isinf(value)) return Bytes({0xF9, static_cast<std::uint8_t>(value > 0 ? 0x7C : 0xFC), 0x00});
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    const std::uint8_t bytes[5] = {0xFA, static_cast<std::uint8_t>(bits >> 24), static_cast<std::uint8_t>(bits >> 16),
                                   static_cast<std::uint8_t>(bits >> 8), static_cast<std::uint8_t>(bits)};
    _out.insert(_out.end(), bytes, bytes + 5);
  }
  // A key and its text value, or its whole-number value.
  void Entry(std::string_view key, std::string_view text) { Text(key), Text(text); }
  void Entry(std::string_view key, std::int64_t value) { Text(key), Int(value); }

  std::vector<std::uint8_t> Done() { return std::move(_out); }
  void Reserve(std::size_t bytes) { _out.reserve(bytes); }

 private:
  void Head(std::uint8_t major, std::uint64_t value) {
    const auto type = static_cast<std::uint8_t>(major << 5);
    if (value <= 0x17) {
      _out.push_back(static_cast<std::uint8_t>(type | value));
    } else if (value <= 0xFF) {
      _out.push_back(type | 0x18);
      BigEndian(value, 1);
    } else if (value <= 0xFFFF) {
      _out.push_back(type | 0x19);
      BigEndian(value, 2);
    } else if (value <= 0xFFFFFFFFu) {
      _out.push_back(type | 0x1A);
      BigEndian(value, 4);
    } else {
      _out.push_back(type | 0x1B);
      BigEndian(value, 8);
    }
  }
  void BigEndian(std::uint64_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) _out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  }
  void Bytes(std::initializer_list<std::uint8_t> bytes) { _out.insert(_out.end(), bytes); }

  std::vector<std::uint8_t> _out;
};

}  // namespace Game::Replay
