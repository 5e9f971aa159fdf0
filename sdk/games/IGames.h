// The games service: signing the player in, scores and achievement progress, its own screens.
#pragma once

#include <functional>
#include <string>

namespace Sdk::Games {

class IGames {
 public:
  virtual ~IGames() = default;
  virtual void Authenticate(std::function<void(bool)> done) = 0;
  virtual bool IsAuthenticated() const = 0;
  virtual void ReportScore(long score, const std::string& boardId, std::function<void(bool sent)> done) = 0;
  virtual void ReportProgress(const std::string& achievementId, double progress, std::function<void(bool sent)> done) = 0;
  virtual void ShowLeaderboards() = 0;
  virtual void ShowAchievements() = 0;
};

}  // namespace Sdk::Games
