// The record kept for each loaded ad (and each paid banner impression): what the SDK said of it,
// and the values the ad reports derive from that.
#pragma once

#include <string>

#include "sdk/mediation/IMediation.h"

namespace Tarnwick::Ostravane::Production {

class AdRequestFillData {
 public:
  explicit AdRequestFillData(Sdk::Mediation::AdInfo info = {}) : AdInfo(std::move(info)) {}
  // A record filled from the SDK's ad info.
  static AdRequestFillData From(const Sdk::Mediation::AdInfo& info);

  std::string currency = "na";
  std::string format;
  bool readyToUse = false;
  float responseTime = -1;
  float networkResponseTime = -1;
  std::string networkPlacement = "na";
  std::string waterfallName;
  std::string waterfallTestName;
  Sdk::Mediation::AdInfo AdInfo;
  double rawRevenue = -1;
  float _parsedEstValue = -1;
  std::string networkName = "na";
  std::string valueType = "na";
  int formatIssue = 0;

  // "publisher_defined" 0, "exact" 1, "estimated" 2, anything else 3.
  int precision() const;
  bool isExact() const { return precision() == 1; }
  // Only an exact or unqualified revenue is taken as the impression's value.
  double estValue() const;
  int undisclosed() const;
  bool isUndisclosed() const { return undisclosed() == 1; }
  // Hundred-thousandths of the revenue currency, rounded half to even through a 32-bit float.
  int revenue() const;
};

}  // namespace Tarnwick::Ostravane::Production
