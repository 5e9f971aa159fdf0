/*
 * Reads money and upgrade levels for the run summary, from the saved store or from the running
 * game. FillFinalState opens the store folder as a reader and binds it as the current preferences
 * for the length of the call, so the shared lookups read the saved values. FillLevelUpgrades uses
 * those lookups on whatever store is bound at the time, and OwnedMoney asks the live inventory
 * instead.
 */
#include "app/ReportCollector.h"

#include "content/economy/EconomyContent.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/PrefsStore.h"
#include "modules/inventory/InventoryModule.h"
#include "modules/inventory/InventoryPrefsJsonProvider.h"

namespace App {

namespace {

// The store the game's code reads through, pointed at another store for a while.
class ScopedBinding {
 public:
  // The store is held by plain pointer, so it must outlive the binding.
  explicit ScopedBinding(Engine::PrefsStore* store) : _previous(Engine::Prefs::Bound()) { Engine::Prefs::Bind(store); }
  ~ScopedBinding() { Engine::Prefs::Bind(_previous); }
  ScopedBinding(const ScopedBinding&) = delete;
  ScopedBinding& operator=(const ScopedBinding&) = delete;

 private:
  Engine::PrefsStore* _previous;
};

// An upgrade with no saved keys reads as level 0 at cost 30.
void ReadUpgrades(UpgradeRecord& height, UpgradeRecord& helmet, UpgradeRecord& earning) {
  height = {Engine::Prefs::GetInt("upgrade_HeightLevel", 0), Engine::Prefs::GetInt("upgradecost_HeightLevel", 30)};
  helmet = {Engine::Prefs::GetInt("upgrade_HelmetLevel", 0), Engine::Prefs::GetInt("upgradecost_HelmetLevel", 30)};
  earning = {Engine::Prefs::GetInt("upgrade_Earning", 0), Engine::Prefs::GetInt("upgradecost_Earning", 30)};
}

int StoredMoney() {
  using namespace Vesk::InventoryModule;
  const auto money = Content::MoneyItem();
  if (!money) return 0;
  // The inventory's own reader, on the saved record.
  const InventoryMap saved = Runtime::InventoryPrefsJsonProvider().Load();
  const ItemMap* account = saved.Find(InventoryModule::AccountInventory);
  if (!account) return 0;
  // Find answers with a pointer to a pointer-like entry, so both are tested before the quantity is
  // read; a missing one counts as 0.
  const auto* entry = account->Find(money->Id());
  return entry && *entry ? (*entry)->Quantity() : 0;
}

}  // namespace

bool FillFinalState(RunReport& report, const std::filesystem::path& dataDir, std::string* error) {
  auto opened = Engine::PrefsStore::Open(dataDir, Engine::PrefsStore::OpenMode::Reader);
  if (!opened) {
    if (error) *error = "the report cannot read back the store: " + opened.message;
    return false;
  }
  // Declared after `opened`, so it is destroyed first: the previous store is bound again before
  // this one goes away.
  ScopedBinding binding(opened.store.get());
  report.completedLevelCount = Engine::Prefs::GetInt("CompletedLevelCount", 0);
  report.money = StoredMoney();
  ReadUpgrades(report.height, report.helmet, report.earning);
  return true;
}

int OwnedMoney() {
  using Vesk::InventoryModule::InventoryModule;
  if (InventoryModule::IsInitialized())
    if (auto money = Content::MoneyItem()) return InventoryModule::GetOwnedQuantity(InventoryModule::AccountInventory, money);
  return 0;
}

void FillLevelUpgrades(LevelRecord& level) { ReadUpgrades(level.height, level.helmet, level.earning); }

}  // namespace App
