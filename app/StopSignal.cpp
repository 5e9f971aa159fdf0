/*
 * One process-wide flag carries the stop request from a signal handler or RequestStop to whoever
 * polls StopRequested; it stays set until ClearStopRequest, and the handler does nothing but store
 * it.
 */
#include "app/StopSignal.h"

#include <atomic>
#include <csignal>

namespace App {

namespace {
std::atomic<bool> g_stop{false};
extern "C" void OnStopSignal(int) { g_stop.store(true); }
}  // namespace

void InstallStopSignalHandlers() {
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

bool StopRequested() { return g_stop.load(); }
void RequestStop() { g_stop.store(true); }
void ClearStopRequest() { g_stop.store(false); }

}  // namespace App
