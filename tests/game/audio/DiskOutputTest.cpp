// The real program renders a headless level through the library's file output: the mix is not
// silent with the sound on and is silent with both switches off.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <fstream>
#include <vector>

#include "app/ProgramProcess.h"

namespace {

namespace fs = std::filesystem;
using App::Testing::RunProgram;

// Plays one level on a fresh folder with the switches given, the mix going to a raw file; answers
// its 16-bit samples.
std::vector<std::int16_t> RenderLevel(const std::string& name, int sfx, int music) {
  const fs::path folder = App::Testing::FreshFolder("disk-" + name);
  const std::string data = (folder / "data").string();
  for (auto [key, value] : {std::pair{"SfxEnabled", sfx}, std::pair{"MusicEnabled", music}}) {
    const auto set = RunProgram({"store", "set", key, "int", std::to_string(value), "--data-dir", data}, folder);
    EXPECT_EQ(set.status, 0) << set.err;
  }
  const fs::path raw = folder / "mix.raw";
  ::setenv("SDL_AUDIODRIVER", "disk", 1);
  ::setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
  const auto run = RunProgram({"--headless", "--levels", "1", "--log-level", "error", "--data-dir", data}, folder);
  ::unsetenv("SDL_AUDIODRIVER");
  ::unsetenv("SDL_DISKAUDIOFILE");
  EXPECT_EQ(run.status, 0) << run.err;
  std::ifstream in(raw, std::ios::binary);
  std::vector<std::int16_t> samples;
  std::int16_t s = 0;
  while (in.read(reinterpret_cast<char*>(&s), sizeof s)) samples.push_back(s);
  fs::remove_all(folder);
  return samples;
}

int Peak(const std::vector<std::int16_t>& samples) {
  int peak = 0;
  for (std::int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return peak;
}

TEST(DiskOutput, ALevelIsHeardWithTheSoundOnAndSilentWithBothSwitchesOff) {
  const auto on = RenderLevel("on", 1, 1);
  ASSERT_GT(on.size(), 44100u / 10) << "the library wrote the mix as the level played";
  EXPECT_GT(Peak(on), 1000);

  const auto effectsOnly = RenderLevel("effects", 1, 0);
  EXPECT_GT(Peak(effectsOnly), 1000) << "the effects alone are heard";

  const auto off = RenderLevel("off", 0, 0);
  ASSERT_GT(off.size(), 44100u / 10);
  EXPECT_EQ(Peak(off), 0);
}

}  // namespace
