/*
 * Turns JSON descriptions of effects and music into checked recipe structs, and note names into
 * numbers and frequencies. Both parsers hand a Reader from field to field; it fills absent fields
 * with defaults and remembers the first failure. Parsing carries on only while the Reader is ok,
 * and a single bad field discards the whole recipe, so a caller gets a complete recipe or nullopt
 * with one message.
 */
#include "engine/audio/SoundRecipe.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace Engine::Audio {

namespace {

using Json = nlohmann::json;

// Reading fails with the first bad field; `where` names it for the message.
struct Reader {
  // May be null when the caller wants no message; Fail checks before writing.
  std::string* error;
  std::string where;
  bool ok = true;

  // Only the first failure is kept, so the message names the original cause and not a later
  // consequence. The result reads like "music.voices[0].gain: not a number".
  void Fail(const std::string& field, const std::string& what) {
    if (!ok) return;
    ok = false;
    if (error) *error = where + "." + field + ": " + what;
  }

  // An absent field gives the fallback without a range check. An out-of-range value is still
  // returned, so the result counts only while `ok` holds.
  float Number(const Json& object, const std::string& field, float fallback, float min, float max) {
    auto it = object.find(field);
    if (it == object.end()) return fallback;
    if (!it->is_number()) {
      Fail(field, "not a number");
      return fallback;
    }
    const float value = it->get<float>();
    // Written as a negated "inside" test so that NaN, which fails both comparisons, is refused
    // too.
    if (!(value >= min && value <= max)) Fail(field, "out of range " + Text(min) + ".." + Text(max));
    return value;
  }

  // A number, or [start, end] for a sweep.
  void Sweep(const Json& object, const std::string& field, float fallback, float min, float max, float* start, float* end) {
    *start = *end = fallback;
    auto it = object.find(field);
    if (it == object.end()) return;
    if (it->is_array()) {
      if (it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number()) {
        Fail(field, "a sweep is [start, end]");
        return;
      }
      *start = (*it)[0].get<float>();
      *end = (*it)[1].get<float>();
    } else if (it->is_number()) {
      *start = *end = it->get<float>();
    } else {
      Fail(field, "not a number or [start, end]");
      return;
    }
    // Each end is checked on its own and their order is free, so a falling sweep such as [800,
    // 200] is valid.
    if (!(*start >= min && *start <= max && *end >= min && *end <= max))
      Fail(field, "out of range " + Text(min) + ".." + Text(max));
  }

  // Trims to_string's fixed six decimals for messages: 0.125000 becomes "0.125", and 20.000000
  // first becomes "20." and then "20".
  static std::string Text(float v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
  }

  // A value that is not a string ends in the same message as an unknown name.
  Wave ReadWave(const Json& object, Wave fallback) {
    auto it = object.find("wave");
    if (it == object.end()) return fallback;
    const std::string name = it->is_string() ? it->get<std::string>() : "";
    if (name == "sine") return Wave::Sine;
    if (name == "triangle") return Wave::Triangle;
    if (name == "square") return Wave::Square;
    if (name == "saw") return Wave::Saw;
    if (name == "white") return Wave::WhiteNoise;
    if (name == "brown") return Wave::BrownNoise;
    Fail("wave", "one of sine, triangle, square, saw, white, brown");
    return fallback;
  }

  FilterKind ReadFilter(const Json& object) {
    auto it = object.find("filter");
    if (it == object.end()) return FilterKind::None;
    const std::string name = it->is_string() ? it->get<std::string>() : "";
    if (name == "none") return FilterKind::None;
    if (name == "lowpass") return FilterKind::LowPass;
    if (name == "highpass") return FilterKind::HighPass;
    if (name == "bandpass") return FilterKind::BandPass;
    Fail("filter", "one of none, lowpass, highpass, bandpass");
    return FilterKind::None;
  }

  Envelope ReadEnvelope(const Json& object) {
    Envelope e;
    e.attack = Number(object, "attack", e.attack, 0.0f, 10.0f);
    e.hold = Number(object, "hold", e.hold, 0.0f, 60.0f);
    e.decay = Number(object, "decay", e.decay, 0.0f, 10.0f);
    e.curve = Number(object, "curve", e.curve, 0.1f, 10.0f);
    // Attack, hold and decay may each be zero, but the envelope as a whole must last some time.
    // The check waits for `ok` because the length means nothing once a field was refused.
    if (ok && e.Length() <= 0.0f) Fail("decay", "the envelope has no length");
    return e;
  }
};

}  // namespace

// Layers sound together, so the effect lasts as long as its longest layer, not their sum; no
// layers give 0.
float EffectRecipe::Length() const {
  float length = 0;
  for (const Layer& layer : layers) length = std::max(length, layer.Length());
  return length;
}

std::optional<EffectRecipe> ParseEffectRecipe(const std::string& name, const nlohmann::json& json, std::string* error) {
  Reader read{error, name};
  if (!json.is_object() || !json.contains("layers") || !json["layers"].is_array() || json["layers"].empty()) {
    read.Fail("layers", "an effect needs a list of one or more layers");
    return std::nullopt;
  }
  EffectRecipe recipe;
  recipe.name = name;
  const Json& layers = json["layers"];
  for (std::size_t i = 0; i < layers.size() && read.ok; ++i) {
    // Set before the layer's fields are read, so failures name the right entry, such as
    // "layers[2]".
    read.where = name + ".layers[" + std::to_string(i) + "]";
    if (!layers[i].is_object()) {
      read.Fail("", "a layer is an object");
      break;
    }
    const Json& l = layers[i];
    Layer layer;
    layer.wave = read.ReadWave(l, layer.wave);
    // The start default serves for both ends, so a layer without "frequency" holds a steady pitch.
    // It is passed by value, so writing through the start pointer cannot disturb it. "cutoff"
    // works the same way.
    read.Sweep(l, "frequency", layer.startFrequency, 20.0f, 20000.0f, &layer.startFrequency, &layer.endFrequency);
    layer.filter = read.ReadFilter(l);
    read.Sweep(l, "cutoff", layer.startCutoff, 20.0f, 20000.0f, &layer.startCutoff, &layer.endCutoff);
    layer.resonance = read.Number(l, "resonance", layer.resonance, 0.1f, 20.0f);
    layer.gain = read.Number(l, "gain", layer.gain, 0.0f, 2.0f);
    layer.delay = read.Number(l, "delay", layer.delay, 0.0f, 10.0f);
    layer.envelope = read.ReadEnvelope(l);
    // The default is the layer's position plus one, so layers that name no seed get 1, 2, 3 and so
    // on. The 1e6 limit stays well below 2^24, up to which a float holds whole numbers exactly.
    layer.seed = static_cast<unsigned>(read.Number(l, "seed", static_cast<float>(i + 1), 0.0f, 1e6f));
    recipe.layers.push_back(layer);
  }
  if (!read.ok) return std::nullopt;
  return recipe;
}

std::optional<MusicRecipe> ParseMusicRecipe(const nlohmann::json& json, std::string* error) {
  Reader read{error, "music"};
  if (!json.is_object()) {
    read.Fail("", "the music is an object");
    return std::nullopt;
  }
  MusicRecipe recipe;
  recipe.track = json.value("track", std::string("music"));
  recipe.bpm = read.Number(json, "bpm", recipe.bpm, 20.0f, 300.0f);
  // Read as a float and cut to a whole number, so 3.5 passes the range check and becomes 3.
  // "octave" below is cut towards zero in the same way.
  recipe.beatsPerBar = static_cast<int>(read.Number(json, "beatsPerBar", 4.0f, 1.0f, 16.0f));
  const auto bars = json.find("bars");
  if (bars == json.end() || !bars->is_array() || bars->empty() || bars->size() > 64) {
    read.Fail("bars", "a list of 1 to 64 chords");
    return std::nullopt;
  }
  for (std::size_t b = 0; b < bars->size() && read.ok; ++b) {
    const Json& chord = (*bars)[b];
    std::vector<int> notes;
    // A chord that is not a list leaves `notes` empty and is reported by the check after the loop.
    if (chord.is_array())
      for (const Json& n : chord) {
        const auto number = n.is_string() ? NoteNumber(n.get<std::string>()) : std::nullopt;
        if (!number) {
          read.Fail("bars[" + std::to_string(b) + "]", "notes are names like \"A3\" or \"C#4\"");
          break;
        }
        notes.push_back(*number);
      }
    if (read.ok && notes.empty()) read.Fail("bars[" + std::to_string(b) + "]", "a chord needs a note");
    recipe.bars.push_back(std::move(notes));
  }
  const auto voices = json.find("voices");
  if (read.ok && (voices == json.end() || !voices->is_array() || voices->empty())) read.Fail("voices", "a list of one or more voices");
  // `read.ok` must be tested first: when "voices" is missing, the iterator is end() and may not be
  // dereferenced, and by then a failure is already recorded.
  for (std::size_t i = 0; read.ok && i < voices->size(); ++i) {
    read.where = "music.voices[" + std::to_string(i) + "]";
    const Json& v = (*voices)[i];
    if (!v.is_object()) {
      read.Fail("", "a voice is an object");
      break;
    }
    MusicVoice voice;
    voice.wave = read.ReadWave(v, voice.wave);
    voice.gain = read.Number(v, "gain", voice.gain, 0.0f, 1.0f);
    voice.octave = static_cast<int>(read.Number(v, "octave", 0.0f, -3.0f, 3.0f));
    voice.every = read.Number(v, "every", voice.every, 0.125f, 64.0f);
    if (auto p = v.find("pattern"); p != v.end()) {
      if (!p->is_array()) read.Fail("pattern", "a list of chord-note indices");
      for (const Json& index : *p)
        if (index.is_number_integer() && index.get<int>() >= 0 && index.get<int>() < 32) voice.pattern.push_back(index.get<int>());
        else read.Fail("pattern", "indices are whole numbers 0..31");
    }
    voice.envelope = read.ReadEnvelope(v);
    voice.pan = read.Number(v, "pan", 0.0f, -1.0f, 1.0f);
    voice.detune = read.Number(v, "detune", 0.0f, 0.0f, 1.0f);
    voice.filter = read.ReadFilter(v);
    voice.cutoff = read.Number(v, "cutoff", voice.cutoff, 20.0f, 20000.0f);
    recipe.voices.push_back(voice);
  }
  if (!read.ok) return std::nullopt;
  return recipe;
}

// Accepts a letter in either case, an optional '#' or 'b', and one octave digit. "A3" gives (3 +
// 1) * 12 + 9 = 57 and "C#4" gives 60 + 1 = 61.
std::optional<int> NoteNumber(const std::string& name) {
  // Semitones above C, because octave numbers change at C and not at A; that is why A is 9 and C
  // is 0.
  static constexpr int STEPS[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (name.size() < 2) return std::nullopt;
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  if (letter < 'A' || letter > 'G') return std::nullopt;
  int semitone = STEPS[letter - 'A'];
  std::size_t i = 1;
  // Only the second character can be an accidental, so "bb3" is B flat: 11 - 1 + 48 = 58. "Cb4"
  // goes to -1 and lands on 59, the B below.
  if (name[i] == '#') ++semitone, ++i;
  else if (name[i] == 'b') --semitone, ++i;
  // The digit must be the last character. The size test runs first, so "C#" is refused before
  // name[i] is read past its end.
  if (i + 1 != name.size() || !std::isdigit(static_cast<unsigned char>(name[i]))) return std::nullopt;
  const int octave = name[i] - '0';
  return (octave + 1) * 12 + semitone;
}

// Equal temperament around note 69 (A4) at 440 Hz: 12 notes double the frequency, so 57 gives 220
// Hz. The note is a float, so pitches between two semitones work too.
float NoteFrequency(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

}  // namespace Engine::Audio
