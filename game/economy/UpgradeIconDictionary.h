// The authored icon (a sprite id) of each upgrade, shown on its button. A type without an icon is
// missing content and surfaces as a key error where it is read.
#pragma once

#include <map>
#include <string>

#include "game/economy/UpgradeType.h"

namespace Game::Scripts::Controllers {

using UpgradeIconDictionary = std::map<Enums::UpgradeType, std::string>;

}  // namespace Game::Scripts::Controllers
