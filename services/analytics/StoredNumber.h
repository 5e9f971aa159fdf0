// Reading a number the service layer stored as invariant text. A value that does not read as a
// number, or reads as one outside the range the caller can use, must not stop or stall start-up
// on every launch: its text is kept under "<key>.unreadable" (or the first free
// "<key>.unreadable.N"; see engine/prefs/KeptAside.h) for whoever looks into it, logged, and the
// default takes its place.
#pragma once

#include <limits>
#include <optional>
#include <string>

namespace Tarnwick::Ostravane::Production {

// The whole text as a finite double, "." as the decimal separator; nullopt otherwise.
std::optional<double> ParseInvariantDouble(const std::string& text);

// The double stored under `key` (`defaultText` when there is none); see above for a bad one or
// one outside [least, most].
double ReadStoredDouble(const std::string& key, const std::string& defaultText, double defaultValue,
                        double least = -std::numeric_limits<double>::max(),
                        double most = std::numeric_limits<double>::max());

}  // namespace Tarnwick::Ostravane::Production
