// The built-in remote values: the shipped asset, the first asset of the folder, a field of the
// wrong type keeping its default, and no asset at all still answering every read.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "engine/assets/ContentData.h"
#include "engine/core/Log.h"
#include "services/remoteconfig/RCDefaultValues.h"
#include "support/GameTestWorld.h"

namespace Tarnwick::Ostravane::Production {
namespace {

namespace fs = std::filesystem;

// Compares the answers with the asset as parsed here rather than with fixed numbers, so the
// shipped values can change without touching the test. The key InterstitalRequestGaps must keep
// this spelling, which the asset uses.
TEST(RCDefaultValues, AnswersWhatTheShippedAssetHoldsAndTheGapCanBeSetForTheRun) {
  Game::Testing::GameTestWorld world;
  std::ifstream in(Engine::ContentData::ContentDirectory() / RCDefaultValues::RESOURCE_PATH / "RCDefaultValues.json");
  // With exceptions turned off, a missing or malformed file gives a discarded value, which the
  // is_object check below turns into a plain test failure.
  const nlohmann::json asset = nlohmann::json::parse(in, nullptr, false);
  ASSERT_TRUE(asset.is_object());
  EXPECT_EQ(RCDefaultValues::InterstitialRequestGaps(), asset["InterstitalRequestGaps"].get<std::vector<int>>());
  EXPECT_EQ(RCDefaultValues::RewardedRequestGaps(), asset["RewardedRequestGaps"].get<std::vector<int>>());
  EXPECT_EQ(RCDefaultValues::IsMopubEnabled(), asset["IsMopubEnabled"].get<bool>());
  const int shipped = asset["InterstitialShowGap"].get<int>();
  EXPECT_EQ(RCDefaultValues::InterstitialShowGap(), shipped);
  // Adding 15 makes the new gap differ from the shipped one whatever that is.
  RCDefaultValues::SetInterstitialShowGap(shipped + 15);
  EXPECT_EQ(RCDefaultValues::InterstitialShowGap(), shipped + 15);
  world.Relaunch();
  EXPECT_EQ(RCDefaultValues::InterstitialShowGap(), shipped) << "a new run reads the asset again";
}

TEST(RCDefaultValues, TheFirstAssetIsReadAWrongFieldKeepsItsDefaultAndNoAssetStillAnswers) {
  const fs::path dir = fs::temp_directory_path() / ("kf-rc-defaults-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  // One field of the right type, one of the wrong type, and RewardedRequestGaps left out.
  std::ofstream(dir / "a.json") << R"({"InterstitalRequestGaps": [1, 2], "InterstitialShowGap": "long", "IsMopubEnabled": false})";
  std::ofstream(dir / "b.json") << R"({"InterstitialShowGap": 99})";
  {
    Engine::ScopedLogCapture log;
    const auto data = RCDefaultValues::LoadFrom(dir);
    EXPECT_EQ(data.InterstitalRequestGaps, (std::vector<int>{1, 2}));
    // 30 is the built-in default, while 99 would mean that b.json had been read.
    EXPECT_EQ(data.InterstitialShowGap, 30) << "a text is not a gap, and b.json is not read";
    EXPECT_FALSE(data.IsMopubEnabled);
    // Only the field of the wrong type is logged. The absent RewardedRequestGaps passes without a
    // word.
    ASSERT_EQ(log.Sink().entries.size(), 1u);
    EXPECT_NE(log.Sink().entries[0].message.find("InterstitialShowGap"), std::string::npos);
  }
  {
    // A new capture starts with no entries, so the count below belongs to the absent folder alone.
    Engine::ScopedLogCapture log;
    const auto data = RCDefaultValues::LoadFrom(dir / "absent");
    EXPECT_EQ(data.InterstitialShowGap, 30);
    EXPECT_EQ(log.Sink().entries.size(), 1u) << "said once";
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace Tarnwick::Ostravane::Production
