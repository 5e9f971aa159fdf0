#include "sdk/haptics/Haptics.h"

#include "engine/core/StaticState.h"
#include "engine/core/System.h"
#include "engine/core/World.h"

namespace Sdk::Haptics {

namespace {

Engine::StaticField<std::shared_ptr<IHaptics>> current{};

// Writes the record out at the very end of each frame, and once more when the world goes.
class RecordFlushSystem final : public Engine::System {
 public:
  ~RecordFlushSystem() override { Flush(); }
  void OnEndOfFrame() override { Flush(); }
  void Follow(std::shared_ptr<RecordingHaptics> record) {
    Flush();
    _record = std::move(record);
  }

 private:
  void Flush() {
    if (_record) _record->Flush();
  }
  std::shared_ptr<RecordingHaptics> _record;
};

}  // namespace

RecordingHaptics& Haptics::Configure(Engine::World& world, std::optional<std::filesystem::path> dataDir,
                                     std::uintmax_t maxRecordBytes) {
  // What the previous adapter holds goes to its file before a new run may be counted on it.
  if (RecordingHaptics* previous = Recorder()) previous->Flush();
  auto record = std::make_shared<RecordingHaptics>(std::move(dataDir), maxRecordBytes);
  auto* flush = world.GetSystem<RecordFlushSystem>();
  if (!flush) flush = &world.AddSystem<RecordFlushSystem>();
  flush->Follow(record);
  *current = record;
  return *record;
}

void Haptics::Install(std::shared_ptr<IHaptics> haptics) { *current = std::move(haptics); }

IHaptics& Haptics::Current() {
  if (!*current) *current = std::make_shared<RecordingHaptics>();
  return **current;
}

RecordingHaptics* Haptics::Recorder() { return dynamic_cast<RecordingHaptics*>(current->get()); }

}  // namespace Sdk::Haptics
