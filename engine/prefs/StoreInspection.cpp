/*
 * Decides whether an open SQLite database is a usable store and, if so, loads its values. Inspect
 * goes from cheap checks to costly ones: schema, identifying marks, columns, integrity, then each
 * row, and the first failure ends it. SQLite errors pass through FromCode, which separates a
 * damaged file from one that could not be read. Values are handed back only with a Valid verdict.
 */
#include "engine/prefs/StoreInspection.h"

#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "engine/prefs/StoreSqlite.h"

namespace Engine::StoreFile {

// Builds a result without values. The reason is folded to one line, so "a\nb" becomes "a; b".
Inspection Verdicted(Verdict verdict, std::string reason) {
  Inspection result;
  result.verdict = verdict;
  result.reason = OneLine(std::move(reason));
  return result;
}

namespace {

// SQLITE_CORRUPT gives Invalid, while SQLITE_BUSY gives Failed, since a locked file may be
// perfectly whole. The message is the connection's latest, so call this before running anything
// else on `db`.
Inspection FromCode(sqlite3* db, int code) {
  return Verdicted(IsDamage(code) ? Verdict::Invalid : Verdict::Failed, sqlite3_errmsg(db));
}

bool ReadPragmaInt(sqlite3* db, const char* sql, int& value, int& code) {
  Statement statement(db, sql);
  if (!statement.Prepared()) {
    code = statement.PrepareCode();
    return false;
  }
  code = sqlite3_step(statement.Get());
  if (code != SQLITE_ROW) return false;
  value = sqlite3_column_int(statement.Get(), 0);
  return true;
}

}  // namespace

// Reads and checks the whole file without writing to it: a file that fails here must be left
// exactly as it was found.
Inspection Inspect(sqlite3* db) {
  int objects = 0;
  bool hasTable = false;
  {
    Statement schema(db, "SELECT type, name FROM sqlite_schema");
    if (!schema.Prepared()) return FromCode(db, schema.PrepareCode());
    int rc;
    while ((rc = sqlite3_step(schema.Get())) == SQLITE_ROW) {
      ++objects;
      if (schema.Text(0) == "table" && schema.Text(1) == "prefs") hasTable = true;
    }
    // The loop also stops on an error, so anything but SQLITE_DONE means the listing was cut short
    // and `hasTable` cannot be relied on.
    if (rc != SQLITE_DONE) return FromCode(db, rc);
  }
  int applicationId = 0;
  int userVersion = 0;
  int rc = SQLITE_OK;
  if (!ReadPragmaInt(db, "PRAGMA application_id", applicationId, rc)) return FromCode(db, rc);
  if (!ReadPragmaInt(db, "PRAGMA user_version", userVersion, rc)) return FromCode(db, rc);

  // A database with nothing in it holds nothing to lose; it is also what an interrupted first
  // start leaves behind.
  if (objects == 0 && applicationId == 0) return Verdicted(Verdict::Empty, "");
  // SQLite reports 0 when no id was ever set, so 0 at this point means a database with objects but
  // no mark.
  if (applicationId != APPLICATION_ID) {
    return Verdicted(Verdict::Invalid,
                     applicationId == 0
                         ? std::string("it is a database of another kind (it has no store table)")
                         : fmt::format("it belongs to another program (application id {:#x})",
                                       static_cast<unsigned>(applicationId)));
  }
  // Only a higher number is refused: 2 stops here, while 0 and 1 go on.
  if (userVersion > SCHEMA_VERSION) {
    return Verdicted(Verdict::Invalid,
                     fmt::format("it was written by a newer version of the program (format {})",
                                 userVersion));
  }
  if (!hasTable) return Verdicted(Verdict::Invalid, "it has no store table");
  {
    // Sorted by position, so the comparison below covers the order and number of columns as well
    // as their names.
    Statement columns(db, "SELECT name FROM pragma_table_info('prefs') ORDER BY cid");
    if (!columns.Prepared()) return FromCode(db, columns.PrepareCode());
    std::vector<std::string> names;
    while ((rc = sqlite3_step(columns.Get())) == SQLITE_ROW) names.push_back(columns.Text(0));
    if (rc != SQLITE_DONE) return FromCode(db, rc);
    if (names != std::vector<std::string>{"key", "type", "value"}) {
      return Verdicted(Verdict::Invalid, "its store table has unexpected columns");
    }
  }
  {
    // The argument 1 stops the check at the first problem. A sound file answers with the single
    // row "ok".
    Statement check(db, "PRAGMA integrity_check(1)");
    if (!check.Prepared()) return FromCode(db, check.PrepareCode());
    rc = sqlite3_step(check.Get());
    if (rc != SQLITE_ROW) return FromCode(db, rc);
    const std::string first = check.Text(0);
    if (first != "ok") return Verdicted(Verdict::Invalid, "integrity check failed: " + first);
  }

  Inspection result;
  result.verdict = Verdict::Valid;
  Statement rows(db, "SELECT key, type, value FROM prefs");
  if (!rows.Prepared()) return FromCode(db, rows.PrepareCode());
  // A row that fits its type reaches a `continue`; any other falls through to the verdict below,
  // so one bad row rejects the whole file.
  while ((rc = sqlite3_step(rows.Get())) == SQLITE_ROW) {
    // Moved from only in branches that then continue, so the error message below still has the
    // key.
    std::string key = rows.Text(0);
    const std::string type = rows.Text(1);
    const int storage = sqlite3_column_type(rows.Get(), 2);
    if (type == "int" && storage == SQLITE_INTEGER) {
      // Read as 64 bits so the range check sees the true number: 3000000000 read as a 32-bit int
      // would wrap to -1294967296 and pass.
      const sqlite3_int64 v = sqlite3_column_int64(rows.Get(), 2);
      if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
        result.values.emplace(std::move(key), static_cast<int>(v));
        continue;
      }
    } else if (type == "float" && (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)) {
      const double v = sqlite3_column_double(rows.Get(), 2);
      // Compared as a double before narrowing: 1e39 is finite but above the largest float, about
      // 3.4e38, and casting it would be undefined.
      if (std::isfinite(v) && std::fabs(v) <= std::numeric_limits<float>::max()) {
        result.values.emplace(std::move(key), static_cast<float>(v));
        continue;
      }
    } else if (type == "string" && storage == SQLITE_TEXT) {
      result.values.emplace(std::move(key), rows.Text(2));
      continue;
    }
    return Verdicted(Verdict::Invalid,
                     fmt::format("the value of '{}' does not fit its type '{}'", key, type));
  }
  // A read error midway drops the values gathered so far, so a partial store is not returned as
  // Valid.
  if (rc != SQLITE_DONE) return FromCode(db, rc);
  return result;
}

}  // namespace Engine::StoreFile
