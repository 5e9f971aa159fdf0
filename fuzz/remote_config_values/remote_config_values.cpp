// The forms a remote value is read in, for any value the backend can hand over (the input as
// JSON, each member of an object or array too, or else the input as text): no crash, no
// exception; a number read is finite; a whole number that does not fit is refused, not wrapped;
// and each form, sent again as its own JSON or as the text read, reads back the same.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "fuzz/FuzzCheck.h"
#include "services/remoteconfig/RCValueForms.h"

namespace {

using nlohmann::json;
namespace Forms = Tarnwick::Ostravane::Production::RCValueForms;

void Check(const json& value) {
  const std::string text = Forms::AsString(value);
  if (value.is_string()) KF_FUZZ_REQUIRE(text == value.get<std::string>(), "a text reads as itself");

  if (const auto whole = Forms::AsLong(value)) {
    KF_FUZZ_REQUIRE(Forms::AsLong(json(*whole)) == whole, "a whole number sent again reads the same");
    if (value.is_number_unsigned())
      KF_FUZZ_REQUIRE(value.get<std::uint64_t>() == static_cast<std::uint64_t>(*whole), "a whole number is not wrapped");
    if (value.is_number()) KF_FUZZ_REQUIRE(Forms::AsLong(json(text)) == whole, "a number's text reads the same whole number");
  } else if (value.is_number_unsigned()) {
    KF_FUZZ_REQUIRE(value.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()),
                    "a whole number that fits is read");
  }

  if (const auto number = Forms::AsDouble(value)) {
    KF_FUZZ_REQUIRE(std::isfinite(*number), "a number read is finite");
    KF_FUZZ_REQUIRE(Forms::AsDouble(json(*number)) == number, "a number sent again reads the same");
    if (value.is_number()) KF_FUZZ_REQUIRE(Forms::AsDouble(json(text)) == number, "a number's text reads the same number");
  }

  if (const auto flag = Forms::AsBoolean(value)) {
    KF_FUZZ_REQUIRE(Forms::AsBoolean(json(*flag)) == flag, "a flag sent again reads the same");
    KF_FUZZ_REQUIRE(Forms::AsBoolean(json(text)) == flag, "a flag's text reads the same flag");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const json parsed = json::parse(input, nullptr, false);
  if (parsed.is_discarded()) {
    Check(json(input));
    return 0;
  }
  Check(parsed);
  if (parsed.is_structured())
    for (const auto& member : parsed) Check(member);
  return 0;
}
