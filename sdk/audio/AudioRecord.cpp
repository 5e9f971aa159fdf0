#include "sdk/audio/AudioRecord.h"

#include <cmath>
#include <memory>

#include "engine/core/System.h"
#include "engine/core/World.h"

namespace Sdk::Audio {

namespace {

// Holds the world's record; writes it out at the very end of each frame, and once more when the
// world goes.
class AudioRecordFlush final : public Engine::System {
 public:
  ~AudioRecordFlush() override { Flush(); }
  void OnEndOfFrame() override { Flush(); }
  void Follow(std::shared_ptr<AudioRecord> record) {
    Flush();
    _record = std::move(record);
  }
  AudioRecord* Followed() const { return _record.get(); }

 private:
  void Flush() {
    if (_record) _record->Flush();
  }
  std::shared_ptr<AudioRecord> _record;
};

double Now() {
  Engine::World* world = Engine::World::CurrentOrNull();
  return world ? world->TimeData().unscaledTime : 0.0;
}

// Values as the game meant them (0.8, not 0.800000011920929).
double Tidy(float value) { return std::round(static_cast<double>(value) * 1000.0) / 1000.0; }

}  // namespace

AudioRecord& AudioRecord::Configure(Engine::World& world, std::optional<std::filesystem::path> dataDir,
                                    std::uintmax_t maxBytes) {
  // What the previous record holds goes to its file (Follow flushes it) before a new run may be
  // counted on it.
  auto record = std::make_shared<AudioRecord>(std::move(dataDir), maxBytes);
  auto* flush = world.GetSystem<AudioRecordFlush>();
  if (!flush) flush = &world.AddSystem<AudioRecordFlush>();
  flush->Follow(record);
  return *record;
}

AudioRecord& AudioRecord::Current() {
  Engine::World& world = Engine::World::Current();
  auto* flush = world.GetSystem<AudioRecordFlush>();
  if (!flush) flush = &world.AddSystem<AudioRecordFlush>();
  if (!flush->Followed()) flush->Follow(std::make_shared<AudioRecord>(std::nullopt));
  return *flush->Followed();
}

AudioRecord::AudioRecord(std::optional<std::filesystem::path> dataDir, std::uintmax_t maxBytes)
    : _writer(SERVICE, std::move(dataDir), maxBytes) {}

void AudioRecord::Write(std::string_view call, nlohmann::ordered_json fields) {
  const double t = Now();
  _writer.Write(t, call, fields);
  nlohmann::ordered_json line;
  line["t"] = std::round(t * 1000.0) / 1000.0;
  line["call"] = call;
  for (const auto& [key, value] : fields.items()) line[key] = value;
  _lines.push_back(std::move(line));
  if (_lines.size() > KEPT_LINES) _lines.pop_front();
}

void AudioRecord::Effect(std::string_view name, float volume, float pitch, float pan) {
  Write("effect", {{"name", name}, {"volume", Tidy(volume)}, {"pitch", Tidy(pitch)}, {"pan", Tidy(pan)}});
}

void AudioRecord::Music(std::string_view action, std::string_view track) {
  Write("music", {{"action", action}, {"track", track}});
}

}  // namespace Sdk::Audio
