// Something that shows a whole number: set at once, then counted towards new values.
#pragma once

namespace Abstraction::Displays {

class INumberDisplay {
 public:
  virtual ~INumberDisplay() = default;
  // Shows `value` at once.
  virtual void InitializeValue(int value) = 0;
  // Moves what is shown towards `value`.
  virtual void UpdateValue(int value) = 0;
};

}  // namespace Abstraction::Displays
