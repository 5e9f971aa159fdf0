// What the store's file code shares with the check of an existing file: the marks that make a
// database ours, prepared statements, and how SQLite's answers are read.
#pragma once

#include <sqlite3.h>

#include <string>

namespace Engine::StoreFile {

// Marks the file as ours, so a database of another program is never mistaken for a store.
inline constexpr int APPLICATION_ID = 0x4B465052;
inline constexpr int SCHEMA_VERSION = 1;
// SQLite's own reports (an integrity check's above all) may run over several lines.
inline std::string OneLine(std::string text) {
  size_t at;
  while ((at = text.find('\n')) != std::string::npos) text.replace(at, 1, "; ");
  return text;
}

// Damage to the file, as opposed to trouble reaching it (I/O, permissions, locks).
inline bool IsDamage(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

class Statement {
 public:
  Statement(sqlite3* db, const char* sql) { _rc = sqlite3_prepare_v2(db, sql, -1, &_stmt, nullptr); }
  ~Statement() { sqlite3_finalize(_stmt); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  bool Prepared() const { return _rc == SQLITE_OK; }
  int PrepareCode() const { return _rc; }
  sqlite3_stmt* Get() const { return _stmt; }
  std::string Text(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(_stmt, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(_stmt, column)))
                 : std::string();
  }

 private:
  sqlite3_stmt* _stmt = nullptr;
  int _rc = SQLITE_OK;
};

inline std::string SqlError(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

}  // namespace Engine::StoreFile
