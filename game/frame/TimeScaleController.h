// The one owner of the engine's time scale. Each effect that slows the game asks through its own
// channel and the scale is the lowest of them, so one effect ending never cuts another short and
// nothing else writes the scale. The hit-stop and the impact slowdown are timed in real time:
// a frozen game would never finish a wait counted in game time.
#pragma once

#include <array>
#include <cstdint>

#include "game/frame/Singleton.h"

namespace Game::Scripts::Controllers {

enum class TimeScaleChannel { HitStop = 0, Impact = 1, Replay = 2, CloseUp = 3 };

class TimeScaleController final : public Singleton<TimeScaleController> {
 public:
  static constexpr int CHANNEL_COUNT = 4;

  // Authored.
  float hitStopSeconds = 0.07f;   // real seconds frozen at the first impact
  float impactScale = 0.5f;       // the slowdown after the freeze
  float impactSeconds = 0.45f;    // real seconds of it
  float replayScale = 0.4f;       // the replays' slow motion

  // Freeze, then the slowdown, both counted from now in real time. Once per call.
  void PlayImpact();
  // Ends the freeze and the slowdown at once (the landing: its wait runs at full speed).
  void EndImpact();
  void SetReplaySlowMotion(bool on);
  // Any channel by hand; 1 is "not asking". Clamped to 0..1.
  void Set(TimeScaleChannel channel, float scale);
  float Get(TimeScaleChannel channel) const { return _scales[static_cast<int>(channel)]; }
  // Every channel back to 1.
  void ResetAll();

  float Scale() const;
  bool ImpactPlaying() const { return _hitStopLeft > 0 || _impactLeft > 0; }

  // Each does nothing without a controller in the scene.
  static void PlayImpactIfAny();
  static void EndImpactIfAny();
  static void SetReplaySlowMotionIfAny(bool on);
  static void ResetAllIfAny();

 protected:
  void OnFrame() override;
  void OnDestroy() override;

 private:
  void Apply();

  std::array<float, CHANNEL_COUNT> _scales{1, 1, 1, 1};
  double _hitStopLeft = 0;
  double _impactLeft = 0;
  // A request made inside a frame's physics steps takes effect from the next frame on; that
  // frame's length must not be counted against it.
  std::uint64_t _requestedInFrame = 0;
};

}  // namespace Game::Scripts::Controllers
