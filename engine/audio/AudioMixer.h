// The sound card, through SDL_mixer (the only place it appears): one-shot effects with volume,
// pitch and stereo pan, at most a given number of voices per effect, and one looping music track
// with fade in and out. One mixer is open at a time; main thread only (the library mixes on its
// own thread and never calls back into ours).
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Sound.h"

struct Mix_Chunk;
struct _Mix_Music;

namespace Engine::Audio {

struct MixerOptions {
  // The library's output driver: "dummy" plays to nowhere, "disk" writes the mix to the file
  // named by SDL_DISKAUDIOFILE; empty lets the library pick the sound card. SDL_AUDIODRIVER in
  // the environment wins over this.
  std::string driver;
  int sampleRate = SAMPLE_RATE;
  int voices = 24;  // mixing channels shared by every effect
  int bufferFrames = 1024;
};

enum class MusicState { Stopped, Playing, FadingOut, Paused };

class AudioMixer {
 public:
  // Opens the output; nullptr and `error` (the library's reason) when it cannot, or when another
  // mixer is open.
  static std::unique_ptr<AudioMixer> Open(const MixerOptions& options, std::string* error);
  ~AudioMixer();
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  const std::string& DriverName() const { return _driver; }
  int SampleRate() const { return _sampleRate; }

  // Keeps a mono effect under `name` (replacing one of that name) with its voice limit (>= 1).
  void AddEffect(const std::string& name, const Sound& sound, int maxVoices);
  bool HasEffect(const std::string& name) const;

  // Starts one voice: volume 0..1, pitch as playback speed (0.25..4, 1 as rendered), pan -1 left
  // .. 1 right. When the effect already sounds its maxVoices, its oldest voice is cut for the new
  // one; when every channel is busy, the oldest voice of all is. False for an unknown effect.
  bool PlayEffect(const std::string& name, float volume, float pitch, float pan);
  // Voices still sounding, of one effect or of all.
  int SoundingVoices(const std::string& name) const;
  int SoundingVoices() const;
  // Cuts every effect voice at once.
  void StopEffects();
  // Scales every effect voice started from now on (0..1): the headroom that keeps a crash's
  // pile of voices from clipping. Whatever still reaches full scale is rounded off softly.
  void SetEffectsGain(float gain) { _effectsGain = std::clamp(gain, 0.0f, 1.0f); }
  float EffectsGain() const { return _effectsGain; }

  // The looping track (mono or stereo); stops the one playing.
  void SetMusic(const Sound& loop);
  bool HasMusic() const { return _music != nullptr; }
  // From the start, looping, rising from silence over `fadeInSeconds` to `volume` (0..1).
  void PlayMusic(double fadeInSeconds, float volume);
  // Fades out over `fadeOutSeconds` (0: at once); a paused track stops at once.
  void StopMusic(double fadeOutSeconds);
  void PauseMusic();
  void ResumeMusic();
  MusicState Music() const;

 private:
  struct Effect {
    std::string name;
    std::vector<float> samples;
    int sampleRate = SAMPLE_RATE;
    int maxVoices = 1;
  };
  struct Voice;

  AudioMixer() = default;
  int FindEffect(const std::string& name) const;
  int PickChannel(int effect) const;

  std::string _driver;
  int _sampleRate = SAMPLE_RATE;
  std::vector<Effect> _effects;
  std::vector<std::unique_ptr<Voice>> _voices;  // one per channel
  std::uint64_t _started = 0;
  float _effectsGain = 1.0f;
  std::vector<std::uint8_t> _musicWav;  // the library streams the track from here
  _Mix_Music* _music = nullptr;
};

}  // namespace Engine::Audio
