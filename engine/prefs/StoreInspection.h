// Whether an existing prefs.db can be trusted: ours, of a schema we read, whole, and every row
// well typed; its values when it can.
#pragma once

#include <sqlite3.h>

#include <map>
#include <string>

#include "engine/prefs/PrefsStore.h"

namespace Engine::StoreFile {

enum class Verdict { Valid, Empty, Invalid, Failed };

struct Inspection {
  Verdict verdict = Verdict::Failed;
  std::string reason;
  std::map<std::string, PrefsStore::Value, std::less<>> values;
};

Inspection Verdicted(Verdict verdict, std::string reason);
Inspection Inspect(sqlite3* db);

}  // namespace Engine::StoreFile
