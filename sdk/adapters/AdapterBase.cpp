/*
 * Gives adapters their common services, all tied to one world: records stamped with its unscaled
 * clock, answers posted to its main-thread delivery, and random draws from a stream named after
 * the service. Fingerprint stands apart and shortens a credential to a fixed-length tag.
 */
#include "sdk/adapters/AdapterBase.h"

#include <cstdio>

#include "engine/core/World.h"
#include "sdk/delivery/MainThreadDelivery.h"

namespace Sdk {

// The name is copied into _service before it is moved into _record, which depends on the members'
// declaration order.
AdapterBase::AdapterBase(std::string service, const AdapterContext& context)
    : _world(context.world),
      _service(service),
      _settings(context.settings ? context.settings : std::make_shared<Settings::ServicesSettings>()),
      _record(std::move(service), context.dataDir, context.maxRecordBytes) {}

void AdapterBase::Note(std::string_view call, const nlohmann::ordered_json& fields) {
  _record.Write(Now(), call, fields);
}

void AdapterBase::Answer(double seconds, std::function<void()> answer) {
  MainThread().Post(seconds, std::move(answer));
}

double AdapterBase::Now() const { return _world.TimeData().unscaledTime; }

Delivery::MainThreadDelivery& AdapterBase::MainThread() { return Delivery::MainThreadDelivery::Of(_world); }

Engine::RandomStream& AdapterBase::Random() { return Engine::Random::Stream("sdk." + _service); }

bool AdapterBase::Chance(double p) {
  if (p >= 1.0) return true;
  if (p <= 0.0) return false;
  return Random().Value() < p;
}

std::string Fingerprint(const std::string& secret) {
  if (secret.empty()) return "";
  // FNV-1a: stable across runs and machines, and says nothing of the key beyond telling two apart.
  std::uint64_t hash = 14695981039346656037ull;
  // Unsigned, so a byte such as 0xC3 is not sign-extended across the hash.
  for (unsigned char c : secret) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  char text[20];
  // The upper 32 bits give eight hex digits, eleven characters with the prefix.
  std::snprintf(text, sizeof text, "fp:%08llx", static_cast<unsigned long long>(hash >> 32));
  return text;
}

}  // namespace Sdk
