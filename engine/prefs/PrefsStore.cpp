// The store's file side: the folder lock, checking an existing prefs.db before trusting it,
// setting aside what is not ours, and the one-transaction flush. SQLite stays inside this file.
#include "engine/prefs/PrefsStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <system_error>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"

namespace Engine {

namespace fs = std::filesystem;

namespace {

// Marks the file as ours, so a database of another program is never mistaken for a store.
constexpr int APPLICATION_ID = 0x4B465052;
constexpr int SCHEMA_VERSION = 1;
// Readers and the writer share the file; a reader's checkpoint or a writer's commit is short.
constexpr int BUSY_TIMEOUT_MS = 5000;

constexpr const char* CREATE_SCHEMA =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE prefs("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type TEXT NOT NULL CHECK (type IN ('int', 'float', 'string')),"
    " value ANY NOT NULL"
    ") STRICT, WITHOUT ROWID;"
    "PRAGMA application_id = 1262899282;"
    "PRAGMA user_version = 1;"
    "COMMIT;";
static_assert(APPLICATION_ID == 1262899282);

constexpr const char* UPSERT_SQL =
    "INSERT INTO prefs(key, type, value) VALUES (?1, ?2, ?3)"
    " ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* DELETE_SQL = "DELETE FROM prefs WHERE key = ?1";

// Files SQLite keeps beside the database; they belong to it and move with it.
constexpr const char* SIDECAR_SUFFIXES[] = {"-wal", "-journal", "-shm"};

// SQLite's own reports (an integrity check's above all) may run over several lines.
std::string OneLine(std::string text) {
  size_t at;
  while ((at = text.find('\n')) != std::string::npos) text.replace(at, 1, "; ");
  return text;
}

PrefsStore::OpenResult Failure(PrefsStore::OpenError error, std::string message) {
  PrefsStore::OpenResult result;
  result.error = error;
  result.message = OneLine(std::move(message));
  return result;
}

// Damage to the file, as opposed to trouble reaching it (I/O, permissions, locks).
bool IsDamage(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

bool PathExists(const fs::path& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

void SyncDirectory(const fs::path& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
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

enum class Verdict { Valid, Empty, Invalid, Failed };

struct Inspection {
  Verdict verdict = Verdict::Failed;
  std::string reason;
  std::map<std::string, PrefsStore::Value, std::less<>> values;
};

Inspection Verdicted(Verdict verdict, std::string reason) {
  Inspection result;
  result.verdict = verdict;
  result.reason = OneLine(std::move(reason));
  return result;
}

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
  if (applicationId != APPLICATION_ID) {
    return Verdicted(Verdict::Invalid,
                     applicationId == 0
                         ? std::string("it is a database of another kind (it has no store table)")
                         : fmt::format("it belongs to another program (application id {:#x})",
                                       static_cast<unsigned>(applicationId)));
  }
  if (userVersion > SCHEMA_VERSION) {
    return Verdicted(Verdict::Invalid,
                     fmt::format("it was written by a newer version of the program (format {})",
                                 userVersion));
  }
  if (!hasTable) return Verdicted(Verdict::Invalid, "it has no store table");
  {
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
  while ((rc = sqlite3_step(rows.Get())) == SQLITE_ROW) {
    std::string key = rows.Text(0);
    const std::string type = rows.Text(1);
    const int storage = sqlite3_column_type(rows.Get(), 2);
    if (type == "int" && storage == SQLITE_INTEGER) {
      const sqlite3_int64 v = sqlite3_column_int64(rows.Get(), 2);
      if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
        result.values.emplace(std::move(key), static_cast<int>(v));
        continue;
      }
    } else if (type == "float" && (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)) {
      const double v = sqlite3_column_double(rows.Get(), 2);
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
  if (rc != SQLITE_DONE) return FromCode(db, rc);
  return result;
}

std::string SqlError(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

// A path as the path part of an SQLite file: URI; only the bytes a URI gives a meaning to are
// escaped.
std::string UriPath(const std::string& path) {
  std::string out;
  for (const char c : path) {
    if (c == '%' || c == '?' || c == '#') {
      out += fmt::format("%{:02X}", static_cast<unsigned char>(c));
    } else {
      out += c;
    }
  }
  return out;
}

// A test hook: KETTERFALL_STORE_FULL_AFTER_COMMITS=N makes every commit after the first N fail as
// a full disk does, for checking what the program does when progress cannot be saved. Read once
// per store opened for writing; unset, it costs nothing.
std::optional<long> InjectedFullAfterCommits() {
  const char* text = std::getenv("KETTERFALL_STORE_FULL_AFTER_COMMITS");
  if (!text || !*text) return std::nullopt;
  char* end = nullptr;
  const long n = std::strtol(text, &end, 10);
  if (*end != '\0' || n < 0) return std::nullopt;
  return n;
}

}  // namespace

class PrefsStore::Connection {
 public:
  ~Connection() {
    sqlite3_finalize(_upsert);
    sqlite3_finalize(_delete);
    sqlite3_close_v2(_db);
  }

  // Opens without reading anything. A log with frames already in it stays out of the file until
  // the file has been found valid, so that closing never writes into a file that is not ours;
  // without such a log a checkpoint has nothing to write and only tidies the side files away.
  static std::unique_ptr<Connection> Open(const fs::path& file, bool create, std::string& error) {
    std::error_code ec;
    const auto logSize = fs::file_size(file.string() + "-wal", ec);
    const bool logHasFrames = !ec && logSize > 0;
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    auto connection = OpenWith(file.string(), flags, error);
    if (!connection) return nullptr;
    sqlite3_db_config(connection->_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, logHasFrames ? 1 : 0,
                      nullptr);
    return connection;
  }

  // A reader's connection: read-only, never checkpoints, so it works in a folder it may not
  // write to and leaves the files exactly as they were. Without a log beside it the file holds
  // everything flushed and no writer has it open (a game keeps its log while it runs), so it is
  // read as it stands, creating no side files.
  static std::unique_ptr<Connection> OpenReadOnly(const fs::path& file, std::string& error) {
    const bool logPresent = PathExists(file.string() + "-wal");
    const std::string uri = "file:" + UriPath(file.string()) + "?mode=ro" + (logPresent ? "" : "&immutable=1");
    auto connection = OpenWith(uri, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, error);
    if (!connection) return nullptr;
    sqlite3_db_config(connection->_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    return connection;
  }

  sqlite3* Db() const { return _db; }

  // The file is ours (or empty): allow checkpoints on close so no side files linger.
  void Trust() { sqlite3_db_config(_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr); }

  // Makes the connection ready to write: WAL so readers never block the game, FULL sync so a
  // commit that returned is on disk.
  bool PrepareForWriting(bool createSchema, std::string& error) {
    if (sqlite3_db_readonly(_db, "main") == 1) {
      error = "the file is read-only";
      return false;
    }
    if (!Exec("PRAGMA journal_mode = WAL", error)) return false;
    if (!Exec("PRAGMA synchronous = FULL", error)) return false;
    if (createSchema && !Exec(CREATE_SCHEMA, error)) {
      sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
      return false;
    }
    Trust();
    if (sqlite3_prepare_v3(_db, UPSERT_SQL, -1, SQLITE_PREPARE_PERSISTENT, &_upsert, nullptr) !=
            SQLITE_OK ||
        sqlite3_prepare_v3(_db, DELETE_SQL, -1, SQLITE_PREPARE_PERSISTENT, &_delete, nullptr) !=
            SQLITE_OK) {
      error = SqlError(_db);
      return false;
    }
    return true;
  }

  bool Exec(const char* sql, std::string& error) {
    if (sqlite3_exec(_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    error = SqlError(_db);
    return false;
  }

  bool Upsert(const std::string& key, const PrefsStore::Value& value) {
    sqlite3_stmt* s = _upsert;
    sqlite3_reset(s);
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    const char* type = PrefsStore::TypeName(static_cast<PrefsStore::ValueType>(value.index()));
    sqlite3_bind_text(s, 2, type, -1, SQLITE_STATIC);
    if (const int* i = std::get_if<int>(&value)) {
      sqlite3_bind_int(s, 3, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
      sqlite3_bind_double(s, 3, static_cast<double>(*f));
    } else {
      const auto& text = std::get<std::string>(value);
      sqlite3_bind_text(s, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    }
    const bool ok = sqlite3_step(s) == SQLITE_DONE;
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return ok;
  }

  bool Delete(const std::string& key) {
    sqlite3_stmt* s = _delete;
    sqlite3_reset(s);
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    const bool ok = sqlite3_step(s) == SQLITE_DONE;
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return ok;
  }

 private:
  static std::unique_ptr<Connection> OpenWith(const std::string& name, int flags, std::string& error) {
    auto connection = std::make_unique<Connection>();
    const int rc = sqlite3_open_v2(name.c_str(), &connection->_db, flags, nullptr);
    if (rc != SQLITE_OK) {
      error = SqlError(connection->_db);
      return nullptr;
    }
    sqlite3_extended_result_codes(connection->_db, 1);
    sqlite3_busy_timeout(connection->_db, BUSY_TIMEOUT_MS);
    sqlite3_db_config(connection->_db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(connection->_db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    return connection;
  }

  sqlite3* _db = nullptr;
  sqlite3_stmt* _upsert = nullptr;
  sqlite3_stmt* _delete = nullptr;
};

namespace {

// Moves the file and its side files to <file>.corrupt-<N> (and -wal, ...), N the first number
// none of whose names is taken. Side files go first: a side file left beside a fresh store
// would be replayed into it.
bool SetAside(const fs::path& file, fs::path& aside, std::string& error) {
  const std::string base = file.string();
  for (int n = 1;; ++n) {
    aside = fmt::format("{}.corrupt-{}", base, n);
    bool taken = PathExists(aside);
    for (const char* suffix : SIDECAR_SUFFIXES) taken = taken || PathExists(aside.string() + suffix);
    if (!taken) break;
  }
  for (const char* suffix : SIDECAR_SUFFIXES) {
    const fs::path from = base + suffix;
    if (!PathExists(from)) continue;
    std::error_code ec;
    fs::rename(from, aside.string() + suffix, ec);
    if (ec) {
      error = fmt::format("cannot move {}: {}", from.string(), ec.message());
      return false;
    }
  }
  if (PathExists(file)) {
    std::error_code ec;
    fs::rename(file, aside, ec);
    if (ec) {
      error = fmt::format("cannot move {}: {}", base, ec.message());
      return false;
    }
  }
  SyncDirectory(file.parent_path());
  return true;
}

// A write-ahead log or journal with no database beside it would be replayed into a new one.
std::optional<fs::path> OrphanSidecar(const fs::path& file) {
  if (PathExists(file)) return std::nullopt;
  for (const char* suffix : {"-wal", "-journal"}) {
    fs::path sidecar = file.string() + suffix;
    if (PathExists(sidecar)) return sidecar;
  }
  return std::nullopt;
}

}  // namespace

PrefsStore::PrefsStore(Backing backing, OpenMode mode, fs::path file)
    : _backing(backing), _mode(mode), _file(std::move(file)) {}

PrefsStore::~PrefsStore() {
  Close();
  if (Prefs::Bound() == this) Prefs::Bind(nullptr);
}

std::unique_ptr<PrefsStore> PrefsStore::InMemory() {
  return std::unique_ptr<PrefsStore>(new PrefsStore(Backing::Memory, OpenMode::Game, {}));
}

PrefsStore::OpenResult PrefsStore::Open(const fs::path& dataDir, OpenMode mode) {
  const fs::path file = dataDir / FILE_NAME;
  const std::string dir = dataDir.string();

  if (mode == OpenMode::Reader) {
    OpenResult result;
    // A log without its store means the same to every command: the store is not valid.
    if (auto orphan = OrphanSidecar(file)) {
      return Failure(OpenError::InvalidStore,
                     fmt::format("{} is not a valid Ketterfall store: {} is left without it",
                                 file.string(), orphan->string()));
    }
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) {
      const int e = errno;
      if (e != ENOENT) {
        return Failure(OpenError::FolderUnusable,
                       fmt::format("cannot read the data folder {}: {}", dir, std::strerror(e)));
      }
      // Nothing flushed yet: an empty store, and reading creates nothing.
      result.store.reset(new PrefsStore(Backing::Snapshot, mode, file));
      return result;
    }
    auto inspectReadOnly = [](const fs::path& path) {
      std::string error;
      auto connection = Connection::OpenReadOnly(path, error);
      return connection ? Inspect(connection->Db()) : Verdicted(Verdict::Failed, error);
    };
    Inspection inspection = inspectReadOnly(file);
    // A log left in a folder the reader may not write to cannot be read in place (its index
    // file cannot be made there): read a private copy of the two files instead.
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    if (inspection.verdict == Verdict::Failed && PathExists(file.string() + "-wal") &&
        ::access(folder.c_str(), W_OK) != 0) {
      std::string pattern = (fs::temp_directory_path() / "ketterfall-read-XXXXXX").string();
      if (::mkdtemp(pattern.data())) {
        const fs::path copy = fs::path(pattern) / FILE_NAME;
        std::error_code ec;
        fs::copy_file(file, copy, ec);
        if (!ec) fs::copy_file(file.string() + "-wal", copy.string() + "-wal", ec);
        if (!ec) inspection = inspectReadOnly(copy);
        fs::remove_all(pattern, ec);
      }
    }
    if (inspection.verdict == Verdict::Invalid) {
      return Failure(OpenError::InvalidStore,
                     fmt::format("{} is not a valid Ketterfall store: {}", file.string(),
                                 inspection.reason));
    }
    if (inspection.verdict == Verdict::Failed) {
      return Failure(OpenError::FolderUnusable,
                     fmt::format("cannot read the store {}: {}", file.string(), inspection.reason));
    }
    result.store.reset(new PrefsStore(Backing::Snapshot, mode, file));
    result.store->_values = std::move(inspection.values);
    return result;
  }

  std::error_code ec;
  fs::create_directories(dataDir, ec);
  if (ec) {
    return Failure(OpenError::FolderUnusable,
                   fmt::format("cannot create the data folder {}: {}", dir, ec.message()));
  }
  const fs::path lockPath = dataDir / LOCK_FILE_NAME;
  const int lockFd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (lockFd < 0) {
    return Failure(OpenError::FolderUnusable,
                   fmt::format("cannot use the data folder {}: {}: {}", dir, lockPath.string(),
                               std::strerror(errno)));
  }
  int lockRc;
  do {
    lockRc = ::flock(lockFd, LOCK_EX | LOCK_NB);
  } while (lockRc != 0 && errno == EINTR);
  if (lockRc != 0) {
    const int e = errno;
    ::close(lockFd);
    if (e == EWOULDBLOCK) {
      return Failure(OpenError::InUse,
                     fmt::format("the data folder {} is in use by a running game (another "
                                 "process holds {})",
                                 dir, lockPath.string()));
    }
    return Failure(OpenError::FolderUnusable,
                   fmt::format("cannot lock the data folder {}: {}", dir, std::strerror(e)));
  }

  // From here the store owns the lock; returning without it releases the lock.
  std::unique_ptr<PrefsStore> store(new PrefsStore(Backing::File, mode, file));
  store->_lockFd = lockFd;

  if (auto orphan = OrphanSidecar(file)) {
    if (mode == OpenMode::Writer) {
      return Failure(OpenError::InvalidStore,
                     fmt::format("{} is not a valid Ketterfall store: {} is left without it",
                                 file.string(), orphan->string()));
    }
    fs::path aside;
    std::string error;
    if (!SetAside(file, aside, error)) {
      return Failure(OpenError::FolderUnusable,
                     fmt::format("cannot set aside {}: {}", orphan->string(), error));
    }
    Log::Error(fmt::format("{} was left without its store; moved it to {}", orphan->string(),
                           aside.string() + orphan->string().substr(file.string().size())));
  }

  for (int attempt = 0;; ++attempt) {
    std::string error;
    auto connection = Connection::Open(file, true, error);
    if (!connection) {
      return Failure(OpenError::FolderUnusable,
                     fmt::format("cannot open the store {}: {}", file.string(), error));
    }
    Inspection inspection = Inspect(connection->Db());
    if (inspection.verdict == Verdict::Failed) {
      return Failure(OpenError::FolderUnusable,
                     fmt::format("cannot read the store {}: {}", file.string(), inspection.reason));
    }
    if (inspection.verdict == Verdict::Invalid) {
      connection.reset();
      const std::string invalid = fmt::format("{} is not a valid Ketterfall store: {}",
                                              file.string(), inspection.reason);
      if (mode == OpenMode::Writer || attempt > 0) {
        return Failure(OpenError::InvalidStore, invalid);
      }
      fs::path aside;
      if (!SetAside(file, aside, error)) {
        return Failure(OpenError::FolderUnusable, invalid + "; and it cannot be set aside: " + error);
      }
      Log::Error(fmt::format("{}; moved it to {} and started a fresh store", invalid,
                             aside.string()));
      continue;
    }
    if (!connection->PrepareForWriting(inspection.verdict == Verdict::Empty, error)) {
      return Failure(OpenError::FolderUnusable,
                     fmt::format("cannot write the store {}: {}", file.string(), error));
    }
    store->_connection = std::move(connection);
    store->_values = std::move(inspection.values);
    store->_fullAfterCommits = InjectedFullAfterCommits();
    OpenResult result;
    result.store = std::move(store);
    return result;
  }
}

int PrefsStore::GetInt(std::string_view key, int def) const {
  auto it = _values.find(key);
  if (it == _values.end()) return def;
  const int* value = std::get_if<int>(&it->second);
  return value ? *value : def;
}

float PrefsStore::GetFloat(std::string_view key, float def) const {
  auto it = _values.find(key);
  if (it == _values.end()) return def;
  const float* value = std::get_if<float>(&it->second);
  return value ? *value : def;
}

std::string PrefsStore::GetString(std::string_view key, std::string def) const {
  auto it = _values.find(key);
  if (it == _values.end()) return def;
  const std::string* value = std::get_if<std::string>(&it->second);
  return value ? *value : def;
}

std::optional<PrefsStore::Entry> PrefsStore::Find(std::string_view key) const {
  auto it = _values.find(key);
  if (it == _values.end()) return std::nullopt;
  return Entry{it->first, static_cast<ValueType>(it->second.index()), it->second};
}

void PrefsStore::Set(std::string_view key, Value value) {
  auto it = _values.find(key);
  if (it == _values.end()) {
    _values.emplace(std::string(key), std::move(value));
  } else {
    it->second = std::move(value);
  }
  _dirty.emplace(key);
}

void PrefsStore::SetInt(std::string_view key, int value) { Set(key, value); }

void PrefsStore::SetFloat(std::string_view key, float value) {
  if (!std::isfinite(value)) {
    Log::Error(fmt::format("the store refused {} for '{}': only finite floats can be stored",
                           value, key));
    return;
  }
  Set(key, value);
}

void PrefsStore::SetString(std::string_view key, std::string_view value) {
  Set(key, std::string(value));
}

bool PrefsStore::HasKey(std::string_view key) const { return _values.find(key) != _values.end(); }

void PrefsStore::DeleteKey(std::string_view key) {
  // Memory holds everything the file holds plus what is pending, so a key absent here is absent
  // there too, or its deletion is already pending.
  auto it = _values.find(key);
  if (it == _values.end()) return;
  _values.erase(it);
  _dirty.emplace(key);
}

void PrefsStore::DeleteAll() {
  _values.clear();
  _dirty.clear();
  _clearOnFlush = true;
}

bool PrefsStore::Flush() {
  if (!HasPendingChanges()) return true;
  if (_backing == Backing::Memory) {
    _dirty.clear();
    _clearOnFlush = false;
    return true;
  }
  if (!_connection) {
    Log::Error(fmt::format(
        "the store {} was {}; {} change(s) were not written", _file.string(),
        _backing == Backing::Snapshot ? "opened for reading only" : "already closed",
        _dirty.size() + (_clearOnFlush ? 1 : 0)));
    return false;
  }

  std::string error;
  auto fail = [&](std::string_view step) {
    const std::string reason = SqlError(_connection->Db());
    sqlite3_exec(_connection->Db(), "ROLLBACK", nullptr, nullptr, nullptr);
    Log::Error(fmt::format("could not write the store {} ({}): {}", _file.string(), step, reason));
    return false;
  };
  if (!_connection->Exec("BEGIN IMMEDIATE", error)) return fail("begin");
  if (_clearOnFlush && !_connection->Exec("DELETE FROM prefs", error)) return fail("clear");
  for (const std::string& key : _dirty) {
    auto it = _values.find(key);
    const bool ok = it == _values.end() ? _connection->Delete(key)
                                        : _connection->Upsert(key, it->second);
    if (!ok) return fail(fmt::format("key '{}'", key));
  }
  if (_fullAfterCommits && _commits >= *_fullAfterCommits) {
    sqlite3_exec(_connection->Db(), "ROLLBACK", nullptr, nullptr, nullptr);
    Log::Error(fmt::format("could not write the store {} (commit): database or disk is full (injected)",
                           _file.string()));
    return false;
  }
  if (!_connection->Exec("COMMIT", error)) return fail("commit");
  ++_commits;
  _dirty.clear();
  _clearOnFlush = false;
  return true;
}

bool PrefsStore::Close() {
  // Closed once already: what could not be written then was reported then.
  const bool ok = _backing == Backing::File && !_connection ? !HasPendingChanges() : Flush();
  _connection.reset();
  if (_lockFd >= 0) {
    ::close(_lockFd);
    _lockFd = -1;
  }
  return ok;
}

std::vector<PrefsStore::Entry> PrefsStore::Dump() const {
  std::vector<Entry> entries;
  entries.reserve(_values.size());
  for (const auto& [key, value] : _values) {
    entries.push_back(Entry{key, static_cast<ValueType>(value.index()), value});
  }
  return entries;
}

const char* PrefsStore::TypeName(ValueType type) {
  switch (type) {
    case ValueType::Int: return "int";
    case ValueType::Float: return "float";
    case ValueType::String: return "string";
  }
  return "?";
}

std::optional<PrefsStore::ValueType> PrefsStore::ParseTypeName(std::string_view name) {
  if (name == "int") return ValueType::Int;
  if (name == "float") return ValueType::Float;
  if (name == "string") return ValueType::String;
  return std::nullopt;
}

}  // namespace Engine
