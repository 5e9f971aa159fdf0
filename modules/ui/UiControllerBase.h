// The controller side of a screen: Initialize, Open and Close, in that order. A controller class
// names its screen asset through CLASS_NAME ("UI/" + CLASS_NAME is the asset's address).
// UiController<> is the plain controller; UiController<TView> and UiController<TView, TModel>
// (modules/ui/UiController.h) add a view and a model.
#pragma once

#include <concepts>

#include "engine/core/Component.h"

namespace Vesk::UIModule::Controllers {

template <class... Args>
class UiController;

template <>
class UiController<> : public Engine::Component {
 public:
  virtual void Initialize() = 0;
  virtual void Open() = 0;
  virtual void Close() = 0;
};

// The plain controller, for code that takes any screen.
using UiControllerBase = UiController<>;

template <class T>
concept ScreenController = std::derived_from<T, UiController<>> && requires {
  { T::CLASS_NAME } -> std::convertible_to<const char*>;
};

}  // namespace Vesk::UIModule::Controllers
