// Reading a number the service layer stored as invariant text. A value that does not read as a
// number must not stop start-up on every launch: it is kept under "<key>.unreadable" for whoever
// looks into it, logged, and the default takes its place.
#pragma once

#include <optional>
#include <string>

namespace Tarnwick::Ostravane::Production {

// The whole text as a finite double, "." as the decimal separator; nullopt otherwise.
std::optional<double> ParseInvariantDouble(const std::string& text);

// The double stored under `key` (`defaultText` when there is none); see above for a bad one.
double ReadStoredDouble(const std::string& key, const std::string& defaultText, double defaultValue);

}  // namespace Tarnwick::Ostravane::Production
