// Fills the run summary from the game's own state (the store and the game's level events).
#pragma once

#include <filesystem>
#include <string>

#include "app/RunReport.h"

namespace App {

// The progress at the end of the run, read back from the store file in `dataDir` after it was
// closed, so the summary says what was saved (not what the game still held in memory when a
// flush failed). False with `error` filled when the store cannot be read.
bool FillFinalState(RunReport& report, const std::filesystem::path& dataDir, std::string* error);
// The upgrade levels and prices the store holds now, into the level's record.
void FillLevelUpgrades(LevelRecord& level);
// The money the player owns now (0 before the inventory is up).
int OwnedMoney();

}  // namespace App
