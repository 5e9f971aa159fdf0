// The `store` subcommand. Reads open the store as a reader (no lock, nothing created); writes
// take the folder's lock as a writer and are flushed before the command returns.
#include "engine/prefs/StoreCommand.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <ostream>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/prefs/PrefsStore.h"
#include "engine/core/DecimalText.h"

namespace Engine {

namespace {

constexpr int EXIT_DONE = 0;
constexpr int EXIT_FAILED = 1;
constexpr int EXIT_USAGE = 2;

constexpr const char* PREFIX = "ketterfall store: ";
constexpr const char* USAGE =
    "usage: ketterfall store dump | get KEY | set KEY TYPE [--] VALUE | delete KEY | clear"
    "  (TYPE is int, float or string)";

// Returns the status as well as printing, so a caller can report and leave in one statement.
// Unlike Failed, it adds the usage line, because here the arguments are at fault and not the
// store.
int Usage(std::ostream& err, std::string_view problem) {
  err << PREFIX << problem << '\n' << USAGE << '\n';
  return EXIT_USAGE;
}

int Failed(std::ostream& err, std::string_view problem) {
  err << PREFIX << problem << '\n';
  return EXIT_FAILED;
}

// The shortest text that reads back as the same float, so a dump can be fed back to `set`.
std::string FormatFloat(float value) {
  char buffer[64];
  auto [end, ec] = Engine::NumberFormat::FormatShortest(buffer, buffer + sizeof buffer, value);
  // Built from the start and the returned end, so the buffer needs no terminating zero.
  return std::string(buffer, end);
}

std::optional<int> ParseInt(std::string_view text) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be used up: "12x" stops at the x and is refused. "3000000000" is refused
  // through `ec`, being beyond a 32-bit int, and so are a leading space or plus sign, which
  // from_chars does not accept.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<float> ParseFloat(std::string_view text) {
  float value = 0.0f;
  auto [end, ec] =
      Engine::NumberFormat::ParseDecimal(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  // SetFloat would only log and drop a non-finite value, and the command could then still end with
  // status 0. Refusing it here turns it into a usage error.
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

nlohmann::ordered_json JsonValue(const PrefsStore::Value& value) {
  if (const int* i = std::get_if<int>(&value)) return *i;
  if (const float* f = std::get_if<float>(&value)) {
    // Through the float's shortest text, so 0.1f is written 0.1 rather than 0.10000000149...
    const std::string text = FormatFloat(*f);
    // The text is parsed as a double because JSON output prints doubles: the double nearest to 0.1
    // prints as 0.1, while a float widened directly would show its extra digits.
    double d = 0.0;
    Engine::NumberFormat::ParseDecimal(text.data(), text.data() + text.size(), d);
    return d;
  }
  // Only a string is left after the two checks above, so std::get finds the type it asks for.
  return std::get<std::string>(value);
}

// For `get`: a string comes out bare, without the quotes and escapes that JsonValue's result gets
// when it is dumped.
std::string PlainValue(const PrefsStore::Value& value) {
  if (const int* i = std::get_if<int>(&value)) return std::to_string(*i);
  if (const float* f = std::get_if<float>(&value)) return FormatFloat(*f);
  return std::get<std::string>(value);
}

// On failure the message is already on `err` and the result is null, so callers need only return
// EXIT_FAILED.
std::unique_ptr<PrefsStore> OpenOrReport(const std::filesystem::path& dataDir,
                                         PrefsStore::OpenMode mode, std::ostream& err) {
  auto result = PrefsStore::Open(dataDir, mode);
  if (!result) err << PREFIX << result.message << '\n';
  return std::move(result.store);
}

int Dump(const std::filesystem::path& dataDir, std::ostream& out, std::ostream& err) {
  auto store = OpenOrReport(dataDir, PrefsStore::OpenMode::Reader, err);
  if (!store) return EXIT_FAILED;
  // Made an array explicitly, so an empty store prints [] and not null.
  auto list = nlohmann::ordered_json::array();
  for (const auto& entry : store->Dump()) {
    nlohmann::ordered_json item;
    item["key"] = entry.key;
    item["type"] = PrefsStore::TypeName(entry.type);
    item["value"] = JsonValue(entry.value);
    list.push_back(std::move(item));
  }
  // Strings are bytes as the game stored them; invalid UTF-8 must not abort the dump.
  out << list.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
  return EXIT_DONE;
}

int Get(const std::filesystem::path& dataDir, const std::string& key, std::ostream& out,
        std::ostream& err) {
  auto store = OpenOrReport(dataDir, PrefsStore::OpenMode::Reader, err);
  if (!store) return EXIT_FAILED;
  // Find is used instead of a typed getter because the type is not known beforehand, and because a
  // getter's default would hide a missing key.
  auto entry = store->Find(key);
  if (!entry) return Failed(err, "no key '" + key + "' in the store of " + dataDir.string());
  out << PlainValue(entry->value) << '\n';
  return EXIT_DONE;
}

// Expects exactly four words, with args[0] being the command itself; RunStoreCommand checks the
// count before calling. The value is parsed in full before the store is opened, so a bad argument
// returns 2 without taking the folder's lock or touching a file.
int Set(const std::filesystem::path& dataDir, const std::vector<std::string>& args,
        std::ostream& err) {
  const std::string& key = args[1];
  const std::string& typeName = args[2];
  const std::string& text = args[3];
  // No part of the game reads an empty key; one stored by mistake could only be deleted again.
  if (key.empty()) return Usage(err, "a KEY cannot be empty");
  auto type = PrefsStore::ParseTypeName(typeName);
  if (!type) return Usage(err, "unknown type '" + typeName + "'");
  // Carries the parsed value past the switch. The alternative it holds later picks the setter, so
  // each case must assign exactly the type it parsed.
  PrefsStore::Value value;
  switch (*type) {
    case PrefsStore::ValueType::Int: {
      auto parsed = ParseInt(text);
      if (!parsed) return Usage(err, "'" + text + "' is not an int (a 32-bit whole number)");
      value = *parsed;
      break;
    }
    case PrefsStore::ValueType::Float: {
      auto parsed = ParseFloat(text);
      if (!parsed) return Usage(err, "'" + text + "' is not a finite float");
      value = *parsed;
      break;
    }
    case PrefsStore::ValueType::String: value = text; break;
  }

  // A folder already locked by another process makes this fail, which ends the command with status
  // 1 and nothing changed.
  auto store = OpenOrReport(dataDir, PrefsStore::OpenMode::Writer, err);
  if (!store) return EXIT_FAILED;
  if (const int* i = std::get_if<int>(&value)) {
    store->SetInt(key, *i);
  } else if (const float* f = std::get_if<float>(&value)) {
    store->SetFloat(key, *f);
  } else {
    store->SetString(key, std::get<std::string>(value));
  }
  // Close performs the flush, so this is where a failed write shows up. Leaving it to the
  // destructor would give no result to turn into an exit status.
  if (!store->Close()) return Failed(err, "could not write the store in " + dataDir.string());
  return EXIT_DONE;
}

// The open, change and close sequence shared by `delete` and `clear`. `change` runs once, on an
// open store, and its edits reach the file only through the Close that follows.
template <class Change>
int Write(const std::filesystem::path& dataDir, std::ostream& err, Change change) {
  auto store = OpenOrReport(dataDir, PrefsStore::OpenMode::Writer, err);
  if (!store) return EXIT_FAILED;
  change(*store);
  if (!store->Close()) return Failed(err, "could not write the store in " + dataDir.string());
  return EXIT_DONE;
}

}  // namespace

int RunStoreCommand(const std::vector<std::string>& args, const std::filesystem::path& dataDir,
                    std::ostream& out, std::ostream& err) {
  if (args.empty()) return Usage(err, "missing store command");
  const std::string& command = args[0];
  // The count includes the command word, so `get KEY` is 2 and `set KEY TYPE VALUE` is 4. Each
  // branch checks it before indexing into `args`.
  auto arity = [&](size_t words) { return args.size() == words; };
  if (command == "dump") {
    if (!arity(1)) return Usage(err, "dump takes no arguments");
    return Dump(dataDir, out, err);
  }
  if (command == "get") {
    if (!arity(2)) return Usage(err, "get takes one KEY");
    return Get(dataDir, args[1], out, err);
  }
  if (command == "set") {
    if (!arity(4)) return Usage(err, "set takes KEY TYPE VALUE");
    return Set(dataDir, args, err);
  }
  if (command == "delete") {
    if (!arity(2)) return Usage(err, "delete takes one KEY");
    // Deleting a key that is not there leaves the store as asked: not a failure.
    const std::string& key = args[1];
    // Capturing `key` by reference works because Write calls the lambda before it returns. For an
    // absent key DeleteKey marks nothing, so this adds no pending change.
    return Write(dataDir, err, [&](PrefsStore& store) { store.DeleteKey(key); });
  }
  if (command == "clear") {
    if (!arity(1)) return Usage(err, "clear takes no arguments");
    // DeleteAll leaves a pending clear even when the store is already empty, so Close has
    // something to flush either way.
    return Write(dataDir, err, [](PrefsStore& store) { store.DeleteAll(); });
  }
  return Usage(err, "unknown store command '" + command + "'");
}

}  // namespace Engine
