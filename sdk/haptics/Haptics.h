// Where game code reaches the haptics library: the adapter configured for the running world, or
// an in-memory recorder when none was configured. A new world starts with a fresh library.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "sdk/haptics/IHaptics.h"
#include "sdk/haptics/RecordingHaptics.h"

namespace Engine {
class World;
}

namespace Sdk::Haptics {

class Haptics {
 public:
  // Installs the recording adapter for `world`: it writes <dataDir>/services/haptics.jsonl at
  // the end of every frame of that world and when the world goes; without a folder it records
  // nothing. Call between frames (at start-up).
  static RecordingHaptics& Configure(Engine::World& world, std::optional<std::filesystem::path> dataDir,
                                     std::uintmax_t maxRecordBytes = Records::RecordWriter::DEFAULT_MAX_BYTES);
  // Puts another library in front of the game (the desktop rumble, a test double).
  static void Install(std::shared_ptr<IHaptics> haptics);
  static IHaptics& Current();
  // The recording adapter when it is the current library, else nullptr.
  static RecordingHaptics* Recorder();
};

}  // namespace Sdk::Haptics
