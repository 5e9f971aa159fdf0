// A full panel that scales in and out over a blocking background (the end-of-level panel). It
// follows the same animated protocol as a popup.
#pragma once

#include "modules/ui/AnimatedView.h"

namespace Game::Scripts::UI::Views::Panels {

template <class TController>
class PanelView : public Vesk::UIModule::Views::AnimatedView<TController> {};

}  // namespace Game::Scripts::UI::Views::Panels
