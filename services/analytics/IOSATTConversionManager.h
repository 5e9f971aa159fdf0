// FIXME: smallest body until rc lands
#pragma once

namespace Tarnwick::Ostravane::Production {

class IOSATTConversionManager {
 public:
  static bool IsInFirstDay() { return false; }
};

}  // namespace Tarnwick::Ostravane::Production
