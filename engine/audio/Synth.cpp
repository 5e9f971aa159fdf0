/*
 * Builds sound by running an oscillator through a filter, shaping the result with an envelope and
 * adding it to a shared sample buffer. Oscillator and filter carry state from one sample to the
 * next, so each layer or note gets a fresh pair, stepped once per frame in order. Effects place
 * layers by their delay, while music places notes by bar and beat and wraps their tails round the
 * loop. Peak limiting has to come last, because only the finished mix shows how loud the
 * overlapping parts are together.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace Engine::Audio {

namespace {

constexpr float TWO_PI = 2.0f * std::numbers::pi_v<float>;

// Topology-preserving state-variable filter: stays stable while its cutoff sweeps.
class Filter {
 public:
  // The damping is the reciprocal of the resonance, so resonance must not be zero.
  Filter(FilterKind kind, float resonance, int sampleRate) : _kind(kind), _k(1.0f / resonance), _rate(sampleRate) {}
  float Process(float in, float cutoff) {
    if (_kind == FilterKind::None) return in;
    if (cutoff != _cutoff) {  // a fixed cutoff costs its tangent once
      _cutoff = cutoff;
      // The upper clamp keeps the tangent below its pole at half the sample rate: at 48000 Hz the
      // cutoff stops at 21600 Hz.
      const float fc = std::clamp(cutoff, 10.0f, 0.45f * static_cast<float>(_rate));
      const float g = std::tan(std::numbers::pi_v<float> * fc / static_cast<float>(_rate));
      _a1 = 1.0f / (1.0f + g * (g + _k));
      _a2 = g * _a1;
      _a3 = g * _a2;
    }
    const float a1 = _a1, a2 = _a2, a3 = _a3;
    const float v3 = in - _ic2;
    const float v1 = a1 * _ic1 + a2 * v3;
    const float v2 = _ic2 + a2 * _ic1 + a3 * v3;
    // Both integrator states move on only after v1 and v2 have been computed from the old ones.
    _ic1 = 2.0f * v1 - _ic1;
    _ic2 = 2.0f * v2 - _ic2;
    switch (_kind) {
      case FilterKind::LowPass: return v2;
      case FilterKind::BandPass: return v1;
      case FilterKind::HighPass: return in - _k * v1 - v2;
      case FilterKind::None: break;
    }
    return in;
  }

 private:
  FilterKind _kind;
  float _k;
  int _rate;
  float _ic1 = 0, _ic2 = 0;
  // A cutoff of -1 matches no positive frequency, so the first filtered sample computes the
  // coefficients.
  float _cutoff = -1, _a1 = 0, _a2 = 0, _a3 = 0;
};

class Oscillator {
 public:
  // The xorshift in White would stay at zero for ever, so a zero seed gets a fixed non-zero state.
  // The multiplier is odd, so no other 32-bit seed can wrap round to zero.
  Oscillator(Wave wave, unsigned seed) : _wave(wave), _noise(seed ? seed * 2654435761u : 0x9e3779b9u) {}
  float Next(float frequency, int sampleRate) {
    float out = 0;
    switch (_wave) {
      case Wave::Sine: out = std::sin(TWO_PI * _phase); break;
      // Phase 0 gives -1, 0.5 gives 1, and the wave falls back towards -1 as the phase nears 1.
      case Wave::Triangle: out = 1.0f - 4.0f * std::fabs(_phase - 0.5f); break;
      case Wave::Square: out = _phase < 0.5f ? 1.0f : -1.0f; break;
      case Wave::Saw: out = 2.0f * _phase - 1.0f; break;
      case Wave::WhiteNoise: out = White(); break;
      case Wave::BrownNoise:
        // Dividing by 1.02 makes the running sum leak, which keeps it within -1 to 1 instead of
        // drifting away. The gain of 3.5 can exceed that range, hence the clamp on the output.
        _brown = (_brown + 0.02f * White()) / 1.02f;
        out = std::clamp(_brown * 3.5f, -1.0f, 1.0f);
        break;
    }
    _phase += frequency / static_cast<float>(sampleRate);
    // Keeping only the fraction stops the phase growing and losing float precision in long notes.
    _phase -= std::floor(_phase);
    return out;
  }

 private:
  float White() {
    _noise ^= _noise << 13;
    _noise ^= _noise >> 17;
    _noise ^= _noise << 5;
    return static_cast<float>(_noise) / 2147483648.0f - 1.0f;
  }
  Wave _wave;
  std::uint32_t _noise;
  float _phase = 0;
  float _brown = 0;
};

// The strict comparisons skip a stage of zero length, so its division is never reached. With
// attack 0.005, hold 0, decay 0.2 and curve 2, t = 0.105 is halfway through the decay and gives
// 0.5 squared, or 0.25.
float EnvelopeAt(const Envelope& e, float t) {
  if (t < 0) return 0;
  if (t < e.attack) return t / e.attack;
  t -= e.attack;
  if (t < e.hold) return 1;
  t -= e.hold;
  if (t >= e.decay) return 0;
  return std::pow(1.0f - t / e.decay, e.curve);
}

// Exponential sweep: equal musical steps per second.
float SweepAt(float start, float end, float u) { return start == end ? start : start * std::pow(end / start, u); }

void LimitPeak(Sound& sound, float limit) {
  const float peak = sound.Peak();
  if (peak <= limit || peak <= 0) return;
  const float scale = limit / peak;
  for (float& s : sound.samples) s *= scale;
}

}  // namespace

Sound RenderEffect(const EffectRecipe& recipe, int sampleRate) {
  Sound sound;
  sound.sampleRate = sampleRate;
  sound.channels = 1;
  // Rounding up leaves room for a last partial frame.
  const auto frames = static_cast<std::size_t>(std::ceil(recipe.Length() * static_cast<float>(sampleRate)));
  sound.samples.assign(frames, 0.0f);
  for (const Layer& layer : recipe.layers) {
    Oscillator osc(layer.wave, layer.seed);
    Filter filter(layer.filter, layer.resonance, sampleRate);
    const float length = layer.envelope.Length();
    const auto first = static_cast<std::size_t>(layer.delay * static_cast<float>(sampleRate));
    const auto count = static_cast<std::size_t>(length * static_cast<float>(sampleRate));
    // The second test guards the buffer, since delay and length are converted to frames separately
    // from the total.
    for (std::size_t i = 0; i < count && first + i < frames; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(sampleRate);
      const float u = length > 0 ? t / length : 0.0f;
      const float raw = osc.Next(SweepAt(layer.startFrequency, layer.endFrequency, u), sampleRate);
      const float filtered = filter.Process(raw, SweepAt(layer.startCutoff, layer.endCutoff, u));
      sound.samples[first + i] += filtered * EnvelopeAt(layer.envelope, t) * layer.gain;
    }
  }
  LimitPeak(sound, 0.95f);
  return sound;
}

Sound RenderMusic(const MusicRecipe& recipe, int sampleRate) {
  Sound sound;
  sound.sampleRate = sampleRate;
  sound.channels = 2;
  const double beatSeconds = 60.0 / recipe.bpm;
  const auto loopFrames = static_cast<std::size_t>(std::llround(recipe.LoopSeconds() * sampleRate));
  sound.samples.assign(loopFrames * 2, 0.0f);
  // The wrap in addNote takes a remainder by loopFrames, which must not be zero.
  if (loopFrames == 0) return sound;

  // One note into the loop, wrapping past its end.
  auto addNote = [&](const MusicVoice& voice, float note, double onsetSeconds, float pan) {
    Oscillator osc(voice.wave, static_cast<unsigned>(note * 7919.0f));
    Filter filter(voice.filter, 0.7f, sampleRate);
    // Equal-power panning: -1 maps to angle 0 (left only), 0 to a quarter of pi (about 0.707 on
    // both sides) and 1 to half of pi (right only).
    const float angle = (pan + 1.0f) * std::numbers::pi_v<float> / 4.0f;
    const float left = std::cos(angle) * voice.gain, right = std::sin(angle) * voice.gain;
    const float frequency = NoteFrequency(note);
    const auto start = static_cast<std::size_t>(std::llround(onsetSeconds * sampleRate));
    const auto count = static_cast<std::size_t>(voice.envelope.Length() * static_cast<float>(sampleRate));
    for (std::size_t i = 0; i < count; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(sampleRate);
      const float s = filter.Process(osc.Next(frequency, sampleRate), voice.cutoff) * EnvelopeAt(voice.envelope, t);
      // A note longer than the loop wraps more than once and adds to its own earlier samples.
      const std::size_t frame = (start + i) % loopFrames;
      sound.samples[frame * 2] += s * left;
      sound.samples[frame * 2 + 1] += s * right;
    }
  };

  for (std::size_t bar = 0; bar < recipe.bars.size(); ++bar) {
    const std::vector<int>& chord = recipe.bars[bar];
    const int n = static_cast<int>(chord.size());
    for (const MusicVoice& voice : recipe.voices) {
      // The small addend stops a quotient just under a whole number from losing a step. With 4
      // beats, every 1.5 gives two steps, at beats 0 and 1.5; every 8 gives 0, raised to one step
      // per bar.
      const int steps = std::max(1, static_cast<int>(std::floor(recipe.beatsPerBar / voice.every + 1e-4f)));
      for (int step = 0; step < steps; ++step) {
        const double onset = (static_cast<double>(bar) * recipe.beatsPerBar + step * voice.every) * beatSeconds;
        std::vector<float> notes;
        if (voice.pattern.empty()) {
          for (int note : chord) notes.push_back(static_cast<float>(note));
        } else {
          // Steps count from zero in each bar, so the pattern restarts with the bar.
          const int index = voice.pattern[static_cast<std::size_t>(step) % voice.pattern.size()];
          // In a chord of 57, 60, 64, index 4 picks 60 and adds one octave, giving 72. The chord
          // must not be empty and the index must not be negative.
          notes.push_back(static_cast<float>(chord[static_cast<std::size_t>(index % n)] + 12 * (index / n)));
        }
        for (float note : notes) {
          const float pitched = note + 12.0f * static_cast<float>(voice.octave);
          addNote(voice, pitched, onset, voice.pan);
          if (voice.detune > 0) addNote(voice, pitched + voice.detune, onset, -voice.pan);
        }
      }
    }
  }
  LimitPeak(sound, 0.9f);
  return sound;
}

}  // namespace Engine::Audio
