// The described recipe of a synthesised sound effect (layers of tones and filtered noise, each
// with a sweep and an envelope) and of a looping music track (chords per bar, voices that play
// them), read from JSON. Reading checks everything and says what is wrong; rendering is Synth.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Engine::Audio {

enum class Wave { Sine, Triangle, Square, Saw, WhiteNoise, BrownNoise };
enum class FilterKind { None, LowPass, HighPass, BandPass };

// Rise over `attack`, stay for `hold`, fall over `decay` with the shape (1 - x)^curve.
struct Envelope {
  float attack = 0.005f;
  float hold = 0.0f;
  float decay = 0.2f;
  float curve = 2.0f;
  float Length() const { return attack + hold + decay; }
};

struct Layer {
  Wave wave = Wave::Sine;
  float startFrequency = 440.0f;  // Hz, swept exponentially to endFrequency over the layer
  float endFrequency = 440.0f;
  FilterKind filter = FilterKind::None;
  float startCutoff = 1000.0f;  // Hz, swept exponentially like the frequency
  float endCutoff = 1000.0f;
  float resonance = 0.7f;  // the filter's Q
  float gain = 0.5f;
  float delay = 0.0f;  // seconds from the start of the effect
  Envelope envelope;
  unsigned seed = 1;  // of the noise
  float Length() const { return delay + envelope.Length(); }
};

struct EffectRecipe {
  std::string name;
  std::vector<Layer> layers;
  float Length() const;
};

// One voice of the music: at every `every` beats of a bar it plays the bar's chord (no pattern)
// or the next chord note of `pattern` (indices into the chord, wrapping an octave up).
struct MusicVoice {
  Wave wave = Wave::Sine;
  float gain = 0.1f;
  int octave = 0;  // semitones × 12 added to the chord's notes
  float every = 4.0f;
  std::vector<int> pattern;
  Envelope envelope;
  float pan = 0.0f;     // -1 left .. 1 right
  float detune = 0.0f;  // a second copy this many semitones up, panned opposite
  FilterKind filter = FilterKind::None;
  float cutoff = 2000.0f;
};

struct MusicRecipe {
  std::string track;
  float bpm = 72.0f;
  int beatsPerBar = 4;
  std::vector<std::vector<int>> bars;  // MIDI note numbers of each bar's chord
  std::vector<MusicVoice> voices;
  float LoopSeconds() const { return static_cast<float>(bars.size()) * beatsPerBar * 60.0f / bpm; }
};

// Both answer nothing and fill `error` (one line naming the bad field) for a bad recipe.
std::optional<EffectRecipe> ParseEffectRecipe(const std::string& name, const nlohmann::json& json, std::string* error);
std::optional<MusicRecipe> ParseMusicRecipe(const nlohmann::json& json, std::string* error);

// "A3", "C#4", "Eb2" as a MIDI note number (A4 = 69); nothing for a name that is not a note.
std::optional<int> NoteNumber(const std::string& name);
float NoteFrequency(float note);

}  // namespace Engine::Audio
