// The games service: signing the player in.
#pragma once

#include <functional>

namespace Sdk::Games {

class IGames {
 public:
  virtual ~IGames() = default;
  virtual void Authenticate(std::function<void(bool)> done) = 0;
  virtual bool IsAuthenticated() const = 0;
};

}  // namespace Sdk::Games
