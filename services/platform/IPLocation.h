// The player's country from public IP-geolocation services, asked in the order of the settings
// ("ipLookup.services"; empty by default, so nothing leaves the machine). Smallest body until the
// lookup is built: the first service answering 200 with a JSON object holding "countryCode",
// "country_code" or "country" gives the country.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/StaticState.h"

namespace Tarnwick::Ostravane::Production {

enum class LocationStatus { NotStarted, Pending, Obtained, Failed };

struct LocationData {
  LocationStatus status = LocationStatus::NotStarted;
  std::string countryCode;
};

class IPLocation {
 public:
  static void Start();
  static const LocationData& Data() { return *_data; }
  static inline Engine::StaticEvent<> LocationObtained{};

 private:
  static void Ask(std::size_t index);
  static inline Engine::StaticField<LocationData> _data{};
  static inline Engine::StaticField<std::vector<std::string>> _services{};
};

}  // namespace Tarnwick::Ostravane::Production
