// The phases of one frame, in the order World::RunFrame runs them, for whoever wants to know
// where the frame's time goes (a benchmark's phase table). Nothing in the frame depends on it.
#pragma once

namespace Engine {

enum class FramePhase {
  Time,         // clocks advance
  Input,        // scripted input, pointer sampling, UI layout and pointer dispatch
  FirstFrame,   // first-frame callbacks
  Physics,      // fixed steps with their step, contact and trigger callbacks
  Frame,        // frame callbacks
  Routines,     // timed routines
  Animate,      // animators, tweens, asset completions
  AfterFrame,   // after-frame callbacks
  Camera,       // camera rig
  Render,       // rendering
  EndOfFrame,   // end-of-frame routines, deferred destroys, scene loads
  Done,         // the frame is over
};

class FramePhaseListener {
 public:
  virtual ~FramePhaseListener() = default;
  // Called as `phase` begins (Done: as the frame ends).
  virtual void OnPhase(FramePhase phase) = 0;
};

}  // namespace Engine
