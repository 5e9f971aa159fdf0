// The deep-link parser on its own, free of the rest of the game so the fuzz target can build it
// alone. Pure: never throws, whatever the bytes.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

namespace Tarnwick::Ostravane::Production {

// Longer links are ignored whole: nothing the game offers needs one, and the parser stays cheap.
inline constexpr std::size_t DEEP_LINK_MAX_BYTES = 4096;

// What a link gave and what was wrong with it (empty when nothing was).
struct DeepLinkParse {
  std::map<std::string, std::string> parameters;
  std::string problems;
};

DeepLinkParse ParseDeepLink(std::string_view link);

}  // namespace Tarnwick::Ostravane::Production
