// What every recording adapter shares: its record, its settings, its own random stream (so what
// one service draws never shifts the game's or another service's sequence) and the main-thread
// delivery of its answers.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Random.h"
#include "sdk/records/RecordWriter.h"
#include "sdk/settings/ServicesSettings.h"

namespace Engine {
class World;
}

namespace Sdk::Delivery {
class MainThreadDelivery;
}

namespace Sdk {

struct AdapterContext {
  Engine::World& world;  // delivers the answers on its frames and stamps the records with its clock
  std::optional<std::filesystem::path> dataDir;  // none: nothing is recorded
  std::shared_ptr<const Settings::ServicesSettings> settings;
  std::uintmax_t maxRecordBytes = Records::RecordWriter::DEFAULT_MAX_BYTES;
};

class AdapterBase {
 public:
  AdapterBase(std::string service, const AdapterContext& context);
  virtual ~AdapterBase() = default;
  AdapterBase(const AdapterBase&) = delete;
  AdapterBase& operator=(const AdapterBase&) = delete;

  Records::RecordWriter& Record() { return _record; }
  void Flush() { _record.Flush(); }

 protected:
  // Records `call` at the current unscaled time.
  void Note(std::string_view call, const nlohmann::ordered_json& fields = nlohmann::ordered_json::object());
  // Runs `answer` on the main thread on a later frame, `seconds` of unscaled time from now.
  void Answer(double seconds, std::function<void()> answer);
  // This service's random stream of the current world ("sdk.<service>").
  Engine::RandomStream& Random();
  // True with probability `p` (drawn from this service's stream; 0 and 1 draw nothing).
  bool Chance(double p);
  // Unscaled seconds on this adapter's world's clock.
  double Now() const;
  // The delivery of this adapter's world.
  Delivery::MainThreadDelivery& MainThread();
  const Settings::ServicesSettings& Settings() const { return *_settings; }
  const std::string& Service() const { return _service; }

 private:
  Engine::World& _world;
  std::string _service;
  std::shared_ptr<const Settings::ServicesSettings> _settings;
  Records::RecordWriter _record;
};

// A short fingerprint of a credential, the only form in which one reaches a record or a log.
std::string Fingerprint(const std::string& secret);

}  // namespace Sdk
