// A person's <data-dir>/services.json over the built-in settings: any file either merges (the
// override wins key by key, and every key scripts set keeps the built-in's type), or is refused
// with one line naming the file.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/ContentData.h"
#include "engine/core/BoundedJson.h"
#include "fuzz/FuzzCheck.h"
#include "sdk/settings/ServicesSettings.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Every value the override gave reached the merged settings.
bool OverrideWins(const json& merged, const json& over) {
  // Walks only the override's keys, so a key found only in the merged settings is never compared,
  // and an empty override passes.
  for (auto it = over.begin(); it != over.end(); ++it) {
    auto found = merged.find(it.key());
    if (found == merged.end()) return false;
    // Two objects are compared member by member, anything else must be equal as a whole, arrays
    // included. Override {"a":{"x":5}} against merged {"a":{"x":5,"y":2}} passes, since y is not
    // looked at.
    if (found->is_object() && it->is_object()) {
      if (!OverrideWins(*found, *it)) return false;
    } else if (*found != *it) {
      return false;
    }
  }
  return true;
}

bool SameKind(const json& a, const json& b) { return (a.is_number() && b.is_number()) || a.type() == b.type(); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fs::path builtIn = Engine::ContentData::ContentDirectory() / "data" / "services.json";
  static const json builtInJson = [] {
    std::ifstream in(builtIn);
    return json::parse(in);
  }();
  // The loader reads files: each case is written to one of this process's own, removed at exit.
  struct Scratch {
    fs::path dir = fs::temp_directory_path() / ("kf-fuzz-settings-" + std::to_string(::getpid()));
    Scratch() { fs::create_directories(dir); }
    // The error_code overload keeps a failed removal from throwing out of the destructor, which
    // would end the process.
    ~Scratch() {
      std::error_code ec;
      fs::remove_all(dir, ec);
    }
  };
  // Built once, before the path below that reads its dir, and destroyed at exit. A failed check
  // aborts, which runs no static destructors, so the directory and the failing case then stay on
  // disk.
  static const Scratch scratch;
  static const fs::path file = scratch.dir / "services.json";
  {
    // The enclosing braces close the stream, which flushes it before the loader opens the file;
    // trunc stops a short case from keeping the tail of a longer one before it.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }

  const Sdk::Settings::SettingsResult result = Sdk::Settings::LoadServicesSettings(builtIn, file);
  if (!result.Ok()) {
    // With a start position of 0, rfind matches only at the very front, so this is a prefix test.
    KF_FUZZ_REQUIRE(result.error.rfind(file.string() + ": ", 0) == 0, "the error names the override file");
    KF_FUZZ_REQUIRE(result.error.find('\n') == std::string::npos, "the error is one line");
    return 0;
  }
  KF_FUZZ_REQUIRE(result.settings.is_object(), "the settings are an object");
  const json over = Engine::BoundedJson::Parse(std::string_view(reinterpret_cast<const char*>(data), size)).value;
  KF_FUZZ_REQUIRE(OverrideWins(result.settings, over), "every overriding value reaches the settings");
  const Sdk::Settings::ServicesSettings settings(result.settings);
  const double recordBytes = settings.Number("records.maxBytes", 4194304);
  KF_FUZZ_REQUIRE(recordBytes >= 4096 && recordBytes <= 16777216, "an accepted record size is within its range");
  for (const char* key : {"ipLookup.timeoutSeconds", "remoteConfig.timeoutSeconds"}) {
    const double seconds = settings.Number(key, 1.0);
    KF_FUZZ_REQUIRE(seconds >= 0.001 && seconds <= 3600, "an accepted timeout is within its range");
  }
  for (const char* key : {"ipLookup.services", "ipLookup.timeoutSeconds", "remoteConfig.source",
                          "analyticsBackend.initializeSucceeds", "mediation.consentRegion", "mediation.consentAnswer",
                          "mediation.interstitial.fill", "mediation.rewarded.fill", "mediation.banner.fill"}) {
    const json* merged = settings.Node(key);
    static const Sdk::Settings::ServicesSettings shippedSettings(builtInJson);
    const json* shipped = shippedSettings.Node(key);
    KF_FUZZ_REQUIRE(merged && shipped && SameKind(*merged, *shipped), "a key scripts set keeps its type");
  }
  // Every bounded number an accepted file gives (outside lists) is within its bounds.
  static const json bounds = [] {
    std::ifstream in(Engine::ContentData::ContentDirectory() / "data" / "services-bounds.json");
    return json::parse(in);
  }();
  // The const operator[] needs its key to exist, so the bounds file must hold "numbers", and each
  // entry checked must hold both "least" and "most".
  for (auto it = bounds["numbers"].begin(); it != bounds["numbers"].end(); ++it) {
    if (it.key().find('[') != std::string::npos) continue;
    const json* value = settings.Node(it.key());
    KF_FUZZ_REQUIRE(value, "a bounded key is always there");
    // Null is accepted for a bounded key and has to be passed over before the number check, which
    // it would fail.
    if (value->is_null()) continue;
    KF_FUZZ_REQUIRE(value->is_number(), "a bounded key is a number");
    const double v = value->get<double>();
    KF_FUZZ_REQUIRE(v >= (*it)["least"].get<double>() && v <= (*it)["most"].get<double>(), "an accepted number is in bounds");
  }
  return 0;
}
