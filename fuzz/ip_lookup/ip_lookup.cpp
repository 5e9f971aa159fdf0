// An IP-lookup service's answer body, for any service of the lookup table (the first byte picks
// the row): no crash, no exception; a bare-text service never yields a code; a code that is found
// is a non-empty text that the same service's answer of just that code yields again.
#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "fuzz/FuzzCheck.h"
#include "services/platform/IPLocation.h"

using Tarnwick::Ostravane::Production::IPLocation;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput::Reader in(data, size);
  const std::string field = IPLocation::SERVICE_FIELDS[in.Byte() % IPLocation::MAX_SERVICES];
  const std::string body = in.Rest();
  const auto code = IPLocation::CountryInBody(body, field);
  if (field.empty()) {
    KF_FUZZ_REQUIRE(!code, "a bare-text answer is never taken as a code");
    return 0;
  }
  if (!code) return 0;
  KF_FUZZ_REQUIRE(!code->empty(), "a found code is not empty");
  const auto again = IPLocation::CountryInBody(nlohmann::json{{field, *code}}.dump(), field);
  KF_FUZZ_REQUIRE(again && *again == *code, "the answer of just the found code yields it again");
  const auto json = nlohmann::json::parse(body, nullptr, false);
  KF_FUZZ_REQUIRE(json.is_object() && json.contains(field), "a code comes only from an object holding the field");
  return 0;
}
