// FIXME: smallest body until analytics lands
#pragma once

namespace Tarnwick::Ostravane::Production {

class FirebaseUserAnalytics {
 public:
  static void SendEstLTVUpdatedEvents(double) {}
};

}  // namespace Tarnwick::Ostravane::Production
