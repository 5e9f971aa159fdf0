// The game's record of its sound: every effect it started, as "effect" {name, volume, pitch,
// pan}, and every music change, as "music" {action: play | stop | pause | resume, track}, one
// JSON line each in <data-dir>/services/audio.jsonl through the shared record writer. It lists
// what the game played, with or without a sound card, so tests and `ketterfall events` see the
// same on every machine.
#pragma once

#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "sdk/records/RecordWriter.h"

namespace Engine {
class World;
}

namespace Sdk::Audio {

class AudioRecord {
 public:
  static constexpr const char* SERVICE = "audio";
  // How many of the latest lines stay readable in memory (Lines).
  static constexpr std::size_t KEPT_LINES = 4096;

  // Installs the record for `world`: written out at the end of every frame of that world and
  // when the world goes; without a folder it is kept in memory only. Call between frames.
  // The file rolls over past `maxBytes`, as every service record does.
  static AudioRecord& Configure(Engine::World& world, std::optional<std::filesystem::path> dataDir,
                                std::uintmax_t maxBytes = Records::RecordWriter::DEFAULT_MAX_BYTES);
  // The current world's record, or an in-memory one when none was configured for it (there must
  // be a current world).
  static AudioRecord& Current();

  explicit AudioRecord(std::optional<std::filesystem::path> dataDir,
                       std::uintmax_t maxBytes = Records::RecordWriter::DEFAULT_MAX_BYTES);

  void Effect(std::string_view name, float volume, float pitch, float pan);
  void Music(std::string_view action, std::string_view track);
  void Flush() { _writer.Flush(); }

  // The latest lines of this run (not the "run_started" line), oldest first.
  const std::deque<nlohmann::ordered_json>& Lines() const { return _lines; }
  int Run() const { return _writer.Run(); }

 private:
  void Write(std::string_view call, nlohmann::ordered_json fields);

  Records::RecordWriter _writer;
  std::deque<nlohmann::ordered_json> _lines;
};

}  // namespace Sdk::Audio
