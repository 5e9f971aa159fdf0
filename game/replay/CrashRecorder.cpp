/*
 * Records the current level's crash and hands the result over once. Each end of frame steps
 * through phases: Waiting until the first replay is under way, Recording until it finishes, Tail
 * for a short extra time, then Done until a different level is found. Samples follow a fixed tick
 * schedule instead of the engine's frame rate, and reaching the frame limit ends the recording
 * early.
 */
#include "game/replay/CrashRecorder.h"

#include <algorithm>
#include <utility>

#include "engine/assets/ContentData.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/frame/DrillLevelBehaviour.h"
#include "game/frame/GameController.h"
#include "game/world/DummyPlayerCharacter.h"

namespace Game::Replay {

using Scripts::Behaviours::DrillLevelBehaviour;

CrashRecorderSettings CrashRecorderSettings::FromContent() {
  const auto& data = Engine::ContentData::File("replay_export.json");
  CrashRecorderSettings s;
  s.fps = data.Integer("fps", s.fps);
  // At least 1, because the sampling step divides by it.
  s.fps = std::clamp(s.fps, 1, 120);
  s.tailSeconds = data.Number("tailSeconds", s.tailSeconds, 0, 10);
  s.maxSeconds = data.Number("maxSeconds", s.maxSeconds, 1, 120);
  return s;
}

CrashRecorder::CrashRecorder(Engine::World& world, CrashRecorderSettings settings, ShapeResolver resolve,
                             Finished finished)
    : _world(world), _settings(settings), _resolve(std::move(resolve)), _finished(std::move(finished)) {}

CrashRecorder& CrashRecorder::Install(Engine::World& world, CrashRecorderSettings settings, ShapeResolver resolve,
                                      Finished finished) {
  // A recorder already in the world wins; the settings and callbacks passed here are then ignored.
  if (auto* existing = world.GetSystem<CrashRecorder>()) return *existing;
  return world.AddSystem<CrashRecorder>(world, settings, std::move(resolve), std::move(finished));
}

void CrashRecorder::OnEndOfFrame() {
  DrillLevelBehaviour* level = _world.FindFirst<DrillLevelBehaviour>();
  if (level != _level.Get()) {
    // A new level (or none): what was kept of an unfinished crash belongs to no level any more.
    _level = Engine::Handle<DrillLevelBehaviour>(level);
    _phase = Phase::Waiting;
    _recording = CrashRecording{};
  }
  if (!level || _phase == Phase::Done) return;

  const double now = _world.TimeData().unscaledTime;
  if (_phase == Phase::Waiting) {
    const auto* dummy = level->dummyPlayer.Get();
    const bool replaying = level->HasLanded() && !level->FirstReplayFinished() && dummy && dummy->Owner().ActiveInHierarchy();
    if (!replaying) return;
    _phase = Phase::Recording;
    _recording = CrashRecording{};
    _recording.fps = _settings.fps;
    // One-based: with 4 levels completed, the one being played is level 5.
    _recording.level = Scripts::Controllers::GameController::CompletedLevelCount() + 1;
    // Makes the first sample fall in this very frame.
    _nextSample = now;
  }
  if (_phase == Phase::Recording && level->FirstReplayFinished()) {
    _phase = Phase::Tail;
    _tailEnd = now + _settings.tailSeconds;
  }

  const double step = 1.0 / _settings.fps;
  const auto maxFrames = static_cast<std::size_t>(_settings.maxSeconds * _settings.fps);
  if (now >= _nextSample) {
    // A frame that took longer than a tick stands for every tick it covered, so the picture
    // keeps real time.
    const CrashFrame frame = SnapshotOf(_world, _resolve);
    // At 30 fps, with a sample due at 1.00 and now at 1.05, the frame is stored twice and the next
    // sample is due at about 1.067. The size test keeps a long stall from overshooting the limit.
    while (now >= _nextSample && _recording.frames.size() < maxFrames) {
      _recording.frames.push_back(frame);
      _nextSample += step;
    }
  }
  if ((_phase == Phase::Tail && now >= _tailEnd) || _recording.frames.size() >= maxFrames) Finish();
}

void CrashRecorder::Finish() {
  _phase = Phase::Done;
  if (auto* level = _level.Get()) _recording.money = level->MoneyGainedOnLevel();
  // Without a callback or a single frame, nothing is handed over. The callback takes ownership of
  // the frames, so a fresh recording replaces the moved-from one afterwards.
  if (_finished && !_recording.frames.empty()) _finished(std::move(_recording));
  _recording = CrashRecording{};
}

}  // namespace Game::Replay
