#include "engine/core/ThrowSite.h"

#include <array>

#include "platform/StackFrames.h"
#include "platform/ThrowObserver.h"

namespace Engine {

namespace {

constexpr int MAX_FRAMES = 32;
// A thrown object is caught soon after its throw; a handful of recent ones per thread is enough
// even when a handler itself throws and catches.
constexpr int KEPT_THROWS = 8;

struct Site {
  const void* object = nullptr;
  int count = 0;
  std::array<void*, MAX_FRAMES> frames{};
};

struct Sites {
  std::array<Site, KEPT_THROWS> ring{};
  int next = 0;
};

thread_local Sites t_sites;

[[gnu::noinline]] void Note(const void* object) {
  Site& site = t_sites.ring[t_sites.next];
  t_sites.next = (t_sites.next + 1) % KEPT_THROWS;
  site.object = object;
  site.count = Platform::CaptureFrames(site.frames.data(), MAX_FRAMES);
}

// Watching from the start, so that whichever library throws first is seen.
[[maybe_unused]] const bool g_watching = (Platform::ObserveThrows(Note), true);

}  // namespace

std::vector<void*> ThrowSiteOf(const void* object) {
  for (int i = 1; i <= KEPT_THROWS; ++i) {  // newest first: an address may be reused by a later throw
    const Site& site = t_sites.ring[(t_sites.next - i + KEPT_THROWS) % KEPT_THROWS];
    // Frame 0 is Note and frame 1 the platform's wrapper: the site starts at the throw expression.
    if (site.object == object && site.count > 2) return {site.frames.begin() + 2, site.frames.begin() + site.count};
  }
  return {};
}

}  // namespace Engine
