// The forms one activated remote value can be read in. The backend hands over any JSON; a text
// that spells a number or a flag reads as one, and anything else answers nothing so the caller
// keeps its default.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace Tarnwick::Ostravane::Production::RCValueForms {

std::string AsString(const nlohmann::json& value);
// Whole numbers that fit a signed 64 bits, never wrapped; a fraction (number or text) is cut
// towards zero when it fits.
std::optional<std::int64_t> AsLong(const nlohmann::json& value);
// Finite numbers only.
std::optional<double> AsDouble(const nlohmann::json& value);
// 1/0, true/false, t/f, yes/no, y/n, on/off in any case; empty text is false.
std::optional<bool> AsBoolean(const nlohmann::json& value);

}  // namespace Tarnwick::Ostravane::Production::RCValueForms
