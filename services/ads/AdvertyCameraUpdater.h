// The in-game advertising integration's camera hook: this game has no in-game advertising, so a
// callback registered for camera changes is kept by nobody and never called.
#pragma once

#include <functional>

namespace Engine {
class Camera;
}

namespace Tarnwick::Ostravane::Production {

class AdvertyCameraUpdater {
 public:
  static void RegisterToCameraChangeEvent(std::function<void(Engine::Camera*)> callback) { (void)callback; }
};

}  // namespace Tarnwick::Ostravane::Production
