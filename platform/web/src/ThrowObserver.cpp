/*
 * Discards the observer it is given, so setting one changes nothing.
 */
#include "platform/ThrowObserver.h"

namespace Platform {

void ObserveThrows(ThrowObserver) {}

}  // namespace Platform
