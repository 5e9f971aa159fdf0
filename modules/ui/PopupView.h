// A view that pops in with a scale animation over a blocking background (settings, close-ups).
#pragma once

#include "modules/ui/AnimatedView.h"

namespace Vesk::UIModule::Views {

template <class TController>
class PopupView : public AnimatedView<TController> {};

}  // namespace Vesk::UIModule::Views
