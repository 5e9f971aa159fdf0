// Draws a recorded crash offscreen (no display needed) and encodes it as an animated WebP: the
// frames as the replay camera saw them, at the recording's frame rate.
#pragma once

#include <ctime>
#include <filesystem>
#include <functional>
#include <string>

#include "app/replay/WebpAnimation.h"
#include "game/replay/CrashRecording.h"

namespace App::Replay {

struct ExportSettings {
  int width = 540;  // the height follows the portrait screen, 9:16
  double maxSeconds = 20;  // a longer recording is cut here: a level file from elsewhere costs no more
  WebpSettings webp;

  // From content/data/replay_export.json.
  static ExportSettings FromContent();
  int Height() const { return (width * 16 / 9 + 1) / 2 * 2; }
};

// Frames done of the whole; called on the exporting thread after each frame is encoded. False
// stops the export, writing nothing.
using ExportProgress = std::function<bool(int done, int total)>;

// The frames of `recording` a picture shows: all of them up to maxSeconds at its frame rate.
int FramesToExport(const Game::Replay::CrashRecording& recording, const ExportSettings& settings);

// Needs no GL context of the caller's: it makes its own, on the thread it runs on.
bool ExportCrash(const Game::Replay::CrashRecording& recording, const std::filesystem::path& out,
                 const ExportSettings& settings, const ExportProgress& progress, std::string* error);

// "crash-level-3-money-120-2026-12-25-0812.webp" (local time of `when`).
std::string PictureName(const Game::Replay::CrashRecording& recording, std::time_t when);

}  // namespace App::Replay
