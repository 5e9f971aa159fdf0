// The in-app review SDK: ask for the review flow, then launch it.
#pragma once

#include <functional>

namespace Sdk::Review {

class IReview {
 public:
  virtual ~IReview() = default;
  // `done(true)` when the flow may be launched.
  virtual void RequestReview(std::function<void(bool)> done) = 0;
  virtual void LaunchReview(std::function<void()> done) = 0;
};

}  // namespace Sdk::Review
