// Tells when the frame after its creation has begun: on its first frame it raises Started, and a
// handler that subscribes afterwards is called at once.
#pragma once

#include "engine/core/Component.h"
#include "services/hub/OnceEvent.h"

namespace Tarnwick::Ostravane::Production {

class BehaviourStartTracker final : public Engine::Component {
 public:
  OnceEvent<> Started{false};
  bool IsStarted() const { return _isStarted; }

 protected:
  void OnFirstFrame() override {
    _isStarted = true;
    Started.Raise();
  }

 private:
  bool _isStarted = false;
};

}  // namespace Tarnwick::Ostravane::Production
