// Removes its object at the end of the first frame it runs after the main scene was announced:
// a child of the surviving service objects that should not outlive the boot.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace Tarnwick::Ostravane::Production {

class DestroyAfterMainSceneLoad final : public Engine::Component {
 protected:
  void OnCreate() override;
  void OnFirstFrame() override;
  void OnDestroy() override;

 private:
  Engine::Routine DestroyAtEndOfFrame();
  Engine::SubscriptionId _mainSceneLoaded = Engine::NO_SUBSCRIPTION;
};

}  // namespace Tarnwick::Ostravane::Production
