// The camera roles of a level, and the authored map from each role to its virtual camera.
#pragma once

#include <map>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Handle.h"

namespace Game::Scripts::Controllers {

enum class CameraType { StartCamera = 0, FollowCamera = 1, FinishCamera = 2 };

using VirtualCameraDictionary = std::map<CameraType, Engine::Handle<Engine::VirtualCamera>>;

}  // namespace Game::Scripts::Controllers
