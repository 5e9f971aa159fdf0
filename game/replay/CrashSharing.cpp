/*
 * Holds the one saver pointer that installer and panel share, without owning it.
 */
#include "game/replay/CrashSharing.h"

namespace Game::Replay::CrashSharing {

namespace {
ICrashSaver* installed = nullptr;
}

void Install(ICrashSaver* saver) { installed = saver; }
ICrashSaver* Current() { return installed; }

}  // namespace Game::Replay::CrashSharing
