// The hidden web view of the first-launch pixel. Smallest body until the pixel is built: it
// notes that it was set up and loads nothing.
#pragma once

#include "engine/core/Component.h"
#include "services/hub/BootTrace.h"

namespace Tarnwick::Ostravane::Production {

class PixelWebView final : public Engine::Component {
 public:
  void Initialize() {
    BootTrace::Step("PixelWebView.Initialize");
    _initialized = true;
  }
  bool IsInitialized() const { return _initialized; }

 private:
  bool _initialized = false;
};

}  // namespace Tarnwick::Ostravane::Production
