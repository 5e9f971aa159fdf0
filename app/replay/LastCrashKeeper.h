// Keeps the last level's crash on disk (<data-dir>/replays/last-level.crash) for the replay
// export: the game's recorder hands over each finished crash, and a worker thread writes it so
// the frame never waits for the disk or the encoding. Only the newest crash matters: one handed
// over while an older one is being written replaces any still waiting.
#pragma once

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "game/replay/CrashRecording.h"

namespace Engine {
class World;
}

namespace App::Replay {

// The folder of the kept crash and of the saved pictures, and the kept crash itself.
std::filesystem::path ReplaysFolder(const std::filesystem::path& dataDir);
std::filesystem::path LastCrashPath(const std::filesystem::path& dataDir);

class LastCrashKeeper {
 public:
  explicit LastCrashKeeper(std::filesystem::path dataDir) : _dataDir(std::move(dataDir)) {}
  // Waits for the file in writing.
  ~LastCrashKeeper();
  LastCrashKeeper(const LastCrashKeeper&) = delete;
  LastCrashKeeper& operator=(const LastCrashKeeper&) = delete;

  // Puts the game's crash recorder in `world`, drawing fitted shapes the way the renderer does.
  void Install(Engine::World& world);
  // Waits for the file in writing; answers why the last write failed (empty: it did not).
  std::string Wait();
  // Crashes handed over in this run (main thread).
  int KeptCount() const { return _kept; }
  // Hands over a finished crash (what the recorder does at the end of each crash).
  void Keep(Game::Replay::CrashRecording&& recording);

 private:
  void WriteWaiting();  // the worker: writes the waiting crash until none waits

  std::filesystem::path _dataDir;
  int _kept = 0;
  std::thread _writer;
  std::mutex _mutex;  // guards the three below
  std::optional<Game::Replay::CrashRecording> _waiting;
  bool _writing = false;
  std::string _failure;  // the last write's, empty when it succeeded
};

}  // namespace App::Replay
