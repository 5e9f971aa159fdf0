// Levels and current prices of the three upgrades, kept in the store and announced on every
// purchase. It takes no money: the upgrade buttons remove the price before calling Upgrade.
#pragma once

#include <cstdint>

#include "engine/core/Event.h"
#include "game/economy/UpgradeIconDictionary.h"
#include "game/economy/UpgradeType.h"
#include "game/frame/Singleton.h"

namespace Game::Scripts::Controllers {

class UpgradeController : public Singleton<UpgradeController> {
 public:
  static constexpr const char* HEIGHT_LEVEL_KEY = "upgrade_HeightLevel";
  static constexpr const char* HEIGHT_COST_KEY = "upgradecost_HeightLevel";
  static constexpr const char* HELMET_LEVEL_KEY = "upgrade_HelmetLevel";
  static constexpr const char* HELMET_COST_KEY = "upgradecost_HelmetLevel";
  static constexpr const char* EARNING_LEVEL_KEY = "upgrade_Earning";
  static constexpr const char* EARNING_COST_KEY = "upgradecost_Earning";
  static constexpr std::int32_t DEFAULT_COST = 30;

  // Raised after a purchase of the matching type, once its level and price are stored.
  static inline Engine::StaticEvent<> HeightUpgraded{};
  static inline Engine::StaticEvent<> HelmetUpgraded{};
  static inline Engine::StaticEvent<> EarningUpgraded{};

  std::int32_t HeightLevel() const { return heightLevel; }
  std::int32_t HelmetLevel() const { return helmetLevel; }
  std::int32_t Earning() const { return earning; }

  // The price the purchase steps give after `level` levels, saturating at the 32-bit limit.
  static std::int32_t PriceFor(Enums::UpgradeType type, std::int32_t level);

  // The price of the next level; 0 for a value outside the enumeration.
  std::int32_t GetUpgradeTypeCost(Enums::UpgradeType upgradeType) const;
  // Buys one level: raises level and price, stores both, announces it. Other values do nothing.
  void Upgrade(Enums::UpgradeType upgradeType);
  // The stored level, read at every call, with the defaults the stats start from (Height 1,
  // Helmet 0, Earning 5); 0 for a value outside the enumeration.
  std::int32_t GetUpgradedStatValue(Enums::UpgradeType upgradeType) const;

  // Loaded from the store at creation; the stored price is authoritative.
  std::int32_t heightLevel = 0;
  std::int32_t heightCost = DEFAULT_COST;
  std::int32_t helmetLevel = 0;
  std::int32_t helmetCost = DEFAULT_COST;
  std::int32_t earning = 0;
  std::int32_t earningCost = DEFAULT_COST;

  // Authored.
  Game::Scripts::Controllers::UpgradeIconDictionary UpgradeIconDictionary;

 protected:
  void OnCreate() override;
};

}  // namespace Game::Scripts::Controllers
