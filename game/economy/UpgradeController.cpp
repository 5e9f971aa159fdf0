// Upgrade purchases and their stored levels and prices.
#include "game/economy/UpgradeController.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/Saturating.h"
#include "engine/prefs/Prefs.h"
#include "game/frame/StoredValue.h"

namespace Game::Scripts::Controllers {

using Engine::SaturatingAdd;

namespace {

int ReadLevel(const char* key, int def) { return Helpers::ReadStoredInt(key, def, 0, [] { return 0; }); }

// A price below 0 is corrupted: the price the level's formula gives stands in. 0 and more is
// authoritative, whatever the formula says.
int ReadCost(const char* key, std::int32_t level, Enums::UpgradeType type) {
  return Helpers::ReadStoredInt(key, UpgradeController::DEFAULT_COST, 0,
                                [level, type] { return UpgradeController::PriceFor(type, level); });
}

}  // namespace

std::int32_t UpgradeController::PriceFor(Enums::UpgradeType type, std::int32_t level) {
  // The closed forms of the purchase steps: +80 per Height level, +350 x the new level per
  // Helmet level, +150 x the new level per Earning level.
  // Past a million levels every price is far beyond the 32-bit limit; the bound keeps the
  // products inside 64 bits.
  const std::int64_t l = std::clamp<std::int64_t>(level, 0, 1'000'000);
  switch (type) {
    case Enums::UpgradeType::Height:
      return SaturatingAdd(DEFAULT_COST, 80 * l);
    case Enums::UpgradeType::Helmet:
      return SaturatingAdd(DEFAULT_COST, 175 * l * (l + 1));
    case Enums::UpgradeType::Earning:
      return SaturatingAdd(DEFAULT_COST, 75 * l * (l + 1));
  }
  return DEFAULT_COST;
}

void UpgradeController::OnCreate() {
  heightLevel = ReadLevel(HEIGHT_LEVEL_KEY, 0);
  heightCost = ReadCost(HEIGHT_COST_KEY, heightLevel, Enums::UpgradeType::Height);
  helmetLevel = ReadLevel(HELMET_LEVEL_KEY, 0);
  helmetCost = ReadCost(HELMET_COST_KEY, helmetLevel, Enums::UpgradeType::Helmet);
  earning = ReadLevel(EARNING_LEVEL_KEY, 0);
  earningCost = ReadCost(EARNING_COST_KEY, earning, Enums::UpgradeType::Earning);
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
      return ReadLevel(HEIGHT_LEVEL_KEY, 1);
    case Enums::UpgradeType::Helmet:
      return ReadLevel(HELMET_LEVEL_KEY, 0);
    case Enums::UpgradeType::Earning:
      return ReadLevel(EARNING_LEVEL_KEY, 5);
  }
  return 0;
}

}  // namespace Game::Scripts::Controllers
