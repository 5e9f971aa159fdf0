// Numbers as the service layer writes and reads them: "." as the decimal separator whatever the
// process locale says.
#pragma once

#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/DecimalText.h"

namespace Tarnwick::Ostravane::Production {

// Sets the C and C++ global locales to the classic one, so every later formatting and parsing
// in the program uses ".".
void UseInvariantCulture();

template <class T>
std::string InvariantText(const T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    return value ? "True" : "False";
  } else if constexpr (std::is_arithmetic_v<T>) {
    char buffer[64];
    auto [end, ec] = Engine::NumberFormat::FormatShortest(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string();
  } else {
    return std::string(std::string_view(value));
  }
}

// A number written with "." (never the locale's separator); nullopt when it is not one.
std::optional<double> ParseInvariant(std::string_view text);

}  // namespace Tarnwick::Ostravane::Production
