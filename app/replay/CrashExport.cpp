/*
 * Turns the frames of a recorded crash into one animated picture. ExportCrash prepares the
 * encoder, an offscreen GL context and a renderer, then for each frame sets the scene, renders it,
 * reads the pixels back and adds them to the encoder. The output is written only by the closing
 * Finish call, so leaving early at any step before it writes no picture.
 */
#include "app/replay/CrashExport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/replay/CrashScene.h"
#include "engine/assets/ContentData.h"
#include "engine/render/GlContext.h"
#include "engine/render/Renderer.h"

namespace App::Replay {

ExportSettings ExportSettings::FromContent() {
  const auto& data = Engine::ContentData::File("replay_export.json");
  ExportSettings s;
  s.width = std::clamp(data.Integer("width", s.width), 16, 2160);
  s.maxSeconds = data.Number("maxSeconds", static_cast<float>(s.maxSeconds), 1, 120);
  s.webp.quality = std::clamp(data.Integer("quality", s.webp.quality), 0, 100);
  s.webp.method = std::clamp(data.Integer("method", s.webp.method), 0, 6);
  return s;
}

int FramesToExport(const Game::Replay::CrashRecording& recording, const ExportSettings& settings) {
  // At 30 frames a second, 20 s keeps 600 frames, and a recording of 45 keeps its 45. A limit
  // shorter than one frame, such as 0.01 s (0.3 frames), is raised to 1; an empty recording still
  // gives 0.
  const double kept = std::max(1.0, std::floor(settings.maxSeconds * recording.fps));
  return static_cast<int>(std::min(static_cast<double>(recording.frames.size()), kept));
}

bool ExportCrash(const Game::Replay::CrashRecording& recording, const std::filesystem::path& out,
                 const ExportSettings& settings, const ExportProgress& progress, std::string* error) {
  if (recording.frames.empty()) {
    if (error) *error = "the recorded crash holds no frames";
    return false;
  }
  const int width = settings.width, height = settings.Height();
  auto writer = WebpAnimationWriter::Create(width, height, settings.webp, error);
  if (!writer) return false;
  // The context has to exist before the renderer is created and outlive it; as locals they are
  // destroyed in reverse order, renderer first.
  auto context = Engine::Render::GlContext::CreateOffscreen(width, height, error);
  if (!context) return false;
  auto renderer = Engine::Render::Renderer::Create({}, error);
  if (!renderer) return false;

  CrashScene scene(width, height);
  const auto target = Engine::Render::FrameTarget::Whole(width, height);
  const int total = FramesToExport(recording, settings);
  // Computed from the frame number rather than added up, so rounding does not build up: at 30
  // frames a second, frames 1, 2 and 3 fall at 33, 66 and 100 ms.
  const auto ms = [&](int frame) { return static_cast<int>((static_cast<long long>(frame) * 1000) / recording.fps); };
  for (int i = 0; i < total; ++i) {
    scene.Show(recording.frames[static_cast<std::size_t>(i)]);
    renderer->RenderFrame(scene.GetWorld(), target);
    const Engine::Render::PixelImage image = renderer->ReadPixels({0, 0, width, height});
    if (!writer->Add(image, ms(i), error)) return false;
    if (progress && !progress(i + 1, total)) {
      if (error) *error = "stopped before the picture was written";
      return false;
    }
  }
  // The time just after the last frame, which gives that frame its full duration: 600 frames at 30
  // a second end at 20000 ms.
  return writer->Finish(ms(total), out, error);
}

std::string PictureName(const Game::Replay::CrashRecording& recording, std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  char date[32];
  // The format takes 17 characters, such as 2026-12-25-081205, so it fits the buffer.
  std::strftime(date, sizeof(date), "%Y-%m-%d-%H%M%S", &local);
  return "crash-level-" + std::to_string(recording.level) + "-money-" + std::to_string(recording.money) + "-" + date + ".webp";
}

}  // namespace App::Replay
