// The synthesiser and its recipes: bad recipes are refused with the field named, effects have
// the length, shape and sweep their recipe describes, and the music loop has no seam.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/Synth.h"

namespace {

using namespace Engine::Audio;
using nlohmann::json;

// Wraps the layers in a recipe named "test". If parsing fails, the error is recorded and an empty
// recipe is returned, so the caller never dereferences an empty optional.
EffectRecipe Effect(const json& layers) {
  std::string error;
  auto recipe = ParseEffectRecipe("test", json{{"layers", layers}}, &error);
  EXPECT_TRUE(recipe) << error;
  return recipe.value_or(EffectRecipe{});
}

// Sign changes per second over [from, to) of a mono sound, in seconds.
double CrossingRate(const Sound& s, double from, double to) {
  // The window becomes sample indices a to b. Counting starts at a + 1 because each sample is
  // compared with the one before it.
  const auto a = static_cast<std::size_t>(from * s.sampleRate), b = static_cast<std::size_t>(to * s.sampleRate);
  int crossings = 0;
  // Zero counts as positive, so a wave passing through an exact zero is counted once. A sine
  // crosses twice per cycle, which is why the tests expect 2 * frequency.
  for (std::size_t i = a + 1; i < b; ++i) crossings += (s.samples[i - 1] < 0) != (s.samples[i] < 0);
  return crossings / (to - from);
}

TEST(EffectRecipe, BadRecipesAreRefusedNamingTheField) {
  struct Case {
    const char* what;
    json recipe;
    // A piece of text to look for in the error. Where it carries an index, as in layers[1].filter,
    // it also checks that the right layer is blamed and not just the first.
    const char* field;
  } cases[] = {
      {"no layers", json{{"layers", json::array()}}, "layers"},
      {"unknown wave", json{{"layers", {{{"wave", "kazoo"}}}}}, "layers[0].wave"},
      {"sweep out of range", json{{"layers", {{{"frequency", json{100, 40000}}}}}}, "frequency"},
      {"sweep of three", json{{"layers", {{{"cutoff", json{100, 200, 300}}}}}}, "cutoff"},
      {"text for a number", json{{"layers", {{{"gain", "loud"}}}}}, "gain"},
      {"no length", json{{"layers", {{{"attack", 0}, {"decay", 0}}}}}, "decay"},
      {"second layer bad", json{{"layers", {{{"wave", "sine"}}, {{"filter", "notch"}}}}}, "layers[1].filter"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseEffectRecipe("crash", c.recipe, &error)) << c.what;
    EXPECT_NE(error.find(c.field), std::string::npos) << c.what << ": " << error;
    // Searching backwards from position 0 can only match at the very start, so a result of 0 means
    // that the message begins with the effect's name.
    EXPECT_EQ(error.rfind("crash", 0), 0u) << c.what << ": the message names the effect: " << error;
  }
}

TEST(EffectRecipe, NoteNamesReadAsMidiNumbers) {
  EXPECT_EQ(NoteNumber("A4"), 69);
  EXPECT_EQ(NoteNumber("C4"), 60);
  EXPECT_EQ(NoteNumber("C#4"), 61);
  // A flat lowers the note by one: E3 is 52, so Eb3 is 51, just as the sharp above raises C4 from
  // 60 to 61.
  EXPECT_EQ(NoteNumber("Eb3"), 51);
  // H is not a note letter here, a name without an octave is refused, and so is an octave of two
  // digits.
  EXPECT_EQ(NoteNumber("H2"), std::nullopt);
  EXPECT_EQ(NoteNumber("A"), std::nullopt);
  EXPECT_EQ(NoteNumber("A10"), std::nullopt);
  // 57 is twelve semitones below A4 at 69, one octave, so 440 Hz is halved.
  EXPECT_NEAR(NoteFrequency(57), 220.0f, 1e-3f);
}

TEST(Synth, AnEffectLastsItsLongestLayerAndStartsAndEndsInSilence) {
  // The first layer lasts 0.01 + 0.2 = 0.21 s. The second ends at 0.1 + 0.01 + 0.19 = 0.3 s with
  // its delay counted, and that sets the length of the effect.
  const Sound s = RenderEffect(Effect({{{"wave", "sine"}, {"frequency", 440}, {"attack", 0.01}, {"decay", 0.2}},
                                       {{"wave", "white"}, {"delay", 0.1}, {"attack", 0.01}, {"decay", 0.19}, {"gain", 2.0}}}));
  EXPECT_EQ(s.channels, 1);
  // One frame of slack allows for rounding the length to whole frames.
  EXPECT_NEAR(s.Seconds(), 0.3, 1.0 / s.sampleRate + 1e-9);
  EXPECT_LE(s.Peak(), 0.95f + 1e-6f) << "loud recipes are limited, not clipped";
  EXPECT_GT(s.Peak(), 0.5f);
  EXPECT_LT(std::fabs(s.samples.front()), 0.01f);
  EXPECT_LT(std::fabs(s.samples.back()), 0.01f) << "the envelopes close, so a voice ends without a click";
}

TEST(Synth, SweepsAndFiltersGoTheWayTheRecipeSays) {
  const Sound up = RenderEffect(Effect({{{"wave", "sine"}, {"frequency", json{200, 3200}}, {"attack", 0.001}, {"hold", 1.0}, {"decay", 0.001}}}));
  // The sweep moves by equal ratios, not equal steps. From 200 to 3200 Hz is a factor of 16, so a
  // twentieth of the way in it is near 200 * 16^0.05 = 230 Hz. A straight line would be at 350 Hz
  // there, outside the tolerance.
  EXPECT_NEAR(CrossingRate(up, 0.0, 0.1), 2 * 230.0, 60.0) << "starts near 200 Hz";
  EXPECT_NEAR(CrossingRate(up, 0.9, 1.0), 2 * 2900.0, 500.0) << "ends near 3200 Hz";

  auto noise = [](const char* filter) {
    return RenderEffect(Effect({{{"wave", "white"}, {"filter", filter}, {"cutoff", 800}, {"attack", 0.001}, {"hold", 0.5}, {"decay", 0.001}}}));
  };
  // The window from 0.05 to 0.45 s lies inside the half-second hold, clear of the attack and the
  // decay. The three sounds differ only in their filter, so the crossing rate shows which part of
  // the noise was kept.
  const double low = CrossingRate(noise("lowpass"), 0.05, 0.45);
  const double band = CrossingRate(noise("bandpass"), 0.05, 0.45);
  const double high = CrossingRate(noise("highpass"), 0.05, 0.45);
  EXPECT_LT(low, band);
  EXPECT_LT(band, high);
  EXPECT_LT(low, 2 * 1200.0) << "a low-passed noise keeps little above its cutoff";
}

TEST(Synth, TheMusicLoopHasItsLengthAndNoSeam) {
  std::string error;
  // At 120 bpm a beat is 0.5 s, so the second bar starts at 2 s. Its pad lasts 0.2 + 3.0 = 3.2 s
  // and ends at 5.2 s, and the 1.2 s beyond the four-second loop must be carried round to the
  // start.
  auto recipe = ParseMusicRecipe(json{{"bpm", 120},
                                      {"beatsPerBar", 4},
                                      {"bars", {{"A3", "C4", "E4"}, {"F3", "A3", "C4"}}},
                                      // A long pad on the last bar rings on past the end of the loop.
                                      {"voices", {{{"wave", "triangle"}, {"every", 4}, {"attack", 0.2}, {"decay", 3.0}, {"pan", 0.5}}}}},
                                 &error);
  ASSERT_TRUE(recipe) << error;
  const Sound s = RenderMusic(*recipe);
  EXPECT_EQ(s.channels, 2);
  EXPECT_EQ(s.Frames(), static_cast<std::size_t>(4.0 * s.sampleRate)) << "two bars of four beats at 120 bpm";
  EXPECT_LE(s.Peak(), 0.9f + 1e-6f);
  EXPECT_GT(s.Peak(), 0.1f);
  // Across the loop point the wave moves no more than it does between any two frames inside.
  float largestStep = 0;
  // Left samples sit at the even indices, so this finds the biggest jump between neighbouring
  // frames on the left side, as a measure for the seam below.
  for (std::size_t f = 1; f < s.Frames(); ++f) largestStep = std::fmax(largestStep, std::fabs(s.samples[f * 2] - s.samples[(f - 1) * 2]));
  const float seam = std::fabs(s.samples[0] - s.samples[(s.Frames() - 1) * 2]);
  EXPECT_LE(seam, largestStep * 1.5f);
  // Frame 100 falls early in the 0.2 s attack of the first pad, where a loop without the
  // carried-over tail would be close to silent.
  EXPECT_GT(std::fabs(s.samples[100 * 2]), 1e-4f) << "the last bar's tail is heard at the start";
  // The pad is panned right: its copy there is louder.
  double left = 0, right = 0;
  // Absolute values are summed because the positive and negative halves of the wave would
  // otherwise cancel out.
  for (std::size_t f = 0; f < s.Frames(); ++f) left += std::fabs(s.samples[f * 2]), right += std::fabs(s.samples[f * 2 + 1]);
  EXPECT_GT(right, left * 1.5);
}

TEST(Synth, BadMusicIsRefusedNamingTheField) {
  struct Case {
    json recipe;
    // Each recipe has one thing wrong, so the field to expect is unambiguous. A bad note is
    // reported by its bar: X9 is the second note, yet the message names bars[0].
    const char* field;
  } cases[] = {
      {json{{"bars", json::array()}, {"voices", {{{"wave", "sine"}}}}}, "bars"},
      {json{{"bars", json::array({json::array({"A3", "X9"})})}, {"voices", {{{"wave", "sine"}}}}}, "bars[0]"},
      {json{{"bars", {{"A3"}}}, {"voices", json::array()}}, "voices"},
      {json{{"bars", {{"A3"}}}, {"voices", {{{"pattern", {0, -1}}}}}}, "voices[0].pattern"},
      {json{{"bars", {{"A3"}}}, {"bpm", 1000}, {"voices", {{{"wave", "sine"}}}}}, "bpm"},
  };
  for (const Case& c : cases) {
    std::string error;
    // The cases have no label, so a failure prints the whole recipe.
    EXPECT_FALSE(ParseMusicRecipe(c.recipe, &error)) << c.recipe.dump();
    EXPECT_NE(error.find(c.field), std::string::npos) << error;
  }
}

}  // namespace
