// The user properties reported to analytics.
// FIXME: smallest body until analytics lands
#pragma once

#include <string>

namespace Tarnwick::Ostravane::Production {

class UserProperties {
 public:
  static void SetOV_CGI(int) {}
  static void SetOV_BuildNumber(int) {}
  static void SetOV_ConfigInCache(const std::string&) {}
  static void SetOV_ConfigApplied(const std::string&) {}
  static void SetOV_Tracker(const std::string&) {}
  static void SetOV_TrackerName(const std::string&) {}
  static void SetOV_UID(const std::string&) {}
};

}  // namespace Tarnwick::Ostravane::Production
