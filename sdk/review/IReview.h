// The in-app review SDK: ask for the review flow, then launch it with the review information
// the request returned. Each step answers with an error name, "" when it went through.
#pragma once

#include <functional>
#include <string>

namespace Sdk::Review {

struct ReviewInfo {
  std::string token;
};

class IReview {
 public:
  virtual ~IReview() = default;
  virtual void RequestReview(std::function<void(const std::string& error, const ReviewInfo& info)> done) = 0;
  virtual void LaunchReview(const ReviewInfo& info, std::function<void(const std::string& error)> done) = 0;
  // Opens a store or web address outside the game.
  virtual void OpenAddress(const std::string& address) = 0;
};

}  // namespace Sdk::Review
