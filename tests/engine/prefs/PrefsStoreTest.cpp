// The store's values, its file, the one-writer lock, invalid files, and survival of a hard kill.
#include "engine/prefs/PrefsStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sched.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "tests/engine/prefs/PrefsTestSupport.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;
using Mode = PrefsStore::OpenMode;
using Error = PrefsStore::OpenError;
using Testing::Listing;
using Testing::ReadBytes;
using Testing::TempDir;
using Testing::WriteBytes;

// Writes values into stores in temporary folders, closes, copies, damages or kills what is there,
// and reads the outcome back through the open modes. OpenOrFail records the store's own message
// when opening fails but still returns, so a test that must stop there asserts on the pointer
// itself. Tests that expect a refusal call PrefsStore::Open directly and look at its error. A
// writing store holds the folder's lock until it is closed or destroyed, so inner scopes end one
// store before the next writer opens. The last part forks a child that flushes without end and
// checks the file after killing it.
std::unique_ptr<PrefsStore> OpenOrFail(const fs::path& dir, Mode mode) {
  auto result = PrefsStore::Open(dir, mode);
  EXPECT_TRUE(result) << result.message;
  return std::move(result.store);
}

// Compares the bytes because == calls -0.0 and 0.0 equal and would miss a lost sign.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A failed ASSERT returns from this helper only; the calling test carries on with the failure
// recorded.
void Exec(sqlite3* db, const char* sql) {
  char* message = nullptr;
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &message), SQLITE_OK) << message;
}

// Runs SQL on a file directly, as another program (or a damaged disk) would.
void ExecOnFile(const fs::path& file, const char* sql) {
  // SQLite creates the file if there is none, which is how the foreign databases further down come
  // into being.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  Exec(db, sql);
  sqlite3_close(db);
}

TEST(PrefsStoreValues, AnswersEachKeyInItsOwnTypeAndDefaultsOtherwise) {
  auto store = PrefsStore::InMemory();
  EXPECT_EQ(store->GetInt("n", 7), 7);
  EXPECT_EQ(store->GetFloat("n", 1.5f), 1.5f);
  EXPECT_EQ(store->GetString("n", "none"), "none");
  EXPECT_FALSE(store->HasKey("n"));

  store->SetInt("i", 42);
  store->SetFloat("f", 0.25f);
  store->SetString("s", "text");
  EXPECT_EQ(store->GetInt("i", -1), 42);
  EXPECT_EQ(store->GetFloat("f", -1.0f), 0.25f);
  EXPECT_EQ(store->GetString("s", "none"), "text");
  // Reading a key as another type answers the default.
  EXPECT_EQ(store->GetFloat("i", -1.0f), -1.0f);
  EXPECT_EQ(store->GetString("i", "none"), "none");
  EXPECT_EQ(store->GetInt("f", -1), -1);
  EXPECT_EQ(store->GetInt("s", -1), -1);
  EXPECT_TRUE(store->HasKey("i") && store->HasKey("f") && store->HasKey("s"));

  // Setting replaces both the value and the type.
  store->SetString("i", "now text");
  EXPECT_EQ(store->GetInt("i", -1), -1);
  EXPECT_EQ(store->GetString("i"), "now text");

  store->DeleteKey("i");
  // Deleting a key that does not exist is allowed and changes nothing.
  store->DeleteKey("never there");
  EXPECT_FALSE(store->HasKey("i"));
  EXPECT_EQ(store->GetString("i", "gone"), "gone");
  EXPECT_TRUE(store->HasKey("f"));

  store->DeleteAll();
  EXPECT_TRUE(store->Dump().empty());
  EXPECT_EQ(store->GetFloat("f", 9.0f), 9.0f);
  // A store in memory has no file, and a flush still counts as a success.
  EXPECT_TRUE(store->Flush());
}

TEST(PrefsStoreValues, RefusesNonFiniteFloatsAndSaysSo) {
  ScopedLogCapture capture;
  auto store = PrefsStore::InMemory();
  store->SetFloat("f", 1.0f);
  store->SetFloat("f", std::numeric_limits<float>::quiet_NaN());
  store->SetFloat("f", std::numeric_limits<float>::infinity());
  store->SetFloat("g", -std::numeric_limits<float>::infinity());
  // A refused value leaves the earlier one in place, and a key that had none is not created.
  EXPECT_EQ(store->GetFloat("f"), 1.0f);
  EXPECT_FALSE(store->HasKey("g"));
  EXPECT_TRUE(capture.Sink().Contains("'f'", LogSeverity::Error));
  EXPECT_TRUE(capture.Sink().Contains("'g'", LogSeverity::Error));
}

TEST(PrefsStoreFile, KeepsEveryKindOfValueExactlyAcrossReopening) {
  TempDir dir;
  // The length is needed: built from the literal alone, the string would end at the NUL and hold
  // just "a".
  const std::string withNul("a\0b", 3);
  {
    auto store = OpenOrFail(dir / "nested" / "data", Mode::Writer);  // the folder is created
    ASSERT_TRUE(store);
    store->SetInt("int.min", std::numeric_limits<int>::min());
    store->SetInt("int.max", std::numeric_limits<int>::max());
    store->SetFloat("float.tiny", std::numeric_limits<float>::denorm_min());
    store->SetFloat("float.big", std::numeric_limits<float>::max());
    store->SetFloat("float.negzero", -0.0f);
    store->SetFloat("float.tenth", 0.1f);
    store->SetString("string.nul", withNul);
    store->SetString("string.utf8", "caf\xc3\xa9 \xe2\x9c\x93");
    store->SetString("string.empty", "");
    // An empty key is a key like the others and has to survive the file too.
    store->SetString("", "empty key");
    ASSERT_TRUE(store->Flush());
  }
  // Each store is destroyed at the end of its round, so the lock is free again when Mode::Game
  // needs it.
  for (Mode mode : {Mode::Writer, Mode::Reader, Mode::Game}) {
    SCOPED_TRACE(static_cast<int>(mode));
    auto store = OpenOrFail(dir / "nested" / "data", mode);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt("int.min"), std::numeric_limits<int>::min());
    EXPECT_EQ(store->GetInt("int.max"), std::numeric_limits<int>::max());
    EXPECT_TRUE(SameBits(store->GetFloat("float.tiny"), std::numeric_limits<float>::denorm_min()));
    EXPECT_TRUE(SameBits(store->GetFloat("float.big"), std::numeric_limits<float>::max()));
    // The default of 1 separates a missing key from a stored zero, and the bit comparison
    // separates -0.0 from 0.0.
    EXPECT_TRUE(SameBits(store->GetFloat("float.negzero", 1.0f), -0.0f));
    EXPECT_TRUE(SameBits(store->GetFloat("float.tenth"), 0.1f));
    EXPECT_EQ(store->GetString("string.nul"), withNul);
    EXPECT_EQ(store->GetString("string.utf8"), "caf\xc3\xa9 \xe2\x9c\x93");
    EXPECT_TRUE(store->HasKey("string.empty"));
    EXPECT_EQ(store->GetString("string.empty", "default"), "");
    EXPECT_EQ(store->GetString(""), "empty key");
    // Types survive too: a float is not read back as an int.
    EXPECT_EQ(store->GetInt("float.big", -1), -1);

    const auto entries = store->Dump();
    ASSERT_EQ(entries.size(), 10u);
    // Strictly rising keys mean that the dump is sorted and holds no key twice; the empty key
    // therefore comes first.
    for (size_t i = 1; i < entries.size(); ++i) EXPECT_LT(entries[i - 1].key, entries[i].key);
    EXPECT_EQ(entries[0].key, "");
    EXPECT_EQ(entries[0].type, PrefsStore::ValueType::String);
    EXPECT_EQ(entries[1].key, "float.big");
    EXPECT_EQ(entries[1].type, PrefsStore::ValueType::Float);
  }
}

TEST(PrefsStoreFile, WritesDeletionsClearsAndPendingChangesOnClose) {
  TempDir dir;
  {
    auto store = OpenOrFail(dir.Path(), Mode::Writer);
    store->SetInt("a", 1);
    store->SetInt("b", 2);
    store->SetInt("c", 3);
    ASSERT_TRUE(store->Flush());
    // The second flush has one deletion and one change to write; "a" is not touched again and must
    // still be there after reopening.
    store->DeleteKey("b");
    store->SetInt("c", 30);
    ASSERT_TRUE(store->Flush());
  }
  {
    auto store = OpenOrFail(dir.Path(), Mode::Writer);
    EXPECT_EQ(store->GetInt("a"), 1);
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_EQ(store->GetInt("c"), 30);
    // A clear followed by new keys and a deletion of one of them, all in one flush.
    store->DeleteAll();
    // The clear has to remove "a" and "c", which are already in the file, without taking along the
    // keys set after it. "e" is set and deleted before it reaches the file.
    store->SetInt("d", 4);
    store->SetInt("e", 5);
    store->DeleteKey("e");
    ASSERT_TRUE(store->Flush());
    store->SetString("f", "pending");
    EXPECT_TRUE(store->Close());  // flushes what is pending
    EXPECT_FALSE(store->IsOpen());
    EXPECT_EQ(store->GetString("f"), "pending");  // still readable after closing
  }
  auto store = OpenOrFail(dir.Path(), Mode::Reader);
  std::vector<std::string> keys;
  for (const auto& entry : store->Dump()) keys.push_back(entry.key);
  EXPECT_EQ(keys, (std::vector<std::string>{"d", "f"}));
}

TEST(PrefsStoreFile, StartsAfreshFromAnEmptyFile) {
  // What an interrupted first start can leave: a zero-length file holding nothing.
  TempDir dir;
  WriteBytes(dir / "prefs.db", "");
  auto store = OpenOrFail(dir.Path(), Mode::Writer);
  ASSERT_TRUE(store);
  EXPECT_TRUE(store->Dump().empty());
  store->SetInt("k", 1);
  EXPECT_TRUE(store->Close());
  EXPECT_EQ(OpenOrFail(dir.Path(), Mode::Reader)->GetInt("k"), 1);
}

TEST(PrefsStoreReader, SeesAnEmptyStoreWhereNothingWasFlushedAndCreatesNothing) {
  TempDir dir;
  // A reader takes a missing folder for an empty store, while a writer would create the folder.
  auto missing = OpenOrFail(dir / "not-yet", Mode::Reader);
  ASSERT_TRUE(missing);
  EXPECT_TRUE(missing->Dump().empty());
  EXPECT_FALSE(fs::exists(dir / "not-yet"));

  auto empty = OpenOrFail(dir.Path(), Mode::Reader);
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->Dump().empty());
  EXPECT_TRUE(Listing(dir.Path()).empty());
}

TEST(PrefsStoreReader, NeverWritesAndLeavesNoFilesBehind) {
  TempDir dir;
  {
    auto writer = OpenOrFail(dir.Path(), Mode::Writer);
    // No flush here: the store writes what is pending when it is destroyed, and the rest of the
    // test builds on that.
    writer->SetInt("k", 1);
  }
  const std::string before = ReadBytes(dir / "prefs.db");
  ScopedLogCapture capture;
  {
    auto reader = OpenOrFail(dir.Path(), Mode::Reader);
    // The setter works on a reader as well; it is the flush that fails. Destroying the reader must
    // not write the change either, which the byte comparison below checks.
    reader->SetInt("k", 2);
    EXPECT_FALSE(reader->Flush());
    EXPECT_TRUE(capture.Sink().Contains("opened for reading only", LogSeverity::Error));
    EXPECT_EQ(reader->GetInt("k"), 2);  // the change lives on in memory only
  }
  EXPECT_EQ(ReadBytes(dir / "prefs.db"), before);
  // Both files come from the writer. The reader must not leave SQLite's -wal or -shm files beside
  // them.
  EXPECT_EQ(Listing(dir.Path()), (std::set<std::string>{"prefs.db", "prefs.lock"}));
  EXPECT_EQ(OpenOrFail(dir.Path(), Mode::Reader)->GetInt("k"), 1);
}

// A log still holding frames (as a killed game leaves it) is read, not checkpointed: a reader may
// sit in a folder it cannot write to, and must leave the files as it found them.
TEST(PrefsStoreReader, ReadsALogWithoutCheckpointingIt) {
  TempDir live, copy;
  // The game stays open while its files are copied. Closing it would move the log's content into
  // prefs.db, and the copy would no longer look like what a kill leaves.
  auto game = OpenOrFail(live.Path(), Mode::Game);
  game->SetInt("first", 1);
  ASSERT_TRUE(game->Flush());
  game->SetString("second", "in the log only");
  ASSERT_TRUE(game->Flush());
  for (const char* name : {"prefs.db", "prefs.db-wal"}) fs::copy_file(live / name, copy / name);
  const std::string file = ReadBytes(copy / "prefs.db"), log = ReadBytes(copy / "prefs.db-wal");
  // Without frames in the log the test would prove nothing.
  ASSERT_FALSE(log.empty());
  {
    auto reader = OpenOrFail(copy.Path(), Mode::Reader);
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->GetInt("first"), 1);
    EXPECT_EQ(reader->GetString("second"), "in the log only");
  }
  EXPECT_EQ(ReadBytes(copy / "prefs.db"), file);
  EXPECT_EQ(ReadBytes(copy / "prefs.db-wal"), log);
}

// Makes `dir` read-only for this process: a read-only bind mount in a mount namespace of its own
// where the system allows it, else permissions (which bind everyone but the superuser).
bool MakeReadOnly(const fs::path& dir) {
  // The steps build on each other: a mount namespace of its own, then private propagation so that
  // the mounts do not reach the rest of the system, then a bind of the folder onto itself, because
  // only a mount point can be remounted read-only. If one step fails, the permissions below take
  // over.
  if (::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
      ::mount(dir.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
      ::mount(nullptr, dir.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0)
    return true;
  // Permission bits do not hold the superuser back, so the caller is told that nothing could be
  // done.
  if (::geteuid() == 0) return false;
  // Only folders lose their write permission. Reading and entering stay allowed, since the stores
  // inside still have to be found and opened.
  for (const auto& entry : fs::recursive_directory_iterator(dir))
    if (entry.is_directory()) fs::permissions(entry.path(), fs::perms::owner_read | fs::perms::owner_exec);
  fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
  return true;
}

TEST(PrefsStoreReader, ReadsAStoreInAFolderItMayNotWriteTo) {
  TempDir dir;
  {
    auto writer = OpenOrFail(dir / "closed", Mode::Writer);
    writer->SetInt("k", 1);
  }
  // A killed game leaves its log with frames in it.
  auto game = OpenOrFail(dir / "live", Mode::Game);
  game->SetString("s", "from the log");
  ASSERT_TRUE(game->Flush());
  fs::create_directories(dir / "killed");
  for (const char* name : {"prefs.db", "prefs.db-wal"}) fs::copy_file(dir / "live" / name, dir / "killed" / name);
  // Closed before the fork, because an SQLite connection must not be carried over into a child
  // process.
  game.reset();

  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The child reports through its exit status, since a failed expectation in it would not reach
    // the parent's test run. _exit also skips the destructors, so the child does not delete the
    // folder that the parent is still using.
    if (!MakeReadOnly(dir.Path())) ::_exit(77);
    auto closed = PrefsStore::Open(dir / "closed", Mode::Reader);
    if (!closed || closed.store->GetInt("k") != 1) ::_exit(1);
    auto killed = PrefsStore::Open(dir / "killed", Mode::Reader);
    if (!killed || killed.store->GetString("s") != "from the log") ::_exit(2);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  for (const auto& entry : fs::recursive_directory_iterator(dir.Path()))  // for the clean-up
    if (entry.is_directory()) fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add);
  ASSERT_TRUE(WIFEXITED(status));
  // 77 is the child's sign that the folder could not be made read-only; the result is then a skip
  // and not a failure.
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no way to make a folder read-only here";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the cleanly closed store, 2: the one with a log, was not read";
}

TEST(PrefsStoreLock, RefusesASecondWriterWhileReadersStillRead) {
  TempDir dir;
  auto game = OpenOrFail(dir.Path(), Mode::Game);
  ASSERT_TRUE(game);
  game->SetInt("score", 1);
  ASSERT_TRUE(game->Flush());
  game->SetInt("score", 2);  // not flushed: invisible to readers

  // Both writing modes need the lock, so neither gets in while the game holds it.
  for (Mode mode : {Mode::Game, Mode::Writer}) {
    auto second = PrefsStore::Open(dir.Path(), mode);
    EXPECT_FALSE(second);
    EXPECT_EQ(second.error, Error::InUse);
    EXPECT_NE(second.message.find("the data folder " + dir.Path().string() +
                                  " is in use by a running game"),
              std::string::npos)
        << second.message;
  }
  auto reader = OpenOrFail(dir.Path(), Mode::Reader);
  ASSERT_TRUE(reader);
  // The reader sees the last flush, 1, and not the 2 that the game so far holds in memory only.
  EXPECT_EQ(reader->GetInt("score"), 1);

  // The game keeps writing while a reader is open.
  ASSERT_TRUE(game->Flush());
  EXPECT_EQ(OpenOrFail(dir.Path(), Mode::Reader)->GetInt("score"), 2);

  // The game object lives on to the end of the test, so it is Close, and not its destructor, that
  // must free the lock.
  game->Close();  // releases the lock
  auto writer = OpenOrFail(dir.Path(), Mode::Writer);
  ASSERT_TRUE(writer);
  EXPECT_EQ(writer->GetInt("score"), 2);
}

TEST(PrefsStoreOpen, ReportsAFolderItCannotUse) {
  TempDir dir;
  WriteBytes(dir / "plain-file", "not a folder");
  for (Mode mode : {Mode::Game, Mode::Writer, Mode::Reader}) {
    SCOPED_TRACE(static_cast<int>(mode));
    auto result = PrefsStore::Open(dir / "plain-file", mode);
    EXPECT_FALSE(result);
    EXPECT_EQ(result.error, Error::FolderUnusable);
    EXPECT_NE(result.message.find((dir / "plain-file").string()), std::string::npos)
        << result.message;
  }
  // None of the three attempts may replace or change the file that stands where the folder should
  // be.
  EXPECT_EQ(ReadBytes(dir / "plain-file"), "not a folder");
}

TEST(PrefsStoreOpen, ReportsAFolderItHasNoPermissionToRead) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  TempDir dir;
  { OpenOrFail(dir / "data", Mode::Writer)->SetInt("k", 1); }
  fs::permissions(dir / "data", fs::perms::none);
  for (Mode mode : {Mode::Game, Mode::Writer, Mode::Reader}) {
    auto result = PrefsStore::Open(dir / "data", mode);
    EXPECT_FALSE(result);
    EXPECT_EQ(result.error, Error::FolderUnusable);
    EXPECT_NE(result.message.find("Permission denied"), std::string::npos) << result.message;
  }
  // Given back so that the temporary folder can be removed. The loop uses EXPECT and not ASSERT,
  // so a failure in it still reaches this line.
  fs::permissions(dir / "data", fs::perms::owner_all);
}

// Files that are not a store, each built in a data folder.
struct BadFile {
  const char* name;
  // Expects an existing folder without a prefs.db in it, and leaves no store or database open, so
  // that the test can open the result at once.
  std::function<void(const fs::path& dir)> make;
};

// Writes `keys` text entries and the int "n", which one of the bad files later spoils. The values
// repeat one letter each: entry 27 is forty times 'b', as 27 % 26 = 1.
void MakeValidStore(const fs::path& dir, int keys) {
  auto store = PrefsStore::Open(dir, Mode::Writer).store;
  ASSERT_TRUE(store);
  for (int i = 0; i < keys; ++i) {
    store->SetString(fmt::format("key.{:05}", i), std::string(40, static_cast<char>('a' + i % 26)));
  }
  store->SetInt("n", 1);
  // Closing puts everything into prefs.db itself, so the callers can change that one file without
  // a log beside it.
  ASSERT_TRUE(store->Close());
}

const std::vector<BadFile>& BadFiles() {
  static const std::vector<BadFile> files = {
      {"random bytes",
       [](const fs::path& dir) { WriteBytes(dir / "prefs.db", Testing::RandomBytes(8192, 7)); }},
      {"a database with another schema",
       [](const fs::path& dir) {
         ExecOnFile(dir / "prefs.db",
                    "CREATE TABLE scores(name TEXT, points INTEGER);"
                    "INSERT INTO scores VALUES ('ada', 12);");
       }},
      {"another program's table of the same shape",
       [](const fs::path& dir) {
         // Has a table called prefs with a key, a type and a value, and must be refused all the
         // same: a matching shape does not make a file a store.
         ExecOnFile(dir / "prefs.db",
                    "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT, value);"
                    "INSERT INTO prefs VALUES ('k', 'int', 1);");
       }},
      {"a store of a newer format",
       [](const fs::path& dir) {
         MakeValidStore(dir, 3);
         // The entries stay as they were; the version number alone has to make the store refuse
         // the file.
         ExecOnFile(dir / "prefs.db", "PRAGMA user_version = 2;");
       }},
      {"a value that does not fit its type",
       [](const fs::path& dir) {
         MakeValidStore(dir, 3);
         // "n" was stored as an int, so its type now promises a number where the file holds text.
         ExecOnFile(dir / "prefs.db", "UPDATE prefs SET value = 'abc' WHERE key = 'n';");
       }},
      {"a damaged page",
       [](const fs::path& dir) {
         MakeValidStore(dir, 3000);
         std::string bytes = ReadBytes(dir / "prefs.db");
         // 3000 keys of 9 characters with values of 40 make at least 147,000 bytes, far more than
         // three pages, so the page replaced next exists and lies inside the file.
         ASSERT_GT(bytes.size(), 3u * 4096u);
         // Overwrites the second page of 4096 bytes. The first one, with SQLite's header, stays
         // intact, so the file still begins like a proper database and the damage shows only
         // further in.
         bytes.replace(4096, 4096, Testing::RandomBytes(4096, 11));
         WriteBytes(dir / "prefs.db", bytes);
       }},
  };
  return files;
}

TEST(PrefsStoreInvalidFile, IsReportedByWriterAndReaderWithoutBeingTouched) {
  for (const BadFile& bad : BadFiles()) {
    SCOPED_TRACE(bad.name);
    TempDir dir;
    bad.make(dir.Path());
    const std::string bytes = ReadBytes(dir / "prefs.db");
    auto listing = Listing(dir.Path());
    // Left out of the comparison: some of the bad files come without a lock file, and opening may
    // create one.
    listing.erase("prefs.lock");
    for (Mode mode : {Mode::Writer, Mode::Reader}) {
      auto result = PrefsStore::Open(dir.Path(), mode);
      EXPECT_FALSE(result);
      EXPECT_EQ(result.error, Error::InvalidStore) << result.message;
      EXPECT_NE(result.message.find((dir / "prefs.db").string() +
                                    " is not a valid Ketterfall store: "),
                std::string::npos)
          << result.message;
      // The message must fit on one line, whatever SQLite had to say about the file.
      EXPECT_EQ(result.message.find('\n'), std::string::npos);
    }
    EXPECT_EQ(ReadBytes(dir / "prefs.db"), bytes);
    auto after = Listing(dir.Path());
    after.erase("prefs.lock");
    EXPECT_EQ(after, listing);
  }
}

// The one log entry that names both the invalid file and where it went.
bool LoggedSetAside(const MemoryLogSink& sink, const fs::path& file, const fs::path& aside) {
  for (const auto& entry : sink.entries) {
    if (entry.severity == LogSeverity::Error &&
        entry.message.find(file.string() + " is not a valid Ketterfall store") !=
            std::string::npos &&
        entry.message.find(aside.string()) != std::string::npos) {
      return true;
    }
  }
  return false;
}

TEST(PrefsStoreInvalidFile, IsSetAsideByTheGameWhichStartsAfresh) {
  for (const BadFile& bad : BadFiles()) {
    SCOPED_TRACE(bad.name);
    TempDir dir;
    bad.make(dir.Path());
    const std::string first = ReadBytes(dir / "prefs.db");
    {
      ScopedLogCapture capture;
      auto store = OpenOrFail(dir.Path(), Mode::Game);
      ASSERT_TRUE(store);
      EXPECT_TRUE(store->Dump().empty());
      EXPECT_TRUE(LoggedSetAside(capture.Sink(), dir / "prefs.db", dir / "prefs.db.corrupt-1"));
      store->SetInt("fresh", 1);
      ASSERT_TRUE(store->Flush());
    }
    EXPECT_EQ(ReadBytes(dir / "prefs.db.corrupt-1"), first);
    // The new store is an ordinary one that a writer can open once the game has let go of it.
    EXPECT_EQ(OpenOrFail(dir.Path(), Mode::Writer)->GetInt("fresh"), 1);

    // A second bad file goes beside the first without replacing it.
    fs::remove(dir / "prefs.db");
    bad.make(dir.Path());
    const std::string second = ReadBytes(dir / "prefs.db");
    {
      ScopedLogCapture capture;
      auto store = OpenOrFail(dir.Path(), Mode::Game);
      ASSERT_TRUE(store);
      EXPECT_TRUE(LoggedSetAside(capture.Sink(), dir / "prefs.db", dir / "prefs.db.corrupt-2"));
    }
    // The first copy is compared again, since a reused number would have overwritten it.
    EXPECT_EQ(ReadBytes(dir / "prefs.db.corrupt-1"), first);
    EXPECT_EQ(ReadBytes(dir / "prefs.db.corrupt-2"), second);
  }
}

TEST(PrefsStoreInvalidFile, MovesTheSideFilesWithTheFile) {
  TempDir dir;
  WriteBytes(dir / "prefs.db", Testing::RandomBytes(4096, 3));
  WriteBytes(dir / "prefs.db-wal", "log");
  WriteBytes(dir / "prefs.db.corrupt-1-wal", "an earlier copy");  // takes the number 1
  ScopedLogCapture capture;
  auto store = OpenOrFail(dir.Path(), Mode::Game);
  ASSERT_TRUE(store);
  // A number counts as taken as soon as one of its names exists. The old log alone uses up 1, so
  // the file and its log both go to 2 and stay a pair.
  EXPECT_TRUE(LoggedSetAside(capture.Sink(), dir / "prefs.db", dir / "prefs.db.corrupt-2"));
  EXPECT_EQ(ReadBytes(dir / "prefs.db.corrupt-2-wal"), "log");
  EXPECT_EQ(ReadBytes(dir / "prefs.db.corrupt-1-wal"), "an earlier copy");
  EXPECT_FALSE(fs::exists(dir / "prefs.db.corrupt-1"));
}

TEST(PrefsStoreInvalidFile, KeepsALogLeftWithoutItsStoreAwayFromAFreshOne) {
  TempDir dir;
  WriteBytes(dir / "prefs.db-wal", "a log whose store is gone");
  // Reading and writing commands agree: it is not a store to use (and not an empty one).
  for (const Mode mode : {Mode::Writer, Mode::Reader}) {
    auto opened = PrefsStore::Open(dir.Path(), mode);
    EXPECT_FALSE(opened);
    EXPECT_EQ(opened.error, Error::InvalidStore);
  }
  // Refusing must leave the log where it is; only the game moves it, further down.
  EXPECT_EQ(ReadBytes(dir / "prefs.db-wal"), "a log whose store is gone");

  ScopedLogCapture capture;
  // A stray log must not stay beside a new prefs.db, where SQLite would look in it for changes to
  // that database.
  auto game = OpenOrFail(dir.Path(), Mode::Game);
  ASSERT_TRUE(game);
  EXPECT_TRUE(capture.Sink().Contains("prefs.db.corrupt-1-wal", LogSeverity::Error));
  EXPECT_EQ(ReadBytes(dir / "prefs.db.corrupt-1-wal"), "a log whose store is gone");
}

// --- Hard kill ---------------------------------------------------------------------------------

constexpr int BATCH_KEYS = 64;
// These keys are written once, before the first kill, and not by the child. They show that
// interrupted flushes do no harm to entries outside the batch.
constexpr int STABLE_KEYS = 20;

std::string BatchKey(int k) { return fmt::format("batch.{:02}", k); }
// The batch number and the key number are both in the text, so a value left from another batch or
// stored under another key is noticed. For n = 3 and k = 27 it is "3:27:" and 200 times 'b'.
std::string BatchValue(int n, int k) {
  return fmt::format("{}:{}:", n, k) + std::string(200, static_cast<char>('a' + k % 26));
}

// The child: flushes numbered batches forever and reports each number once its flush returned.
[[noreturn]] void FlushForever(const fs::path& dir, int reportFd) {
  // Each way to fail has its own exit code, which the parent prints if the child ends before it is
  // killed.
  auto opened = PrefsStore::Open(dir, Mode::Writer);
  if (!opened) ::_exit(10);
  PrefsStore& store = *opened.store;
  // Goes on from the counter in the file, so the numbers keep rising from one child to the next;
  // the parent relies on that to see progress in each round.
  for (int n = store.GetInt("counter") + 1;; ++n) {
    for (int k = 0; k < BATCH_KEYS; ++k) store.SetString(BatchKey(k), BatchValue(n, k));
    store.SetInt("counter", n);
    store.SetFloat("half", static_cast<float>(n) * 0.5f);
    // The key comes and goes with every other batch, so deletions are interrupted as well: batch 6
    // holds it, batch 7 does not.
    if (n % 2 == 0) {
      store.SetInt("even", n);
    } else {
      store.DeleteKey("even");
    }
    if (!store.Flush()) ::_exit(11);
    // The number goes out after the flush has succeeded, so what the parent reads is known to be
    // on file. A write this small to a pipe is not split, so no half number can arrive.
    if (::write(reportFd, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) ::_exit(12);
  }
}

// Every flush is all-or-nothing: the file shows one whole batch, the last reported or the one
// after it (flushed, killed before it could report).
void ExpectWholeBatch(const fs::path& dir, Mode mode, int reported) {
  auto store = OpenOrFail(dir, mode);
  ASSERT_TRUE(store);
  const int n = store->GetInt("counter", -1);
  EXPECT_TRUE(n == reported || n == reported + 1) << "counter " << n << ", reported " << reported;
  // Compared with the counter found in the file and not with the reported number: one key from a
  // neighbouring batch is enough to show a torn flush.
  for (int k = 0; k < BATCH_KEYS; ++k) {
    ASSERT_EQ(store->GetString(BatchKey(k)), BatchValue(n, k)) << "key " << k;
  }
  EXPECT_EQ(store->GetFloat("half"), static_cast<float>(n) * 0.5f);
  EXPECT_EQ(store->HasKey("even"), n % 2 == 0);
  for (int k = 0; k < STABLE_KEYS; ++k) {
    EXPECT_EQ(store->GetInt(fmt::format("stable.{}", k), -1), k * 11);
  }
}

TEST(PrefsStoreHardKill, KeepsEverythingFlushedWhenKilledAtAnyMoment) {
  TempDir dir;
  {
    auto store = OpenOrFail(dir.Path(), Mode::Writer);
    for (int k = 0; k < STABLE_KEYS; ++k) store->SetInt(fmt::format("stable.{}", k), k * 11);
  }
  // Shown with a failure. It repeats the drawn counts and delays, though not the exact moment at
  // which a kill lands.
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE(fmt::format("seed {}", seed));
  std::mt19937 rng(seed);

  int lastReported = 0;
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE(fmt::format("round {}", round));
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(fds[0]);
      // Does not return, so the child cannot run into the parent's part of the test.
      FlushForever(dir.Path(), fds[1]);
    }
    ::close(fds[1]);

    // Let a random number of flushes complete, then kill at a random moment, most often in the
    // middle of the next flush.
    const int wanted = 1 + static_cast<int>(rng() % 25);
    // Starts from the last round's number, so that a round without a single completed flush fails
    // the check below.
    int reported = lastReported;
    int n = 0;
    // The parent has closed its own writing end, so the read returns 0 if the child ends early,
    // and the loop stops instead of waiting for ever.
    for (int i = 0; i < wanted && ::read(fds[0], &n, sizeof n) == sizeof n; ++i) reported = n;
    ::usleep(rng() % 2500);
    ::kill(child, SIGKILL);
    int status = 0;
    // Once the child is gone, nothing more can be added to the pipe, and the loop after this
    // collects what is still in it. If 5 reports were wanted but the child got to 9, `reported`
    // must become 9; left at 5, the file would seem several batches ahead.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    while (::read(fds[0], &n, sizeof n) == sizeof n) reported = n;
    ::close(fds[0]);
    // A child that gave up by itself has an exit status and no signal, and its state would say
    // nothing about a kill.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the writer stopped by itself with status " << WEXITSTATUS(status);
    ASSERT_GT(reported, lastReported) << "no flush completed";

    // A reader must make sense of the file as the kill left it, before any writer recovers it;
    // then the lock must be free again and a writer must open it.
    ExpectWholeBatch(dir.Path(), Mode::Reader, reported);
    ExpectWholeBatch(dir.Path(), Mode::Writer, reported);
    // The file may already be one batch ahead of this. The next child counts on from the file, so
    // its first report is higher in either case.
    lastReported = reported;
  }
}

}  // namespace
}  // namespace Engine
