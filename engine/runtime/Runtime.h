// A whole engine: the World with every system installed in frame order, the store bound, and
// the static facades pointing at them. The program makes one; tests make a fresh one each.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/World.h"
#include "engine/prefs/PrefsStore.h"

namespace Engine {

struct RuntimeOptions {
  std::uint64_t seed = 1;
  std::unique_ptr<IFrameClock> clock;          // default: simulated 60 Hz
  std::optional<std::filesystem::path> dataDir;  // none: an in-memory store
  int screenWidth = 1080;
  int screenHeight = 1920;
  int refreshRate = 60;
};

class Runtime {
 public:
  // Fails (answers nullptr and fills `error`) when the data folder's store cannot be opened.
  static std::unique_ptr<Runtime> Create(RuntimeOptions options, std::string* error = nullptr);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  World& GetWorld() { return *_world; }
  PrefsStore& Store() { return *_store; }

  // Leaving the program as a phone app is left: focus lost, then paused (the game's save
  // triggers run), then the store is flushed and closed. Answers whether everything set was
  // written (a failed flush keeps its changes pending, so the final one writes all or fails);
  // calling it again answers the same.
  bool Shutdown();

 private:
  Runtime() = default;
  std::unique_ptr<PrefsStore> _store;
  std::unique_ptr<World> _world;
  bool _shutDown = false;
  bool _saved = true;
};

}  // namespace Engine
