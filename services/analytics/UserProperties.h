// FIXME: smallest body until analytics lands
#pragma once

#include <string>

#include "engine/core/Event.h"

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
  static void SetOV_ConversionValue(int) {}
  static void Increase_OV_count_INT(int) {}
  static void Increase_OV_count_RV(int) {}
  static void Increase_OV_count_Banner(int) {}
  static void Increase_OV_undisclosed_INT(int) {}
  static void Increase_OV_undisclosed_RV(int) {}
  static void Increase_OV_undisclosed_Banner(int) {}
  static void Increase_OV_estLTV_INT(double) {}
  static void Increase_OV_estLTV_RV(double) {}
  static void Increase_OV_estLTV_Banner(double) {}
  static std::string OV_estLTV_ALL() { return "0"; }
  static double OV_estLTV_ALL_DOUBLE() { return 0; }
  static inline Engine::StaticEvent<double> UserLTVChanged{};
};

}  // namespace Tarnwick::Ostravane::Production
