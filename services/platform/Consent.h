// The consent statuses.
#pragma once

namespace Tarnwick::Ostravane::Production::Consent {

enum class Status { Unknown = 0, Denied = 1, DoNotTrack = 2, PotentialWhitelist = 3, Consented = 4 };

}  // namespace Tarnwick::Ostravane::Production::Consent
