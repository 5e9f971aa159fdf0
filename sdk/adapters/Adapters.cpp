/*
 * Ties a set of recording adapters to a world through a system that owns them and flushes their
 * records. Configure installs a set built from the given settings, and Current returns the
 * installed set or creates one on first use. Both hand the set to Follow, which flushes the
 * previous one before letting it go.
 */
#include "sdk/adapters/Adapters.h"

#include "engine/core/System.h"
#include "engine/core/World.h"
#include "sdk/delivery/MainThreadDelivery.h"

namespace Sdk {

namespace {

// Holds the world's adapters; writes their records out at the very end of each frame, and once
// more when the world goes.
class AdapterFlushSystem final : public Engine::System {
 public:
  // Runs while _adapters is still alive, so records noted after the last end of frame are written
  // too.
  ~AdapterFlushSystem() override { Flush(); }
  void OnEndOfFrame() override { Flush(); }
  void Follow(std::shared_ptr<Adapters> adapters) {
    Flush();
    _adapters = std::move(adapters);
  }
  Adapters* Followed() const { return _adapters.get(); }

 private:
  void Flush() {
    if (_adapters) _adapters->FlushAll();
  }
  std::shared_ptr<Adapters> _adapters;
};

// If loading fails, an empty object stands in, leaving each lookup to the default its caller
// passes.
std::shared_ptr<const Settings::ServicesSettings> BuiltInSettings() {
  auto loaded = Settings::LoadServicesSettings(std::nullopt);
  return std::make_shared<Settings::ServicesSettings>(loaded.Ok() ? loaded.settings : nlohmann::json::object());
}

// Settings must be filled in first, because the record limit is read from them and replaces
// whatever the context carried.
AdapterContext WithSettings(AdapterContext context) {
  if (!context.settings) context.settings = BuiltInSettings();
  context.maxRecordBytes = context.settings->RecordMaxBytes();
  return context;
}

}  // namespace

// Firebase is given http, so http must stay declared before it: members are built in declaration
// order and destroyed in reverse.
Adapters::Adapters(const AdapterContext& context)
    : http(context),
      mediation(context),
      gameAnalytics(context),
      firebase(context, http),
      facebook(context),
      attribution(context),
      crashReports(context),
      review(context),
      games(context),
      webView(context),
      _settings(context.settings) {}

void Adapters::FlushAll() {
  // The list is kept by hand; an adapter left out would miss the end-of-frame flush.
  for (AdapterBase* a : std::initializer_list<AdapterBase*>{&http, &mediation, &gameAnalytics, &firebase, &facebook,
                                                            &attribution, &crashReports, &review, &games, &webView})
    a->Flush();
}

Adapters& Adapters::Configure(Engine::World& world, std::optional<std::filesystem::path> dataDir,
                              std::shared_ptr<const Settings::ServicesSettings> settings) {
  // What the previous adapters hold goes to their files (Follow flushes them) before a new run
  // may be counted on them.
  auto adapters = std::make_shared<Adapters>(WithSettings({std::move(dataDir), std::move(settings)}));
  Delivery::MainThreadDelivery::Of(world);
  auto* flush = world.GetSystem<AdapterFlushSystem>();
  if (!flush) flush = &world.AddSystem<AdapterFlushSystem>();
  flush->Follow(adapters);
  return *adapters;
}

// The flush system holds the set, so a reference from here should not be kept across a later
// Configure.
Adapters& Adapters::Current() {
  Engine::World& world = Engine::World::Current();
  auto* flush = world.GetSystem<AdapterFlushSystem>();
  if (!flush) flush = &world.AddSystem<AdapterFlushSystem>();
  if (!flush->Followed()) flush->Follow(std::make_shared<Adapters>(WithSettings({})));
  return *flush->Followed();
}

}  // namespace Sdk
