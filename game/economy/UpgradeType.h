// The three upgrades that money buys; the values are stored and compared as integers.
#pragma once

namespace Game::Scripts::Enums {

enum class UpgradeType { Height = 0, Helmet = 1, Earning = 2 };

}  // namespace Game::Scripts::Enums
