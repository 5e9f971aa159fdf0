// Saves the kept crash as a picture for the game-over panel's button. The drawing and encoding
// run in a child process (`ketterfall replay export --progress`) on the offscreen driver: it
// needs a GL context of its own, which the game's main thread must not lend and a second thread
// of this process could not safely make beside the window. A reader thread follows its progress
// lines; the main thread reads the result through Status().
#pragma once

#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#include <sys/types.h>

#include "app/replay/LastCrashKeeper.h"
#include "game/replay/CrashSharing.h"

namespace App::Replay {

class CrashSaver final : public Game::Replay::ICrashSaver {
 public:
  // Installs itself for `world`'s panel until destroyed. `program`: the ketterfall executable to
  // run (default: this one).
  CrashSaver(Engine::World& world, LastCrashKeeper& keeper, std::filesystem::path dataDir,
             std::filesystem::path program = {});
  // Stops an export still running (its picture is not written: it writes whole or not at all).
  ~CrashSaver() override;
  CrashSaver(const CrashSaver&) = delete;
  CrashSaver& operator=(const CrashSaver&) = delete;

  bool HasCrash() const override { return _keeper.KeptCount() > 0; }
  void Save() override;
  Game::Replay::CrashSaveStatus Status() override;

 private:
  void Follow(pid_t child, int output);

  Engine::World& _world;
  LastCrashKeeper& _keeper;
  std::filesystem::path _dataDir;
  std::filesystem::path _program;
  std::thread _reader;
  std::mutex _mutex;
  pid_t _child = -1;                      // guarded by _mutex; -1 once waited for
  Game::Replay::CrashSaveStatus _status;  // guarded by _mutex
};

}  // namespace App::Replay
