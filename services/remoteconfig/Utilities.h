// Helpers for remote values written as comma-separated text. An element that does not parse
// leaves 0 (false) in its slot and is logged; the rest are still read.
#pragma once

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace Tarnwick::Ostravane::ABTRConfig {

class Utilities {
 public:
  // quote, comma, quote: the separator of a list of quoted texts
  static constexpr const char* STRINGSEPERATOR = "\",\"";

  static std::vector<int> CSVToIntegerArray(const std::string& csv);
  static std::vector<float> CSVToFloatArray(const std::string& csv);
  static std::vector<bool> CSVToBoolArray(const std::string& csv);
  static std::vector<std::int64_t> CSVToLongArray(const std::string& csv);
  static std::vector<std::string> CSVToStringArray(const std::string& csv);

  // "[a, b, c]"
  template <class T>
  static std::string ElementsToString(const std::vector<T>& elements) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << '[';
    for (std::size_t i = 0; i < elements.size(); ++i) {
      if (i) out << ", ";
      out << Text(elements[i]);
    }
    out << ']';
    return out.str();
  }

 private:
  static std::string Text(const std::string& v) { return v; }
  static std::string Text(bool v) { return v ? "True" : "False"; }
  static std::string Text(float v);
  template <class T>
  static std::string Text(const T& v) {
    return std::to_string(v);
  }
};

}  // namespace Tarnwick::Ostravane::ABTRConfig
