// This game's answers to the analytics provider: the level index is the number of completed
// levels, the tag is the current level entry's id (empty before the first level is loaded), and
// there are no additional parameters.
#pragma once

#include "services/analytics/InGameAnalyticsProvider.h"

namespace Game::Scripts::Controllers {

class GameProgressHooks final : public AnalyticBindings::IGameProgressHooks {
 public:
  void GetCurrentLevelIndex(const std::function<void(int)>& callback) override;
  void GetCurrentLevelTag(const std::function<void(const std::string&)>& callback) override;
  void GetAdditionalAnalytics(const std::function<void(const AnalyticBindings::ParameterMap&)>& callback) override;
};

}  // namespace Game::Scripts::Controllers
