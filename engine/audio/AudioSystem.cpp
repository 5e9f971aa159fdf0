/*
 * Finds or installs the world's audio system and opens its output device, leaving the mixer null
 * on failure.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Engine::Audio {

AudioSystem& AudioSystem::Of(World& world) {
  if (auto* system = world.GetSystem<AudioSystem>()) return *system;
  return world.AddSystem<AudioSystem>();
}

bool AudioSystem::OpenDevice(const MixerOptions& options) {
  // The old mixer must go first, since Open refuses while one is open.
  _mixer.reset();
  std::string error;
  _mixer = AudioMixer::Open(options, &error);
  if (!_mixer) {
    Log::Warning("Audio: no audio device (" + error + "); the game plays on without sound");
    return false;
  }
  return true;
}

}  // namespace Engine::Audio
