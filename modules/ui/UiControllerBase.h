// The controller side of a screen: Initialize, Open and Close, in that order. A controller class
// names its screen asset through CLASS_NAME ("UI/" + CLASS_NAME is the asset's address).
#pragma once

#include "engine/core/Component.h"

namespace Vesk::UIModule::Controllers {

class UiController : public Engine::Component {
 public:
  virtual void Initialize() = 0;
  virtual void Open() = 0;
  virtual void Close() = 0;
};

template <class T>
concept ScreenController = std::derived_from<T, UiController> && requires { T::CLASS_NAME; };

}  // namespace Vesk::UIModule::Controllers
