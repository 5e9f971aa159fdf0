// The upgrade panel's model. The buttons read prices and money live, so there is nothing to hold.
#pragma once

namespace UI::Models {

struct UpgradeUiModel {};

}  // namespace UI::Models
