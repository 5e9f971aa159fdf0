/*
 * Turns the audio content into one SoundCues value in a single pass, with a default standing in
 * wherever a key is absent. Load walks the effects first, then the music, then the spin, step and
 * mix settings, and nearly all of its numbers pass through Optional. Cue is the lookup used
 * afterwards and answers for unknown names too.
 */
#include "game/audio/SoundCues.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace Game::Scripts::Audio {

namespace {

// Optional keys answer the fallback quietly; a key that is there is read (and checked) as usual.
float Optional(const Engine::ContentData& data, const std::string& path, float fallback, float min, float max) {
  return data.Node(path) ? data.Number(path, fallback, min, max) : fallback;
}

StepTuning ReadSteps(const Engine::ContentData& data, const std::string& key) {
  StepTuning steps;
  steps.pitchStep = Optional(data, key + ".pitchStep", 0.0f, 0.0f, 1.0f);
  // The count arrives as a float and is cut to a whole number, so 3.9 gives 3 steps.
  steps.maxSteps = static_cast<int>(Optional(data, key + ".maxSteps", 0.0f, 0.0f, 48.0f));
  return steps;
}

}  // namespace

SoundCues SoundCues::Load(const Engine::ContentData& data) {
  SoundCues cues;
  if (const nlohmann::json* effects = data.Node("effects"); effects && effects->is_object()) {
    for (const auto& [name, entry] : effects->items()) {
      std::string error;
      auto recipe = Engine::Audio::ParseEffectRecipe(name, entry, &error);
      if (!recipe) {
        Engine::Log::Warning("Audio: " + data.Name() + ": " + error + "; that effect stays silent");
        // Skips both maps, so a name whose recipe failed has no tuning either and Cue answers the
        // plain one for it.
        continue;
      }
      cues.recipes.emplace(name, std::move(*recipe));
      CueTuning tuning;
      tuning.volume = Optional(data, "effects." + name + ".volume", 1.0f, 0.0f, 1.0f);
      tuning.maxVoices = static_cast<int>(Optional(data, "effects." + name + ".maxVoices", 4.0f, 1.0f, 16.0f));
      tuning.pitchJitter = Optional(data, "effects." + name + ".pitchJitter", 0.0f, 0.0f, 0.5f);
      tuning.minGapSeconds = Optional(data, "effects." + name + ".minGapSeconds", 0.0f, 0.0f, 10.0f);
      cues.cues.emplace(name, tuning);
    }
  }
  if (const nlohmann::json* music = data.Node("music")) {
    std::string error;
    cues.music = Engine::Audio::ParseMusicRecipe(*music, &error);
    if (!cues.music) Engine::Log::Warning("Audio: " + data.Name() + ": " + error + "; the game plays without music");
    if (data.Node("music.track")) cues.track = data.Text("music.track", "music");
    // Tuning is read even when the recipe failed; an empty `music` is what marks the missing loop.
    cues.musicTuning.volume = Optional(data, "music.volume", 0.35f, 0.0f, 1.0f);
    cues.musicTuning.fadeInSeconds = Optional(data, "music.fadeInSeconds", 2.0f, 0.0f, 30.0f);
    cues.musicTuning.fadeOutSeconds = Optional(data, "music.fadeOutSeconds", 0.3f, 0.0f, 30.0f);
  }
  SpinTuning& spin = cues.spin;
  spin.radiansPerWhoosh = Optional(data, "spin.radiansPerWhoosh", spin.radiansPerWhoosh, 0.5f, 50.0f);
  spin.minSpeed = Optional(data, "spin.minSpeed", spin.minSpeed, 0.0f, 100.0f);
  // Needs minSpeed read first, since a given fullSpeed is checked against it: with minSpeed 2 the
  // lower bound is 2.01, which keeps the two apart.
  spin.fullSpeed = Optional(data, "spin.fullSpeed", spin.fullSpeed, spin.minSpeed + 0.01f, 200.0f);
  // Both ends change together or not at all: a list of one or three numbers leaves 0.8 and 1.7 in
  // place.
  if (data.Node("spin.pitch"))
    if (auto range = data.Numbers("spin.pitch"); range.size() == 2) spin.pitchLow = range[0], spin.pitchHigh = range[1];
  if (data.Node("spin.volume"))
    if (auto range = data.Numbers("spin.volume"); range.size() == 2) spin.volumeLow = range[0], spin.volumeHigh = range[1];
  cues.roll = ReadSteps(data, "roll");
  cues.coin = ReadSteps(data, "coin");
  // Must follow ReadSteps, which replaces the whole struct. Only coins read this key; rolls keep
  // the struct's 0.5.
  cues.coin.newRunAfterSeconds = Optional(data, "coin.newFlightAfterSeconds", 0.5f, 0.0f, 60.0f);
  cues.groundThudVolume = Optional(data, "groundThudVolume", cues.groundThudVolume, 0.0f, 1.0f);
  cues.effectsGain = Optional(data, "effectsGain", cues.effectsGain, 0.0f, 1.0f);
  cues.panWidth = Optional(data, "panWidth", cues.panWidth, 0.0f, 1.0f);
  cues.breakRepeatSeconds = Optional(data, "breakRepeatSeconds", cues.breakRepeatSeconds, 0.0f, 5.0f);
  return cues;
}

const CueTuning& SoundCues::Cue(const std::string& name) const {
  // Static, because the caller gets a reference that has to outlive this call.
  static const CueTuning PLAIN{};
  auto it = cues.find(name);
  return it == cues.end() ? PLAIN : it->second;
}

}  // namespace Game::Scripts::Audio
