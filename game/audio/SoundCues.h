// What the game's sound is made of, read from content/data/audio.json: the recipe and playing
// tuning of every effect, how the spin, rolls and coins bend their effect, and the music. A bad
// recipe is logged and left out (that effect stays silent); the rest still plays.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "engine/assets/ContentData.h"
#include "engine/audio/SoundRecipe.h"

namespace Game::Scripts::Audio {

struct CueTuning {
  float volume = 1.0f;
  int maxVoices = 4;
  float pitchJitter = 0.0f;  // the pitch varies by up to ± this share
  // A repeat sooner than this (game seconds) is heard as the same sound and not started again.
  float minGapSeconds = 0.0f;
};

// How the spin turns into whooshes: one every `radiansPerWhoosh` turned while the body spins at
// least minSpeed rad/s, pitch and volume rising from the first to the second value up to fullSpeed.
struct SpinTuning {
  float radiansPerWhoosh = 3.1416f;
  float minSpeed = 2.0f;
  float fullSpeed = 12.0f;
  float pitchLow = 0.8f, pitchHigh = 1.7f;
  float volumeLow = 0.2f, volumeHigh = 0.75f;
};

// Each repeat within one run of them (rolls of a flight, coins of a flight) pitches up a step.
struct StepTuning {
  float pitchStep = 0.0f;
  int maxSteps = 0;
  float newRunAfterSeconds = 0.5f;
};

struct MusicTuning {
  float volume = 0.35f;
  float fadeInSeconds = 2.0f;
  float fadeOutSeconds = 0.3f;
};

struct SoundCues {
  std::map<std::string, Engine::Audio::EffectRecipe> recipes;
  std::map<std::string, CueTuning> cues;
  std::optional<Engine::Audio::MusicRecipe> music;
  std::string track = "music";
  MusicTuning musicTuning;
  SpinTuning spin;
  StepTuning roll;
  StepTuning coin;
  float groundThudVolume = 0.45f;
  // Several bones hitting one obstacle break it once per bone; a break of the same obstacle
  // within this many game seconds is the same crash.
  float breakRepeatSeconds = 0.25f;
  float panWidth = 0.7f;
  // Every effect's share of full scale in the mix (the record keeps the game's own volumes).
  float effectsGain = 0.45f;

  static SoundCues Load(const Engine::ContentData& data);
  // The tuning of `name`; an effect with no entry plays at full volume, unvaried.
  const CueTuning& Cue(const std::string& name) const;
};

}  // namespace Game::Scripts::Audio
