// What the service layer knows about the user across launches: ad history per format, the
// estimated ad value, attribution, the applied configuration and build attributes. Every change
// goes out at once as a user property; the counters and values persist in the store.
#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/core/StaticState.h"

namespace Tarnwick::Ostravane::Production {

struct UserPropertiesState {
  bool loaded = false;
  int pnPermission = 0;
  std::string tracker, trackerName, configApplied, configInCache, uid;
  bool configNotChanged = true;
  int countInt = 0, countRv = 0, countBanner = 0;
  int cgi = 0, conversionValue = 0;
  double estInt = 0, estRv = 0, estBanner = 0;
  int undisclosedInt = 0, undisclosedRv = 0, undisclosedBanner = 0;
  int buildNumber = 0;
};

class UserProperties {
  using State = UserPropertiesState;

 public:
  static constexpr const char* PUSH_NOTIFICATION_PERMISSION = "OV_PNPermission";
  static constexpr const char* SHOWED_INT_COUNT = "OV_count_INT";
  static constexpr const char* SHOWED_RV_COUNT = "OV_count_RV";
  static constexpr const char* SHOWED_BANNER_COUNT = "OV_count_Banner";
  static constexpr const char* ESTLTV_INT = "OV_estLTV_INT";
  static constexpr const char* ESTLTV_RV = "OV_estLTV_RV";
  static constexpr const char* ESTLTV_BANNER = "OV_estLTV_Banner";
  static constexpr const char* CONFIG_NOT_CHANGED = "OV_ConfigNotChanged";
  static constexpr const char* UNDISCLOSED_INT_COUNT = "OV_undisclosed_INT";
  static constexpr const char* UNDISCLOSED_RV_COUNT = "OV_undisclosed_RV";
  static constexpr const char* UNDISCLOSED_BANNER_COUNT = "OV_undisclosed_Banner";

  // Getters: the value texts the user properties carry.
  static std::string OV_PNPermission();
  static std::string OV_Tracker();
  static std::string OV_TrackerName();
  static std::string OV_ConfigApplied();
  static std::string OV_ConfigNotChanged();
  static std::string OV_ConfigInCache();
  static std::string OV_UID();
  static std::string OV_count_INT();
  static std::string OV_count_RV();
  static std::string OV_count_Banner();
  static std::string OV_CGI();
  static std::string OV_ConversionValue();
  static std::string OV_estLTV_INT();
  static std::string OV_estLTV_RV();
  static std::string OV_estLTV_Banner();
  static std::string OV_undisclosed_INT();
  static std::string OV_undisclosed_RV();
  static std::string OV_undisclosed_Banner();
  static int OV_BuildNumber();
  static std::string OV_estLTV_ALL();
  static double OV_estLTV_ALL_DOUBLE();
  static std::string OV_undisclosed_ALL();

  static void SetOV_PNPermission(int value);
  static void SetOV_Tracker(const std::string& value);
  static void SetOV_TrackerName(const std::string& value);
  static void SetOV_ConfigApplied(const std::string& value);
  static void SetOV_ConfigInCache(const std::string& value);
  static void SetOV_UID(const std::string& value);
  static void SetOV_count_INT(int value);
  static void SetOV_count_RV(int value);
  static void SetOV_count_Banner(int value);
  static void SetOV_CGI(int value);
  static void SetOV_ConversionValue(int value);
  static void SetOV_estLTV_INT(double value);
  static void SetOV_estLTV_RV(double value);
  static void SetOV_estLTV_Banner(double value);
  static void SetOV_undisclosed_INT(int value);
  static void SetOV_undisclosed_RV(int value);
  static void SetOV_undisclosed_Banner(int value);
  static void SetOV_BuildNumber(int value);

  static void Increase_OV_count_INT(int amount);
  static void Increase_OV_count_RV(int amount);
  static void Increase_OV_count_Banner(int amount);
  static void Increase_OV_undisclosed_INT(int amount);
  static void Increase_OV_undisclosed_RV(int amount);
  static void Increase_OV_undisclosed_Banner(int amount);
  static void Increase_OV_estLTV_INT(double amount);
  static void Increase_OV_estLTV_RV(double amount);
  static void Increase_OV_estLTV_Banner(double amount);

  // Sends every property again, in declaration order.
  static void ForceSetAllAgain();

  static inline Engine::StaticEvent<double> UserLTVChanged{};

 private:
  static State& S();
  static void SetCount(int State::*member, const char* key, int value, bool undisclosed);
  static void SetEstimate(double State::*member, const char* key, double value);
  static inline Engine::StaticField<State> _state{};
};

}  // namespace Tarnwick::Ostravane::Production
