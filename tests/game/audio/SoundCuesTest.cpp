// The sound content: the shipped file reads without a complaint, and a bad recipe costs only its
// own effect, with a warning that names it.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/audio/GameAudioController.h"
#include "game/audio/SoundCues.h"

namespace {

using Game::Scripts::Audio::SoundCues;

// Catches what is logged while sound content loads, so the tests can hold the parsed cues against
// the complaints. The sink is added on construction and removed on destruction, so a capture has
// to be declared before the load it watches. The member is initialised before the constructor's
// body uses it, although it is declared below.
class LogCapture {
 public:
  LogCapture() { Engine::Log::AddSink(sink); }
  ~LogCapture() { Engine::Log::RemoveSink(sink); }
  std::shared_ptr<Engine::MemoryLogSink> sink = std::make_shared<Engine::MemoryLogSink>();
};

TEST(SoundCues, TheShippedContentReadsWholeAndQuietly) {
  LogCapture log;
  const SoundCues cues = SoundCues::Load(Engine::ContentData::File(Game::Scripts::Audio::GameAudioController::CONTENT_FILE));
  EXPECT_TRUE(log.sink->entries.empty()) << log.sink->entries.front().message;
  EXPECT_TRUE(cues.music.has_value());
  // Equal counts mean no cue in the shipped file lost its recipe.
  EXPECT_EQ(cues.recipes.size(), cues.cues.size());
  for (const char* tier : {"break_tier0", "break_tier1", "break_tier2"}) EXPECT_TRUE(cues.recipes.count(tier)) << tier;
}

TEST(SoundCues, ABadRecipeLosesOnlyItsOwnEffect) {
  LogCapture log;
  // "tap" is valid, "coin" has a frequency that is refused, and the music has no bars: two faults,
  // so two warnings.
  const auto data = Engine::ContentData::FromText("audio.json", R"({
    "effects": {
      "tap": {"volume": 0.5, "maxVoices": 2, "layers": [{"wave": "sine", "frequency": 1000, "decay": 0.05}]},
      "coin": {"volume": 0.4, "layers": [{"wave": "sine", "frequency": 99999}]}
    },
    "music": {"bars": [], "voices": []}
  })");
  const SoundCues cues = SoundCues::Load(data);
  EXPECT_EQ(cues.recipes.count("tap"), 1u);
  EXPECT_EQ(cues.recipes.count("coin"), 0u);
  EXPECT_FLOAT_EQ(cues.Cue("tap").volume, 0.5f);
  EXPECT_EQ(cues.Cue("tap").maxVoices, 2);
  EXPECT_FALSE(cues.music.has_value());
  // The test stops on another count, because the checks below index both entries. They come in
  // reading order, effects before music.
  ASSERT_EQ(log.sink->entries.size(), 2u);
  EXPECT_NE(log.sink->entries[0].message.find("coin.layers[0].frequency"), std::string::npos) << log.sink->entries[0].message;
  EXPECT_NE(log.sink->entries[1].message.find("music.bars"), std::string::npos) << log.sink->entries[1].message;
}

}  // namespace
