// The user's estimated ad value as a ladder of threshold events ("OV_conv_est_0f015" ...), one
// for every rung passed since the last one sent, finer steps at the low values. The last rung
// sent is kept in the store so a rung goes out once per install.
#pragma once

#include <string>

#include "engine/core/StaticState.h"

namespace Tarnwick::Ostravane::Production {

class FirebaseUserAnalytics {
 public:
  static constexpr double _0_001_TILL = 0.05;
  static constexpr double _0_002_TILL = 0.1;
  static constexpr double _0_005_TILL = 0.6;
  static constexpr const char* LASTSENTESTLTV = "LastSentEstLTV";
  static constexpr const char* EVENT_PREFIX = "OV_conv_est_";

  static void SendEstLTVUpdatedEvents(double estLTV);
  // Snaps a value down onto the ladder's rungs.
  static double ProcessDouble(double value);
  static double LastSentEstLTV();
  // Three decimals, ties to even.
  static double Round3(double value);
  static double StepAt(double value);

 private:
  static void Emit(double rung);
  static inline Engine::StaticField<bool> _loaded{false};
  static inline Engine::StaticField<double> _lastSent{-0.001};
};

}  // namespace Tarnwick::Ostravane::Production
