/*
 * One slot guarded by `_mutex` links two threads: Keep puts the newest recording in it and starts
 * a worker if none is writing, and WriteWaiting empties it until nothing waits, then ends. The
 * last write's failure goes back the same way, to be told once by the next Keep or by Wait. Both
 * of those touch `_writer`, so they must not run at the same time.
 */
#include "app/replay/LastCrashKeeper.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/render/ColliderShapes.h"
#include "game/replay/CrashRecorder.h"

namespace App::Replay {

std::filesystem::path ReplaysFolder(const std::filesystem::path& dataDir) { return dataDir / "replays"; }
std::filesystem::path LastCrashPath(const std::filesystem::path& dataDir) { return ReplaysFolder(dataDir) / "last-level.crash"; }

// A std::thread destroyed while still joinable ends the program, so the worker is joined before
// the members go.
LastCrashKeeper::~LastCrashKeeper() { Wait(); }

void LastCrashKeeper::Install(Engine::World& world) {
  Game::Replay::CrashRecorder::Install(
      world, Game::Replay::CrashRecorderSettings::FromContent(),
      [](const Engine::MeshRenderer& renderer) { return Engine::Render::ResolveShape(renderer); },
      [this](Game::Replay::CrashRecording&& recording) { Keep(std::move(recording)); });
}

std::string LastCrashKeeper::Wait() {
  // Joined before the lock is taken: the worker needs the mutex to finish, so holding it here
  // would deadlock.
  if (_writer.joinable()) _writer.join();
  std::lock_guard<std::mutex> lock(_mutex);
  return std::exchange(_failure, std::string());
}

void LastCrashKeeper::Keep(Game::Replay::CrashRecording&& recording) {
  ++_kept;
  std::lock_guard<std::mutex> lock(_mutex);
  if (!_failure.empty()) Engine::Log::Warning("the last crash was not kept for sharing: " + std::exchange(_failure, std::string()));
  _waiting = std::move(recording);
  if (_writing) return;  // the worker takes it when it is done with the one before
  // A worker that is not writing has finished (or is returning): joining it does not wait.
  if (_writer.joinable()) _writer.join();
  _writing = true;
  _writer = std::thread([this] { WriteWaiting(); });
}

void LastCrashKeeper::WriteWaiting() {
  for (;;) {
    std::optional<Game::Replay::CrashRecording> recording;
    {
      std::lock_guard<std::mutex> lock(_mutex);
      if (!_waiting) {
        // Cleared under the same lock that found the slot empty, so a Keep that comes next sees it
        // and starts a new worker.
        _writing = false;
        return;
      }
      recording = std::move(_waiting);
      // A moved-from optional still holds a value; without the reset the loop would go on writing
      // an emptied recording.
      _waiting.reset();
    }
    std::string error;
    std::error_code ec;
    std::filesystem::create_directories(ReplaysFolder(_dataDir), ec);
    if (ec) error = "cannot make " + ReplaysFolder(_dataDir).string() + ": " + ec.message();
    else Game::Replay::SaveRecording(*recording, LastCrashPath(_dataDir), &error);
    std::lock_guard<std::mutex> lock(_mutex);
    _failure = error;
  }
}

}  // namespace App::Replay
