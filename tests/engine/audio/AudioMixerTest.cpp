// The mixer on the library's dummy output (no sound card): the voice limit under a burst, the
// cut of the oldest voice when every channel is busy, music states, and a device that cannot open.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace {

using namespace Engine::Audio;

// The environment's driver would win over the ones these tests ask for.
const bool DRIVER_FROM_TESTS = (::unsetenv("SDL_AUDIODRIVER"), true);

// A second of a quiet tone: long enough to be still sounding when a test looks.
Sound Tone(int channels = 1) {
  Sound s;
  s.channels = channels;
  // Channels are interleaved, so one second needs SAMPLE_RATE samples for each channel.
  s.samples.resize(static_cast<std::size_t>(SAMPLE_RATE * channels));
  // The index counts samples, not frames, so in a stereo tone the two sides of a frame are
  // neighbouring points of one sine. The peak is 0.2.
  for (std::size_t i = 0; i < s.samples.size(); ++i) s.samples[i] = 0.2f * std::sin(static_cast<float>(i) * 0.06f);
  return s;
}

// Returns a null pointer after recording a failure when the mixer does not open. ASSERT cannot be
// used in a function that returns a value, so callers assert on the result before using it.
std::unique_ptr<AudioMixer> OpenDummy(int voices = 24) {
  MixerOptions options;
  options.driver = "dummy";
  options.voices = voices;
  std::string error;
  auto mixer = AudioMixer::Open(options, &error);
  EXPECT_TRUE(mixer) << error;
  return mixer;
}

TEST(AudioMixer, ABurstOfThirtyKeepsToTheEffectsVoiceLimit) {
  auto mixer = OpenDummy();
  ASSERT_TRUE(mixer);
  // The limits of 4 and 2 lie well under the 24 voices of the mixer, so it is the effect's own
  // limit that holds the burst back and not a lack of channels.
  mixer->AddEffect("break", Tone(), 4);
  mixer->AddEffect("coin", Tone(), 2);
  // Every call must succeed, including the 26 made after the limit of four is reached: a new voice
  // is let in and the count still stays at four. The third argument climbs from 0.8 to 1.38 and
  // the last one alternates in sign.
  for (int i = 0; i < 30; ++i) EXPECT_TRUE(mixer->PlayEffect("break", 1.0f, 0.8f + 0.02f * static_cast<float>(i), i % 2 ? 0.5f : -0.5f));
  EXPECT_EQ(mixer->SoundingVoices("break"), 4);
  // Other effects still find free channels beside the burst.
  EXPECT_TRUE(mixer->PlayEffect("coin", 1.0f, 1.0f, 0.0f));
  EXPECT_EQ(mixer->SoundingVoices("coin"), 1);
  EXPECT_EQ(mixer->SoundingVoices(), 5);
  EXPECT_FALSE(mixer->PlayEffect("nothing", 1.0f, 1.0f, 0.0f));
  mixer->StopEffects();
  EXPECT_EQ(mixer->SoundingVoices(), 0);
}

TEST(AudioMixer, WhenEveryChannelIsBusyTheOldestVoiceGivesWay) {
  // Three channels against a limit of eight per effect, so the channels run out first. Three
  // voices of "a" fill them, and the one "b" takes a channel from "a", leaving 2 and 1.
  auto mixer = OpenDummy(3);
  ASSERT_TRUE(mixer);
  mixer->AddEffect("a", Tone(), 8);
  mixer->AddEffect("b", Tone(), 8);
  for (int i = 0; i < 3; ++i) mixer->PlayEffect("a", 1.0f, 1.0f, 0.0f);
  EXPECT_TRUE(mixer->PlayEffect("b", 1.0f, 1.0f, 0.0f));
  EXPECT_EQ(mixer->SoundingVoices("a"), 2);
  EXPECT_EQ(mixer->SoundingVoices("b"), 1);
}

TEST(AudioMixer, MusicPlaysPausesResumesFadesAndStops) {
  auto mixer = OpenDummy();
  ASSERT_TRUE(mixer);
  EXPECT_EQ(mixer->Music(), MusicState::Stopped);
  mixer->PlayMusic(0.0, 0.5f);
  EXPECT_EQ(mixer->Music(), MusicState::Stopped) << "nothing to play before a track is set";
  mixer->SetMusic(Tone(2));
  ASSERT_TRUE(mixer->HasMusic());
  mixer->PlayMusic(1.0, 0.5f);
  EXPECT_EQ(mixer->Music(), MusicState::Playing);
  mixer->PauseMusic();
  EXPECT_EQ(mixer->Music(), MusicState::Paused);
  mixer->ResumeMusic();
  EXPECT_EQ(mixer->Music(), MusicState::Playing);
  // The two-second fade has barely begun when the state is read on the next line. The stop with 0
  // that follows ends the music at once, even in the middle of a fade.
  mixer->StopMusic(2.0);
  EXPECT_EQ(mixer->Music(), MusicState::FadingOut);
  mixer->StopMusic(0.0);
  EXPECT_EQ(mixer->Music(), MusicState::Stopped);
  // Stopping does not discard the track: it plays again without another SetMusic.
  mixer->PlayMusic(0.0, 0.5f);
  mixer->PauseMusic();
  mixer->StopMusic(2.0);
  EXPECT_EQ(mixer->Music(), MusicState::Stopped) << "a paused track has nothing to fade";
}

TEST(AudioMixer, APileOfLoudVoicesBendsBelowFullScaleInsteadOfClipping) {
  // The process id in the name keeps test runs side by side from writing to the same file.
  const auto raw = std::filesystem::temp_directory_path() / ("kf-mix-" + std::to_string(::getpid()) + ".raw");
  ::setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
  {
    // The mixer lives only inside this block, so it is destroyed, and its output finished, before
    // the file is read back below.
    MixerOptions options;
    options.driver = "disk";
    std::string error;
    auto mixer = AudioMixer::Open(options, &error);
    ASSERT_TRUE(mixer) << error;
    Sound loud = Tone();
    for (float& s : loud.samples) s *= 4.5f;  // 0.9 of full scale
    mixer->AddEffect("loud", loud, 8);
    // Eight voices of 0.9 started together could add up to 7.2 times full scale, so without a
    // limiter the output would be far out of range.
    for (int i = 0; i < 8; ++i) mixer->PlayEffect("loud", 1.0f, 1.0f, 0.0f);
    // The file output writes at the pace of a sound card.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
  ::unsetenv("SDL_DISKAUDIOFILE");
  std::ifstream in(raw, std::ios::binary);
  int peak = 0;
  // The file is read as bare 16-bit samples with no header, until a read comes up short. Widening
  // to int before abs matters because 32768, the magnitude of the lowest sample, does not fit in
  // 16 bits.
  std::int16_t s = 0;
  while (in.read(reinterpret_cast<char*>(&s), sizeof s)) peak = std::max(peak, std::abs(static_cast<int>(s)));
  std::filesystem::remove(raw);
  EXPECT_GT(peak, 24000) << "eight voices at 0.9 are loud";
  // Full scale for 16 bits is 32767, so a clipped mix would reach it and fail here.
  EXPECT_LT(peak, 32000) << "and still kept off full scale";
}

TEST(AudioMixer, OneMixerAtATime) {
  auto first = OpenDummy();
  ASSERT_TRUE(first);
  std::string error;
  EXPECT_FALSE(AudioMixer::Open({.driver = "dummy"}, &error));
  EXPECT_NE(error.find("another"), std::string::npos) << error;
  // Destroying the first mixer frees the place, so the next Open succeeds within the same process.
  first.reset();
  EXPECT_TRUE(OpenDummy());
}

TEST(AudioSystem, ADeviceThatCannotOpenLeavesOneWarningAndNoMixer) {
  Engine::World world;
  auto sink = std::make_shared<Engine::MemoryLogSink>();
  Engine::Log::AddSink(sink);
  AudioSystem& audio = AudioSystem::Of(world);
  EXPECT_FALSE(audio.OpenDevice({.driver = "no-such-driver"}));
  EXPECT_EQ(audio.Mixer(), nullptr);
  // Removed before the second OpenDevice, so the count below covers the failed attempt alone. The
  // test's own shared pointer keeps the entries readable.
  Engine::Log::RemoveSink(sink);
  ASSERT_EQ(sink->entries.size(), 1u);
  EXPECT_EQ(sink->entries[0].severity, Engine::LogSeverity::Warning);
  EXPECT_NE(sink->entries[0].message.find("no audio device"), std::string::npos) << sink->entries[0].message;
  EXPECT_NE(sink->entries[0].message.find("no-such-driver"), std::string::npos) << "the library's reason is given";
  // The same system opens a device that exists.
  EXPECT_TRUE(audio.OpenDevice({.driver = "dummy"}));
  EXPECT_NE(audio.Mixer(), nullptr);
}

}  // namespace
