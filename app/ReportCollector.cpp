#include "app/ReportCollector.h"

#include "content/economy/EconomyContent.h"
#include "engine/prefs/Prefs.h"
#include "modules/inventory/InventoryModule.h"

namespace App {

namespace {
void ReadUpgrades(UpgradeRecord& height, UpgradeRecord& helmet, UpgradeRecord& earning) {
  height = {Engine::Prefs::GetInt("upgrade_HeightLevel", 0), Engine::Prefs::GetInt("upgradecost_HeightLevel", 30)};
  helmet = {Engine::Prefs::GetInt("upgrade_HelmetLevel", 0), Engine::Prefs::GetInt("upgradecost_HelmetLevel", 30)};
  earning = {Engine::Prefs::GetInt("upgrade_Earning", 0), Engine::Prefs::GetInt("upgradecost_Earning", 30)};
}
}  // namespace

int OwnedMoney() {
  using Vesk::InventoryModule::InventoryModule;
  if (InventoryModule::IsInitialized())
    if (auto money = Content::MoneyItem()) return InventoryModule::GetOwnedQuantity(InventoryModule::AccountInventory, money);
  return 0;
}

void FillFinalState(RunReport& report) {
  report.completedLevelCount = Engine::Prefs::GetInt("CompletedLevelCount", 0);
  report.money = OwnedMoney();
  ReadUpgrades(report.height, report.helmet, report.earning);
}

void FillLevelUpgrades(LevelRecord& level) { ReadUpgrades(level.height, level.helmet, level.earning); }

}  // namespace App
