#include "engine/audio/AudioMixer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace Engine::Audio {

namespace {

bool mixerOpen = false;

// Some drivers' client libraries print their own complaints to stderr while a device is looked
// for; the mixer reports the failure itself, once, so they are kept quiet for that moment.
class QuietStderr {
 public:
  QuietStderr() : _saved(::dup(2)) {
    const int null = ::open("/dev/null", O_WRONLY);
    if (_saved >= 0 && null >= 0) ::dup2(null, 2);
    if (null >= 0) ::close(null);
  }
  ~QuietStderr() {
    if (_saved < 0) return;
    ::dup2(_saved, 2);
    ::close(_saved);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int _saved;
};

// Rounded to nearest; on the hot path of every voice started, so no library rounding call.
Sint16 ToS16(float v) {
  const float scaled = std::clamp(v, -1.0f, 1.0f) * 32767.0f;
  return static_cast<Sint16>(static_cast<int>(scaled + (scaled >= 0.0f ? 0.5f : -0.5f)));
}

void PutLE(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A 16-bit stereo WAV image of `sound`.
std::vector<std::uint8_t> WavImage(const Sound& sound) {
  const std::size_t frames = sound.Frames();
  const auto dataBytes = static_cast<std::uint32_t>(frames * 4);
  std::vector<std::uint8_t> out;
  out.reserve(44 + dataBytes);
  out.insert(out.end(), {'R', 'I', 'F', 'F'});
  PutLE(out, 36 + dataBytes, 4);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  PutLE(out, 16, 4);
  PutLE(out, 1, 2);  // PCM
  PutLE(out, 2, 2);
  PutLE(out, static_cast<std::uint32_t>(sound.sampleRate), 4);
  PutLE(out, static_cast<std::uint32_t>(sound.sampleRate) * 4, 4);
  PutLE(out, 4, 2);
  PutLE(out, 16, 2);
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  PutLE(out, dataBytes, 4);
  for (std::size_t f = 0; f < frames; ++f) {
    const float left = sound.samples[f * static_cast<std::size_t>(sound.channels)];
    const float right = sound.channels > 1 ? sound.samples[f * 2 + 1] : left;
    PutLE(out, static_cast<std::uint16_t>(ToS16(left)), 2);
    PutLE(out, static_cast<std::uint16_t>(ToS16(right)), 2);
  }
  return out;
}

// On the library's mixing thread, over the finished mix: above the knee the level bends towards
// full scale instead of hitting it, so a loud moment distorts gently rather than clicks.
void SoftKnee(void*, Uint8* stream, int bytes) {
  constexpr float KNEE = 0.75f;
  auto* samples = reinterpret_cast<Sint16*>(stream);
  const int count = bytes / static_cast<int>(sizeof(Sint16));
  for (int i = 0; i < count; ++i) {
    const float x = static_cast<float>(samples[i]) / 32768.0f;
    const float magnitude = std::fabs(x);
    if (magnitude <= KNEE) continue;
    const float bent = KNEE + (1.0f - KNEE) * std::tanh((magnitude - KNEE) / (1.0f - KNEE));
    samples[i] = ToS16(std::copysign(bent, x));
  }
}

}  // namespace

// A channel's voice: the mix the library reads from while it sounds, made at the moment of play
// with pitch, volume and pan in it.
struct AudioMixer::Voice {
  int effect = -1;
  std::uint64_t started = 0;
  std::vector<Sint16> samples;
  Mix_Chunk chunk{};
};

std::unique_ptr<AudioMixer> AudioMixer::Open(const MixerOptions& options, std::string* error) {
  auto fail = [&](const std::string& why) -> std::unique_ptr<AudioMixer> {
    if (error) *error = why;
    return nullptr;
  };
  if (mixerOpen) return fail("another audio mixer is open");
  if (!options.driver.empty()) SDL_SetHint(SDL_HINT_AUDIODRIVER, options.driver.c_str());
  {
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail(SDL_GetError());
    // The exact format asked for (no changes allowed): the library converts for the device.
    if (Mix_OpenAudioDevice(options.sampleRate, AUDIO_S16SYS, 2, options.bufferFrames, nullptr, 0) != 0) {
      std::string why = Mix_GetError();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return fail(why);
    }
  }
  std::unique_ptr<AudioMixer> mixer(new AudioMixer());
  mixerOpen = true;
  const char* driver = SDL_GetCurrentAudioDriver();
  mixer->_driver = driver ? driver : "";
  mixer->_sampleRate = options.sampleRate;
  Mix_SetPostMix(SoftKnee, nullptr);
  const int channels = Mix_AllocateChannels(std::max(1, options.voices));
  for (int c = 0; c < channels; ++c) mixer->_voices.push_back(std::make_unique<Voice>());
  return mixer;
}

AudioMixer::~AudioMixer() {
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  Mix_SetPostMix(nullptr, nullptr);
  if (_music) Mix_FreeMusic(_music);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  mixerOpen = false;
}

int AudioMixer::FindEffect(const std::string& name) const {
  for (std::size_t i = 0; i < _effects.size(); ++i)
    if (_effects[i].name == name) return static_cast<int>(i);
  return -1;
}

bool AudioMixer::HasEffect(const std::string& name) const { return FindEffect(name) >= 0; }

void AudioMixer::AddEffect(const std::string& name, const Sound& sound, int maxVoices) {
  Effect effect{name, {}, sound.sampleRate, std::max(1, maxVoices)};
  // Mixed down to mono: pan places it.
  const std::size_t frames = sound.Frames();
  effect.samples.resize(frames);
  for (std::size_t f = 0; f < frames; ++f) {
    float sum = 0;
    for (int c = 0; c < sound.channels; ++c) sum += sound.samples[f * static_cast<std::size_t>(sound.channels) + static_cast<std::size_t>(c)];
    effect.samples[f] = sum / static_cast<float>(std::max(1, sound.channels));
  }
  const int existing = FindEffect(name);
  if (existing < 0) {
    _effects.push_back(std::move(effect));
    return;
  }
  // Its voices read the old samples' copies, not these; they may play on.
  _effects[static_cast<std::size_t>(existing)] = std::move(effect);
}

int AudioMixer::PickChannel(int effect) const {
  const int channels = static_cast<int>(_voices.size());
  int sounding = 0, oldestOwn = -1, firstFree = -1, oldestAll = -1;
  for (int c = 0; c < channels; ++c) {
    const Voice& v = *_voices[static_cast<std::size_t>(c)];
    if (!Mix_Playing(c)) {
      if (firstFree < 0) firstFree = c;
      continue;
    }
    if (oldestAll < 0 || v.started < _voices[static_cast<std::size_t>(oldestAll)]->started) oldestAll = c;
    if (v.effect != effect) continue;
    ++sounding;
    if (oldestOwn < 0 || v.started < _voices[static_cast<std::size_t>(oldestOwn)]->started) oldestOwn = c;
  }
  if (sounding >= _effects[static_cast<std::size_t>(effect)].maxVoices) return oldestOwn;
  return firstFree >= 0 ? firstFree : oldestAll;
}

bool AudioMixer::PlayEffect(const std::string& name, float volume, float pitch, float pan) {
  const int index = FindEffect(name);
  if (index < 0 || _voices.empty()) return false;
  const Effect& effect = _effects[static_cast<std::size_t>(index)];
  const int channel = PickChannel(index);
  // A channel that has ended, or is halted, is no longer read: its samples may be rewritten.
  if (Mix_Playing(channel)) Mix_HaltChannel(channel);
  Voice& voice = *_voices[static_cast<std::size_t>(channel)];

  // Pitch by resampling (linear), with the gain of an equal-power pan baked in.
  const double step = std::clamp(static_cast<double>(pitch), 0.25, 4.0) * effect.sampleRate / _sampleRate;
  const std::size_t source = effect.samples.size();
  const std::size_t frames = source > 1 ? static_cast<std::size_t>(static_cast<double>(source - 1) / step) + 1 : source;
  const float angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * std::numbers::pi_v<float> / 4.0f;
  const float gain = std::clamp(volume, 0.0f, 1.0f) * _effectsGain;
  const float left = std::cos(angle) * std::numbers::sqrt2_v<float> * gain;
  const float right = std::sin(angle) * std::numbers::sqrt2_v<float> * gain;
  voice.samples.resize(frames * 2);
  const float* in = effect.samples.data();
  Sint16* out = voice.samples.data();
  double at = 0;
  for (std::size_t f = 0; f < frames; ++f, at += step) {
    const auto i = static_cast<std::size_t>(at);
    const float frac = static_cast<float>(at - static_cast<double>(i));
    const float a = in[i];
    const float b = i + 1 < source ? in[i + 1] : 0.0f;
    const float s = a + (b - a) * frac;
    out[f * 2] = ToS16(s * left);
    out[f * 2 + 1] = ToS16(s * right);
  }
  voice.chunk.allocated = 0;  // ours: the library must not free it
  voice.chunk.abuf = reinterpret_cast<Uint8*>(voice.samples.data());
  voice.chunk.alen = static_cast<Uint32>(frames * 4);
  voice.chunk.volume = MIX_MAX_VOLUME;
  voice.effect = index;
  voice.started = ++_started;
  return frames > 0 && Mix_PlayChannel(channel, &voice.chunk, 0) == channel;
}

int AudioMixer::SoundingVoices(const std::string& name) const {
  const int index = FindEffect(name);
  int n = 0;
  for (std::size_t c = 0; c < _voices.size(); ++c)
    if (_voices[c]->effect == index && Mix_Playing(static_cast<int>(c))) ++n;
  return index < 0 ? 0 : n;
}

int AudioMixer::SoundingVoices() const { return Mix_Playing(-1); }

void AudioMixer::StopEffects() { Mix_HaltChannel(-1); }

void AudioMixer::SetMusic(const Sound& loop) {
  Mix_HaltMusic();
  if (_music) Mix_FreeMusic(_music);
  _music = nullptr;
  _musicWav = WavImage(loop);
  _music = Mix_LoadMUS_RW(SDL_RWFromConstMem(_musicWav.data(), static_cast<int>(_musicWav.size())), 1);
}

void AudioMixer::PlayMusic(double fadeInSeconds, float volume) {
  if (!_music) return;
  Mix_VolumeMusic(static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
  const int ms = static_cast<int>(std::lround(std::max(0.0, fadeInSeconds) * 1000.0));
  if (ms > 0) Mix_FadeInMusic(_music, -1, ms);
  else Mix_PlayMusic(_music, -1);
}

void AudioMixer::StopMusic(double fadeOutSeconds) {
  const int ms = static_cast<int>(std::lround(std::max(0.0, fadeOutSeconds) * 1000.0));
  if (ms > 0 && Music() == MusicState::Playing) Mix_FadeOutMusic(ms);
  else Mix_HaltMusic();
}

void AudioMixer::PauseMusic() { Mix_PauseMusic(); }
void AudioMixer::ResumeMusic() { Mix_ResumeMusic(); }

MusicState AudioMixer::Music() const {
  if (!Mix_PlayingMusic()) return MusicState::Stopped;
  if (Mix_PausedMusic()) return MusicState::Paused;
  if (Mix_FadingMusic() == MIX_FADING_OUT) return MusicState::FadingOut;
  return MusicState::Playing;
}

}  // namespace Engine::Audio
