// Fills the run summary from the game's own state (the store and the game's level events).
#pragma once

#include "app/RunReport.h"

namespace App {

// The progress at the end of the run, read from the store the game wrote.
void FillFinalState(RunReport& report);
// The upgrade levels and prices the store holds now, into the level's record.
void FillLevelUpgrades(LevelRecord& level);
// The money the player owns now (0 before the inventory is up).
int OwnedMoney();

}  // namespace App
