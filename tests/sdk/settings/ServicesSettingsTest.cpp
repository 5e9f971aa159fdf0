// The adapters' settings: the built-in file with the data folder's merged over it key by key,
// and the one-line refusals of a file that does not parse or a value of the wrong type.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "sdk/settings/ServicesSettings.h"

namespace Sdk::Settings {
namespace {

namespace fs = std::filesystem;

class ServicesSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("kf-settings-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    Write("builtin.json", R"({
      "records": {"maxBytes": 4194304},
      "webView": {"scriptTimeLimitSeconds": 0.5},
      "ipLookup": {"services": [], "timeoutSeconds": 5},
      "remoteConfig": {"source": "", "timeoutSeconds": 10},
      "analyticsBackend": {"initializeSucceeds": true, "latencySeconds": 0.0},
      "mediation": {"consentRegion": false, "consentAnswer": "accept",
                    "interstitial": {"fill": 1.0, "loadLatencySeconds": 0.5, "revenue": null},
                    "rewarded": {"fill": 1.0}, "banner": {"fill": 1.0},
                    "units": [{"name": "Interstitial", "id": "kf-interstitial"}]}
    })");
    Write("services-bounds.json", R"({
      "numbers": {
        "records.maxBytes": {"least": 4096, "most": 16777216, "whole": true},
        "webView.scriptTimeLimitSeconds": {"least": 0.001, "most": 60},
        "ipLookup.timeoutSeconds": {"least": 0.001, "most": 3600},
        "remoteConfig.timeoutSeconds": {"least": 0.001, "most": 3600},
        "analyticsBackend.latencySeconds": {"least": 0, "most": 3600},
        "mediation.interstitial.fill": {"least": 0, "most": 1},
        "mediation.interstitial.loadLatencySeconds": {"least": 0, "most": 3600},
        "mediation.interstitial.revenue": {"least": 0, "most": 1},
        "mediation.rewarded.fill": {"least": 0, "most": 1},
        "mediation.banner.fill": {"least": 0, "most": 1}
      },
      "items": {"ipLookup.services": ""}
    })");
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path Write(const std::string& name, const std::string& text) {
    std::ofstream(dir / name) << text;
    return dir / name;
  }
  SettingsResult Load(const std::string& override) {
    return LoadServicesSettings(dir / "builtin.json", Write("services.json", override));
  }
  fs::path dir;
};

TEST_F(ServicesSettingsTest, AnOverrideReplacesOnlyTheKeysItNames) {
  auto result = Load(R"({"mediation": {"interstitial": {"fill": 0, "revenue": 0.5}},
                         "ipLookup": {"services": ["http://127.0.0.1:1/"]}})");
  ASSERT_TRUE(result.Ok()) << result.error;
  ServicesSettings s(result.settings);
  EXPECT_EQ(s.Number("mediation.interstitial.fill", -1), 0.0);
  EXPECT_EQ(s.Number("mediation.interstitial.loadLatencySeconds", -1), 0.5) << "siblings stay";
  EXPECT_EQ(s.Number("mediation.rewarded.fill", -1), 1.0);
  EXPECT_EQ(s.Node("ipLookup.services")->size(), 1u);
  EXPECT_EQ(s.Number("ipLookup.timeoutSeconds", -1), 5.0);
  EXPECT_EQ(s.Number("mediation.interstitial.revenue", -1), 0.5) << "a built-in null takes a number";
}

TEST_F(ServicesSettingsTest, AWrongTypeIsRefusedNamingTheFileAndTheKey) {
  const struct {
    const char* override;
    const char* key;
  } cases[] = {
      {R"({"mediation": {"interstitial": {"fill": "full"}}})", "mediation.interstitial.fill"},
      {R"({"analyticsBackend": {"initializeSucceeds": 1}})", "analyticsBackend.initializeSucceeds"},
      {R"({"ipLookup": {"services": "http://x"}})", "ipLookup.services"},
      {R"({"mediation": 3})", "mediation"},
      {R"({"extra": {"on": true}})", "extra"},
      {R"({"mediation": {"interstitial": {"filll": 1}}})", "mediation.interstitial.filll"},
      {R"({"ipLookup": {"services": ["http://x", 5]}})", "ipLookup.services[1]"},
      {R"({"mediation": {"units": [{"name": "a", "id": 5}]}})", "mediation.units[0].id"},
      {R"({"mediation": {"units": [1]}})", "mediation.units[0]"},
      {R"({"mediation": {"units": [{"name": "a"}]}})", "mediation.units[0].id"},
      {R"({"mediation": {"units": [{"name": "a", "id": "b", "extra": 1}]}})", "mediation.units[0].extra"},
      {R"({"mediation": {"interstitial": {"revenue": "high"}}})", "mediation.interstitial.revenue"},
      {R"({"mediation": {"interstitial": {"revenue": 10}}})", "mediation.interstitial.revenue"},
      {R"({"analyticsBackend": {"latencySeconds": 2147483648}})", "analyticsBackend.latencySeconds"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.override);
    auto result = Load(c.override);
    ASSERT_FALSE(result.Ok());
    EXPECT_NE(result.error.find((dir / "services.json").string()), std::string::npos) << result.error;
    EXPECT_NE(result.error.find(std::string(": ") + c.key + ":"), std::string::npos) << result.error;
    EXPECT_EQ(result.error.find('\n'), std::string::npos) << "one line";
  }
}

TEST_F(ServicesSettingsTest, ASizeOrTimeoutOutOfItsRangeIsRefusedNamingTheFileAndTheKey) {
  const struct {
    const char* override;
    const char* key;
    bool ok;
  } cases[] = {
      {R"({"records": {"maxBytes": -1}})", "records.maxBytes", false},
      {R"({"records": {"maxBytes": 1e300}})", "records.maxBytes", false},
      {R"({"records": {"maxBytes": 4095}})", "records.maxBytes", false},
      {R"({"records": {"maxBytes": 0.5}})", "records.maxBytes", false},
      {R"({"records": {"maxBytes": 16777217}})", "records.maxBytes", false},
      {R"({"records": {"maxBytes": 1073741824}})", "records.maxBytes", false},
      {R"({"records": {"maxBytes": 4096}})", "records.maxBytes", true},
      {R"({"records": {"maxBytes": 16777216}})", "records.maxBytes", true},
      {R"({"ipLookup": {"timeoutSeconds": 0}})", "ipLookup.timeoutSeconds", false},
      {R"({"ipLookup": {"timeoutSeconds": -5}})", "ipLookup.timeoutSeconds", false},
      {R"({"ipLookup": {"timeoutSeconds": 1e19}})", "ipLookup.timeoutSeconds", false},
      {R"({"ipLookup": {"timeoutSeconds": 3600}})", "ipLookup.timeoutSeconds", true},
      {R"({"remoteConfig": {"timeoutSeconds": 86400}})", "remoteConfig.timeoutSeconds", false},
      {R"({"remoteConfig": {"timeoutSeconds": 0.001}})", "remoteConfig.timeoutSeconds", true},
      {R"({"webView": {"scriptTimeLimitSeconds": 0}})", "webView.scriptTimeLimitSeconds", false},
      {R"({"webView": {"scriptTimeLimitSeconds": 1e9}})", "webView.scriptTimeLimitSeconds", false},
      {R"({"webView": {"scriptTimeLimitSeconds": 60}})", "webView.scriptTimeLimitSeconds", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.override);
    auto result = Load(c.override);
    ASSERT_EQ(result.Ok(), c.ok) << result.error;
    if (c.ok) continue;
    EXPECT_EQ(result.error.rfind((dir / "services.json").string() + ": " + c.key + ": expected a ", 0), 0u)
        << result.error;
    EXPECT_EQ(result.error.find('\n'), std::string::npos) << "one line";
  }
}

// Settings built straight from JSON never pass through the loader's checks, so RecordMaxBytes has
// to bound the value itself.
TEST_F(ServicesSettingsTest, TheRecordSizeOfSettingsMadeFromABareObjectIsHeldToItsRange) {
  // A null row means the key is left out, which gives the default. 12 is raised to the least,
  // 65536 is kept, and 1e300 comes down to the most; a double that large has to be bounded before
  // it becomes an integer, since converting it directly is undefined.
  const struct {
    nlohmann::json maxBytes;
    std::uintmax_t expected;
  } cases[] = {
      {nullptr, RECORD_BYTES_DEFAULT},
      {-1e300, RECORD_BYTES_LEAST},
      {12, RECORD_BYTES_LEAST},
      {65536, 65536},
      {1e300, RECORD_BYTES_MOST},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.maxBytes.dump());
    nlohmann::json root = nlohmann::json::object();
    // Indexing creates the records object on the way, so the root can start out empty.
    if (!c.maxBytes.is_null()) root["records"]["maxBytes"] = c.maxBytes;
    EXPECT_EQ(ServicesSettings(root).RecordMaxBytes(), c.expected);
  }
}

TEST_F(ServicesSettingsTest, AFileThatDoesNotParseIsRefusedAndAMissingOverrideIsFine) {
  auto broken = Load(R"({"mediation": {)");
  ASSERT_FALSE(broken.Ok());
  EXPECT_NE(broken.error.find("services.json: does not parse"), std::string::npos) << broken.error;

  // A data folder without a settings file is the ordinary case, so its absence is not an error.
  auto none = LoadServicesSettings(dir / "builtin.json", dir / "absent.json");
  EXPECT_TRUE(none.Ok()) << none.error;
}

TEST_F(ServicesSettingsTest, ANumberBeyondADoubleIsRefusedLikeAFileThatDoesNotParse) {
  // A double ends near 1.8e308. The JSON library reports such a number with a different exception
  // from a syntax error, and both must end in the same refusal. The second text hides the number
  // in a list under a key the built-in file lacks, so only parsing can catch it.
  for (const char* text : {R"({"ipLookup": {"timeoutSeconds": 1e400}})", R"({"extra": [-1E999]})"}) {
    SCOPED_TRACE(text);
    auto result = Load(text);
    ASSERT_FALSE(result.Ok());
    EXPECT_NE(result.error.find("services.json: does not parse"), std::string::npos) << result.error;
    EXPECT_EQ(result.error.find('\n'), std::string::npos) << "one line";
  }
}

TEST_F(ServicesSettingsTest, APresetMergesUnderTheDataFoldersFileAndAnUnknownOneIsRefused) {
  const auto names = ServicesPresetNames();
  ASSERT_FALSE(names.empty());
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    // Given as an optional, the first argument is the data folder; as a plain path it is the
    // built-in file. This folder does not exist, so each preset is tried on the built-in values
    // alone.
    auto result = LoadServicesSettings(std::optional<fs::path>(dir / "no-such-folder"), name);
    EXPECT_TRUE(result.Ok()) << result.error;
  }
  // no-fill empties every format; the person's own file still wins over the preset.
  Write("services.json", R"({"mediation": {"rewarded": {"fill": 0.5}}})");
  // Three layers meet here: the interstitial fill of 0 comes from the preset, the rewarded fill of
  // 0.5 from the data folder, and the load latency from the game's own built-in file.
  auto merged = LoadServicesSettings(std::optional<fs::path>(dir), "no-fill");
  ASSERT_TRUE(merged.Ok()) << merged.error;
  ServicesSettings s(merged.settings);
  EXPECT_EQ(s.Number("mediation.interstitial.fill", -1), 0.0);
  EXPECT_EQ(s.Number("mediation.rewarded.fill", -1), 0.5);
  EXPECT_EQ(s.Number("mediation.interstitial.loadLatencySeconds", -1), 0.5) << "the built-in values under it stay";

  auto unknown = LoadServicesSettings(std::optional<fs::path>(dir), "no-such-preset");
  EXPECT_EQ(unknown.error, "unknown services preset 'no-such-preset'");
  EXPECT_FALSE(ServicesPresetFile("../services").has_value()) << "a preset is a name, not a path";
}

TEST_F(ServicesSettingsTest, APresetsRemoteConfigFileIsFoundInTheContentFolderWhereverTheRunStarts) {
  auto result = LoadServicesSettings(std::optional<fs::path>(dir / "none"), "remote-config-garbage");
  ASSERT_TRUE(result.Ok()) << result.error;
  // A relative path would be looked up from the working directory, so the loaded value must
  // already be absolute and point at a real file.
  const fs::path source = ServicesSettings(result.settings).Text("remoteConfig.source", "");
  EXPECT_TRUE(source.is_absolute()) << source;
  EXPECT_TRUE(fs::is_regular_file(source)) << source;
}

TEST_F(ServicesSettingsTest, ABuiltInNumberWithoutBoundsOrAListWithoutAShapeIsRefused) {
  for (const char* extra : {R"("timeoutSeconds": 5, "unbounded": 3)", R"("timeoutSeconds": 5, "shapeless": [])"}) {
    SCOPED_TRACE(extra);
    Write("thin.json", std::string(R"({"records": {"maxBytes": 4096}, "remoteConfig": {"source": ""},
      "analyticsBackend": {"initializeSucceeds": true},
      "mediation": {"consentRegion": false, "consentAnswer": "accept", "interstitial": {"fill": 1},
                    "rewarded": {"fill": 1}, "banner": {"fill": 1}},
      "ipLookup": {"services": [], )") + extra + "}}");
    auto result = LoadServicesSettings(dir / "thin.json", std::nullopt);
    ASSERT_FALSE(result.Ok());
    EXPECT_NE(result.error.find("thin.json: ipLookup."), std::string::npos) << result.error;
    EXPECT_NE(result.error.find("in services-bounds.json"), std::string::npos) << result.error;
  }
}

TEST_F(ServicesSettingsTest, TheBuiltInFileMustHoldTheFixedKeys) {
  // The file has one ipLookup key but not the other, and with no override to fill the gap the
  // error names the full path of the absent key.
  auto result = LoadServicesSettings(Write("thin.json", R"({"ipLookup": {"services": []}})"), std::nullopt);
  ASSERT_FALSE(result.Ok());
  EXPECT_NE(result.error.find("ipLookup.timeoutSeconds: missing"), std::string::npos) << result.error;
  // The game's own file has them all.
  auto shipped = LoadServicesSettings(std::optional<fs::path>());
  EXPECT_TRUE(shipped.Ok()) << shipped.error;
}

}  // namespace
}  // namespace Sdk::Settings
