// The store's file side: the folder lock, checking an existing prefs.db before trusting it,
// setting aside what is not ours, and the one-transaction flush. SQLite stays inside this folder;
// the values held in memory are PrefsValues.cpp's.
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
#include "engine/prefs/StoreInspection.h"
#include "engine/prefs/StoreSqlite.h"

namespace Engine {

namespace fs = std::filesystem;
using namespace StoreFile;

namespace {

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

PrefsStore::OpenResult Failure(PrefsStore::OpenError error, std::string message) {
  PrefsStore::OpenResult result;
  result.error = error;
  result.message = OneLine(std::move(message));
  return result;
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

// A reader's store: the file's values as they are now, without the folder's lock and without
// writing anything.
PrefsStore::OpenResult PrefsStore::OpenSnapshot(const fs::path& dataDir, OpenMode mode) {
  const fs::path file = dataDir / FILE_NAME;
  const std::string dir = dataDir.string();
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

namespace {

// Makes the data folder and takes its lock for this process (`lockFd`); the refusal otherwise.
std::optional<PrefsStore::OpenResult> LockFolder(const fs::path& dataDir, int& lockFd) {
  using OpenError = PrefsStore::OpenError;
  const std::string dir = dataDir.string();
  std::error_code ec;
  fs::create_directories(dataDir, ec);
  if (ec) {
    return Failure(OpenError::FolderUnusable,
                   fmt::format("cannot create the data folder {}: {}", dir, ec.message()));
  }
  const fs::path lockPath = dataDir / PrefsStore::LOCK_FILE_NAME;
  lockFd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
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

  return std::nullopt;
}

}  // namespace

PrefsStore::OpenResult PrefsStore::Open(const fs::path& dataDir, OpenMode mode) {
  const fs::path file = dataDir / FILE_NAME;
  if (mode == OpenMode::Reader) return OpenSnapshot(dataDir, mode);
  int lockFd = -1;
  if (auto refused = LockFolder(dataDir, lockFd)) return std::move(*refused);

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

}  // namespace Engine
