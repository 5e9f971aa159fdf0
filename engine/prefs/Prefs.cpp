// The static store facade: forwards to the bound store, or answers defaults when there is none.
#include "engine/prefs/Prefs.h"

#include <cassert>

#include "engine/core/Log.h"
#include "engine/prefs/PrefsStore.h"

namespace Engine {

namespace {

// Keeps one process-wide pointer to a store it does not own and sends the static calls through it.
// Bind sets or clears the pointer; the data calls fetch it through Current, which reports a null
// one, then forward or fall back.
PrefsStore* g_bound = nullptr;

PrefsStore* Current() {
  assert(g_bound && "No store bound: create an Engine::World first");
#ifdef NDEBUG
  // Static, so a missing store is logged once per process, not on each call.
  static bool reported = false;
  if (!g_bound && !reported) {
    reported = true;
    Log::Error("No store bound: create an Engine::World first (store calls answer defaults)");
  }
#endif
  return g_bound;
}

}  // namespace

void Prefs::Bind(PrefsStore* store) { g_bound = store; }
// Reads the pointer without Current, so a store's destructor can ask whether it is bound without
// tripping the assert.
PrefsStore* Prefs::Bound() { return g_bound; }

int Prefs::GetInt(std::string_view key, int def) {
  PrefsStore* store = Current();
  return store ? store->GetInt(key, def) : def;
}

void Prefs::SetInt(std::string_view key, int value) {
  if (PrefsStore* store = Current()) store->SetInt(key, value);
}

float Prefs::GetFloat(std::string_view key, float def) {
  PrefsStore* store = Current();
  return store ? store->GetFloat(key, def) : def;
}

void Prefs::SetFloat(std::string_view key, float value) {
  if (PrefsStore* store = Current()) store->SetFloat(key, value);
}

std::string Prefs::GetString(std::string_view key, std::string def) {
  PrefsStore* store = Current();
  // Only one branch runs, so def is still intact when there is no store.
  return store ? store->GetString(key, std::move(def)) : def;
}

void Prefs::SetString(std::string_view key, std::string_view value) {
  if (PrefsStore* store = Current()) store->SetString(key, value);
}

bool Prefs::HasKey(std::string_view key) {
  PrefsStore* store = Current();
  return store && store->HasKey(key);
}

void Prefs::DeleteKey(std::string_view key) {
  if (PrefsStore* store = Current()) store->DeleteKey(key);
}

void Prefs::DeleteAll() {
  if (PrefsStore* store = Current()) store->DeleteAll();
}

bool Prefs::Save() {
  PrefsStore* store = Current();
  // False without a store, since nothing was flushed.
  return store && store->Flush();
}

}  // namespace Engine
