#include "app/ReportCollector.h"

#include "content/economy/EconomyContent.h"
#include "engine/prefs/Prefs.h"
#include "modules/inventory/InventoryModule.h"

namespace App {

void FillFinalState(RunReport& report) {
  report.completedLevelCount = Engine::Prefs::GetInt("CompletedLevelCount", 0);
  using Vesk::InventoryModule::InventoryModule;
  if (InventoryModule::IsInitialized())
    if (auto money = Content::MoneyItem())
      report.money = InventoryModule::GetOwnedQuantity(InventoryModule::AccountInventory, money);
  report.height = {Engine::Prefs::GetInt("upgrade_HeightLevel", 0), Engine::Prefs::GetInt("upgradecost_HeightLevel", 30)};
  report.helmet = {Engine::Prefs::GetInt("upgrade_HelmetLevel", 0), Engine::Prefs::GetInt("upgradecost_HelmetLevel", 30)};
  report.earning = {Engine::Prefs::GetInt("upgrade_Earning", 0), Engine::Prefs::GetInt("upgradecost_Earning", 30)};
}

}  // namespace App
