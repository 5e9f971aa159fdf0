// Subscription ids are process-wide and never reused, so an id kept past its event's reset can
// never unsubscribe someone else's handler.
#include "engine/core/Event.h"

namespace Engine::Detail {

SubscriptionId NextSubscriptionId() {
  static std::atomic<SubscriptionId> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace Engine::Detail
