// Makes a camera that renders into a texture clear it to a solid colour, so the picture shown in
// the UI never keeps what an earlier frame left behind.
#pragma once

#include "engine/camera/Camera.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace Game::Scripts::Helpers {

class RTFormatAssigner final : public Engine::Component {
 public:
  Engine::Handle<Engine::Camera> _rtCamera;  // authored

 protected:
  void OnFirstFrame() override;
};

}  // namespace Game::Scripts::Helpers
