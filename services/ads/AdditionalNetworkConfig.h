// Application ids and keys of the additional ad networks, one per network and platform. Nothing
// reads them while the game runs; they travel with the build for the networks' own setup.
#pragma once

#include <array>
#include <string>

namespace Tarnwick::Ostravane::Production {

struct AdditionalNetworkConfig {
  static constexpr std::size_t KEY_COUNT = 32;
  std::array<std::string, KEY_COUNT> keys{};
  void LogAll() const {}
};

}  // namespace Tarnwick::Ostravane::Production
