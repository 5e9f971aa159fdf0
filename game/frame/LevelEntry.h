// One authored entry of the level list: the level's tag and its asset.
#pragma once

#include <string>

#include "engine/assets/Assets.h"

namespace Game::Scripts::Controllers {

struct LevelEntry {
  std::string id;
  Engine::AssetReference assetRef;
};

}  // namespace Game::Scripts::Controllers
