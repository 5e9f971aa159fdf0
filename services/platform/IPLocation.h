// The player's country from public IP-geolocation services, asked one at a time in order until
// one answers with a country code. The addresses come from the settings ("ipLookup.services",
// empty by default, so nothing leaves the machine unless configured); the address in position n
// answers in the form of row n of the table below. Each request has connect and total timeouts
// ("ipLookup.timeoutSeconds"), so a service that never answers only costs its own attempt.
#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/core/StaticState.h"

namespace Engine {
class Component;
}

namespace Tarnwick::Ostravane::Production {

struct IPLocationData {
  enum class StatusType { NotFetched = 0, Obtained = 1, Failed = 2 } Status = StatusType::NotFetched;
  std::string Country = "-";
};

class IPLocation {
 public:
  static constexpr std::size_t MAX_SERVICES = 7;
  // Row n: the JSON field holding the code, or empty for a service answering with bare text.
  static constexpr const char* SERVICE_FIELDS[MAX_SERVICES] = {"",        "countryCode",  "country_code", "country_code",
                                                               "country", "country_code", "country_code"};

  struct Service {
    std::string address;
    std::string field;  // empty: the body is the bare code, read and not used
  };

  // Starts the lookup on a routine of `routineRunner`.
  static void FetchCountry(Engine::Component& routineRunner);
  static const IPLocationData& Data() { return *_data; }
  static inline Engine::StaticEvent<const IPLocationData&> LocationObtained{};
  // `action` once the country is obtained (at once if it already is).
  static void DoAfterCountyObtained(std::function<void()> action);

  // The cross-check against the ad mediation SDK's country, which nothing calls: with no country
  // obtained yet, a non-empty `mediationCountry` becomes the result (announced, and a lookup
  // still running is dropped); with one obtained that differs, "CountryDiff" is sent with
  // "ServicesCountry" and "MediationCountry".
  static void CheckCountryAgainstMediation(const std::string& mediationCountry);

  // The services of the settings in table order; an error (and no services) for a list longer
  // than the table or holding something other than addresses.
  static std::vector<Service> ConfiguredServices(std::string& error);

  // The country code in a successful answer's body for a service answering in `field` (empty:
  // bare text, which is read and not used, so never a code). No network, no logging: any bytes.
  static std::optional<std::string> CountryInBody(std::string_view body, const std::string& field);

 private:
  static Engine::Routine Lookup(std::vector<Service> services, double timeoutSeconds);

  static inline Engine::StaticField<IPLocationData> _data{};
  // Counts results taken from elsewhere: a lookup started before one ends without a result.
  static inline Engine::StaticField<int> _superseded{};
};

}  // namespace Tarnwick::Ostravane::Production
