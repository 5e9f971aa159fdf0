#include "app/replay/LastCrashKeeper.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/render/ColliderShapes.h"
#include "game/replay/CrashRecorder.h"

namespace App::Replay {

std::filesystem::path ReplaysFolder(const std::filesystem::path& dataDir) { return dataDir / "replays"; }
std::filesystem::path LastCrashPath(const std::filesystem::path& dataDir) { return ReplaysFolder(dataDir) / "last-level.crash"; }

LastCrashKeeper::~LastCrashKeeper() { Wait(); }

void LastCrashKeeper::Install(Engine::World& world) {
  Game::Replay::CrashRecorder::Install(
      world, Game::Replay::CrashRecorderSettings::FromContent(),
      [](const Engine::MeshRenderer& renderer) { return Engine::Render::ResolveShape(renderer); },
      [this](Game::Replay::CrashRecording&& recording) { Keep(std::move(recording)); });
}

std::string LastCrashKeeper::Wait() {
  if (_writer.joinable()) _writer.join();
  std::lock_guard<std::mutex> lock(_mutex);
  return std::exchange(_failure, std::string());
}

void LastCrashKeeper::Keep(Game::Replay::CrashRecording&& recording) {
  // Levels are a minute apart, so the last write is long done; the wait is for the odd case.
  if (const std::string failure = Wait(); !failure.empty())
    Engine::Log::Warning("the last crash was not kept for sharing: " + failure);
  ++_kept;
  _writer = std::thread([this, recording = std::move(recording)]() {
    std::string error;
    std::error_code ec;
    std::filesystem::create_directories(ReplaysFolder(_dataDir), ec);
    if (ec) error = "cannot make " + ReplaysFolder(_dataDir).string() + ": " + ec.message();
    else Game::Replay::SaveRecording(recording, LastCrashPath(_dataDir), &error);
    std::lock_guard<std::mutex> lock(_mutex);
    _failure = error;
  });
}

}  // namespace App::Replay
