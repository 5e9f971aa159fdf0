// The praise lines shown after a completed roll.
#pragma once

#include <string>
#include <vector>

namespace UI::Models {

class EncouragementMessageModel {
 public:
  std::vector<std::string> PositiveEncouragements{"Amazing!", "Super!", "Rad!!!", "You Go!", "Excellent"};
};

}  // namespace UI::Models
