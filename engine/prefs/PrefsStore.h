// The persistent key-value store of a data folder: ints, floats and strings kept in memory and
// written to <dataDir>/prefs.db in one transaction per Flush, so a crash never loses what was
// flushed. One process writes a folder at a time; others may read it.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Engine {

class PrefsStore {
 public:
  enum class OpenMode {
    Game,    // takes the folder's lock; an invalid file is set aside and a fresh store started
    Writer,  // takes the folder's lock; an invalid file is reported and left alone
    Reader,  // no lock: a snapshot of what the writer has flushed; never creates anything
  };

  enum class OpenError {
    None,
    InUse,           // another process holds the folder's lock
    InvalidStore,    // prefs.db is not a store this program wrote (or it is damaged)
    FolderUnusable,  // the folder or the file cannot be created, read or written
  };

  struct OpenResult {
    std::unique_ptr<PrefsStore> store;  // null on failure
    OpenError error = OpenError::None;
    std::string message;  // one line, empty on success
    explicit operator bool() const { return store != nullptr; }
  };

  enum class ValueType { Int, Float, String };
  using Value = std::variant<int, float, std::string>;  // index order matches ValueType

  struct Entry {
    std::string key;
    ValueType type = ValueType::Int;
    Value value;
  };

  static constexpr const char* FILE_NAME = "prefs.db";
  static constexpr const char* LOCK_FILE_NAME = "prefs.lock";

  static OpenResult Open(const std::filesystem::path& dataDir, OpenMode mode);
  // A store that lives only in memory: Flush succeeds and writes nothing.
  static std::unique_ptr<PrefsStore> InMemory();

  ~PrefsStore();
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  // A key holds one type; reading it as another type answers the default.
  int GetInt(std::string_view key, int def = 0) const;
  float GetFloat(std::string_view key, float def = 0.0f) const;
  std::string GetString(std::string_view key, std::string def = "") const;
  std::optional<Entry> Find(std::string_view key) const;

  // Setting a key replaces its value and its type. A non-finite float is refused (logged): the
  // file and the command line's JSON cannot hold it.
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);

  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Writes every change since the last flush in one transaction. When it returns true, a hard
  // kill of the process loses none of it. On failure the changes stay pending (and are logged).
  bool Flush();
  // Flushes, then releases the file and the folder's lock. Values stay readable in memory.
  bool Close();

  std::vector<Entry> Dump() const;  // sorted by key (bytewise)
  bool HasPendingChanges() const { return _clearOnFlush || !_dirty.empty(); }
  bool IsOpen() const { return _connection != nullptr; }
  OpenMode Mode() const { return _mode; }
  const std::filesystem::path& File() const { return _file; }  // empty for InMemory

  static const char* TypeName(ValueType type);  // "int", "float", "string"
  static std::optional<ValueType> ParseTypeName(std::string_view name);

 private:
  class Connection;
  enum class Backing { Memory, File, Snapshot };

  PrefsStore(Backing backing, OpenMode mode, std::filesystem::path file);
  static OpenResult OpenSnapshot(const std::filesystem::path& dataDir, OpenMode mode);
  void Set(std::string_view key, Value value);

  Backing _backing;
  OpenMode _mode;
  std::filesystem::path _file;
  std::unique_ptr<Connection> _connection;  // only for File backing while open
  int _lockFd = -1;
  std::map<std::string, Value, std::less<>> _values;
  std::set<std::string, std::less<>> _dirty;  // keys set or deleted since the last flush
  bool _clearOnFlush = false;                 // DeleteAll since the last flush
  long _commits = 0;
  std::optional<long> _fullAfterCommits;  // the test hook's limit, when it is set
};

}  // namespace Engine
