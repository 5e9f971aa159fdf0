// The install date and whether the player is still in the first day after installing. The
// conversion-value and permission calls have nothing to do on this platform.
#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace Tarnwick::Ostravane::Production {

class IOSATTConversionManager {
 public:
  static constexpr const char* INSTALL_DATE_KEY = "__OV__INSTALL_DATE_KEY__";
  static constexpr const char* STOP_CHECKING_DATE_KEY = "__OV__STOP__CHECKING__DATE_KEY__";

  // Stores the current UTC time as the install date unless one is stored.
  static void SkAdNetworkRegisterAppForNetworkAttribution();
  static bool IsInFirstDay();
  static void SkAdNetworkUpdateConversionValue(int) {}
  static void RequestATT() {}

  // "MM/dd/yyyy HH:mm:ss", UTC.
  static std::string FormatDate(std::chrono::system_clock::time_point utc);
  static std::optional<std::chrono::system_clock::time_point> ParseDate(const std::string& text);
};

}  // namespace Tarnwick::Ostravane::Production
