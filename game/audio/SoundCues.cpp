#include "game/audio/SoundCues.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace Game::Scripts::Audio {

namespace {

StepTuning ReadSteps(const Engine::ContentData& data, const std::string& key) {
  StepTuning steps;
  steps.pitchStep = data.Number(key + ".pitchStep", 0.0f, 0.0f, 1.0f);
  steps.maxSteps = std::clamp(data.Integer(key + ".maxSteps", 0), 0, 48);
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
        continue;
      }
      cues.recipes.emplace(name, std::move(*recipe));
      CueTuning tuning;
      tuning.volume = data.Number("effects." + name + ".volume", 1.0f, 0.0f, 1.0f);
      tuning.maxVoices = std::clamp(data.Integer("effects." + name + ".maxVoices", 4), 1, 16);
      tuning.pitchJitter = data.Number("effects." + name + ".pitchJitter", 0.0f, 0.0f, 0.5f);
      tuning.minGapSeconds = data.Number("effects." + name + ".minGapSeconds", 0.0f, 0.0f, 10.0f);
      cues.cues.emplace(name, tuning);
    }
  }
  if (const nlohmann::json* music = data.Node("music")) {
    std::string error;
    cues.music = Engine::Audio::ParseMusicRecipe(*music, &error);
    if (!cues.music) Engine::Log::Warning("Audio: " + data.Name() + ": " + error + "; the game plays without music");
    cues.track = data.Text("music.track", "music");
    cues.musicTuning.volume = data.Number("music.volume", 0.35f, 0.0f, 1.0f);
    cues.musicTuning.fadeInSeconds = data.Number("music.fadeInSeconds", 2.0f, 0.0f, 30.0f);
    cues.musicTuning.fadeOutSeconds = data.Number("music.fadeOutSeconds", 0.3f, 0.0f, 30.0f);
  }
  SpinTuning& spin = cues.spin;
  spin.radiansPerWhoosh = data.Number("spin.radiansPerWhoosh", spin.radiansPerWhoosh, 0.5f, 50.0f);
  spin.minSpeed = data.Number("spin.minSpeed", spin.minSpeed, 0.0f, 100.0f);
  spin.fullSpeed = data.Number("spin.fullSpeed", spin.fullSpeed, spin.minSpeed + 0.01f, 200.0f);
  if (auto range = data.Numbers("spin.pitch"); range.size() == 2) spin.pitchLow = range[0], spin.pitchHigh = range[1];
  if (auto range = data.Numbers("spin.volume"); range.size() == 2) spin.volumeLow = range[0], spin.volumeHigh = range[1];
  cues.roll = ReadSteps(data, "roll");
  cues.coin = ReadSteps(data, "coin");
  cues.coin.newRunAfterSeconds = data.Number("coin.newFlightAfterSeconds", 0.5f, 0.0f, 60.0f);
  cues.groundThudVolume = data.Number("groundThudVolume", cues.groundThudVolume, 0.0f, 1.0f);
  cues.panWidth = data.Number("panWidth", cues.panWidth, 0.0f, 1.0f);
  cues.breakRepeatSeconds = data.Number("breakRepeatSeconds", cues.breakRepeatSeconds, 0.0f, 5.0f);
  return cues;
}

const CueTuning& SoundCues::Cue(const std::string& name) const {
  static const CueTuning PLAIN{};
  auto it = cues.find(name);
  return it == cues.end() ? PLAIN : it->second;
}

}  // namespace Game::Scripts::Audio
