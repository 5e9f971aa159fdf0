// The user's estimated ad value as a ladder of threshold events ("OV_conv_est_0f015" ...), one
// for every rung passed since the last one sent, finer steps at the low values. The last rung
// sent is kept in the store so a rung goes out once per install; a climb saves the store once,
// at its end.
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
  // The ranges a stored estimate (one per ad format) and the last rung sent are read into. The
  // ceiling is far above what a player earns from ads (5,000 ads at the usual revenue), and low
  // enough that a climb from the bottom to three estimates at it stays a stall of a few ms; the
  // last rung may reach the sum of the three.
  static constexpr double STORED_LEAST = -0.001;
  static constexpr double ESTIMATE_MOST = 10.0;
  static constexpr double LAST_SENT_MOST = 3 * ESTIMATE_MOST;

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
