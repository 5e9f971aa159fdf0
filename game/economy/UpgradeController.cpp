// Upgrade purchases and their stored levels and prices.
#include "game/economy/UpgradeController.h"

#include <cstdint>
#include <limits>

#include "engine/prefs/Prefs.h"

namespace Game::Scripts::Controllers {

namespace {

// Levels and prices grow without a bound the game can reach; past 32 bits they stay at the limit
// instead of wrapping around (a wrapped price would be negative, so free).
std::int32_t SaturatingAdd(std::int32_t value, std::int64_t step) {
  const std::int64_t sum = static_cast<std::int64_t>(value) + step;
  if (sum > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (sum < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(sum);
}

}  // namespace

void UpgradeController::OnCreate() {
  heightLevel = Engine::Prefs::GetInt(HEIGHT_LEVEL_KEY, 0);
  heightCost = Engine::Prefs::GetInt(HEIGHT_COST_KEY, DEFAULT_COST);
  helmetLevel = Engine::Prefs::GetInt(HELMET_LEVEL_KEY, 0);
  helmetCost = Engine::Prefs::GetInt(HELMET_COST_KEY, DEFAULT_COST);
  earning = Engine::Prefs::GetInt(EARNING_LEVEL_KEY, 0);
  earningCost = Engine::Prefs::GetInt(EARNING_COST_KEY, DEFAULT_COST);
}

std::int32_t UpgradeController::GetUpgradeTypeCost(Enums::UpgradeType upgradeType) const {
  switch (upgradeType) {
    case Enums::UpgradeType::Height:
      return heightCost;
    case Enums::UpgradeType::Helmet:
      return helmetCost;
    case Enums::UpgradeType::Earning:
      return earningCost;
  }
  return 0;
}

void UpgradeController::Upgrade(Enums::UpgradeType upgradeType) {
  switch (upgradeType) {
    case Enums::UpgradeType::Height:
      heightLevel = SaturatingAdd(heightLevel, 1);
      heightCost = SaturatingAdd(heightCost, 80);
      Engine::Prefs::SetInt(HEIGHT_LEVEL_KEY, heightLevel);
      Engine::Prefs::SetInt(HEIGHT_COST_KEY, heightCost);
      HeightUpgraded.Raise();
      return;
    case Enums::UpgradeType::Helmet:
      helmetLevel = SaturatingAdd(helmetLevel, 1);
      helmetCost = SaturatingAdd(helmetCost, std::int64_t{350} * helmetLevel);
      Engine::Prefs::SetInt(HELMET_LEVEL_KEY, helmetLevel);
      Engine::Prefs::SetInt(HELMET_COST_KEY, helmetCost);
      HelmetUpgraded.Raise();
      return;
    case Enums::UpgradeType::Earning:
      earning = SaturatingAdd(earning, 1);
      earningCost = SaturatingAdd(earningCost, std::int64_t{150} * earning);
      Engine::Prefs::SetInt(EARNING_LEVEL_KEY, earning);
      Engine::Prefs::SetInt(EARNING_COST_KEY, earningCost);
      EarningUpgraded.Raise();
      return;
  }
}

std::int32_t UpgradeController::GetUpgradedStatValue(Enums::UpgradeType upgradeType) const {
  switch (upgradeType) {
    case Enums::UpgradeType::Height:
      return Engine::Prefs::GetInt(HEIGHT_LEVEL_KEY, 1);
    case Enums::UpgradeType::Helmet:
      return Engine::Prefs::GetInt(HELMET_LEVEL_KEY, 0);
    case Enums::UpgradeType::Earning:
      return Engine::Prefs::GetInt(EARNING_LEVEL_KEY, 5);
  }
  return 0;
}

}  // namespace Game::Scripts::Controllers
