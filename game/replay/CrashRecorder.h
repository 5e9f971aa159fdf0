// Keeps each level's crash for sharing: from the first replay's start (the recorder zone opens
// shortly before the first obstacle) to a moment after its landing, one frame of what the replay
// camera shows per tick of the picture's frame rate, in real time, so the slow motion stays in.
// Runs at the end of each frame, after the cameras have moved; it only reads the world, so play
// is the same with or without it.
#pragma once

#include <functional>

#include "engine/core/Handle.h"
#include "engine/core/System.h"
#include "game/replay/CrashRecording.h"
#include "game/replay/CrashSnapshot.h"

namespace Engine {
class World;
}

namespace Game::Scripts::Behaviours {
class DrillLevelBehaviour;
}

namespace Game::Replay {

struct CrashRecorderSettings {
  int fps = 30;
  float tailSeconds = 0.8f;  // real seconds kept after the replay's landing
  float maxSeconds = 20;     // a crash longer than this is cut (memory stays bounded)

  // From content/data/replay_export.json.
  static CrashRecorderSettings FromContent();
};

class CrashRecorder final : public Engine::System {
 public:
  using Finished = std::function<void(CrashRecording&&)>;

  CrashRecorder(Engine::World& world, CrashRecorderSettings settings, ShapeResolver resolve, Finished finished);
  // Installs the recorder in `world` (once) and answers it.
  static CrashRecorder& Install(Engine::World& world, CrashRecorderSettings settings, ShapeResolver resolve,
                                Finished finished);

  void OnEndOfFrame() override;
  bool Recording() const { return _phase == Phase::Recording || _phase == Phase::Tail; }

 private:
  enum class Phase { Waiting, Recording, Tail, Done };
  void Finish();

  Engine::World& _world;
  CrashRecorderSettings _settings;
  ShapeResolver _resolve;
  Finished _finished;
  Engine::Handle<Scripts::Behaviours::DrillLevelBehaviour> _level;
  Phase _phase = Phase::Waiting;
  double _nextSample = 0;
  double _tailEnd = 0;
  CrashRecording _recording;
};

}  // namespace Game::Replay
