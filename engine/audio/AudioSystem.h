// The world's sound output: the mixer when a device opened, nothing when none did (the game then
// plays on silently). The program opens it at start-up; game code asks it for the mixer.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/core/System.h"

namespace Engine {
class World;
}

namespace Engine::Audio {

class AudioSystem final : public System {
 public:
  // The world's audio system, installed on first use (with no device).
  static AudioSystem& Of(World& world);

  // Opens the output (closing one opened before). Without a device it logs one warning and
  // answers false; the game goes on without sound.
  bool OpenDevice(const MixerOptions& options);
  void CloseDevice() { _mixer.reset(); }
  // Null while no device is open.
  AudioMixer* Mixer() const { return _mixer.get(); }

 private:
  std::unique_ptr<AudioMixer> _mixer;
};

}  // namespace Engine::Audio
