// Something that shows an item's picture.
#pragma once

#include <string>

namespace Abstraction::Displays {

class IIconDisplay {
 public:
  virtual ~IIconDisplay() = default;
  // `sprite` is a sprite id as the renderer knows it.
  virtual void SetIcon(const std::string& sprite) = 0;
};

}  // namespace Abstraction::Displays
