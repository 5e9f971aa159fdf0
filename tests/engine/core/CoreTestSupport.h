// Test doubles for the engine core: a component and a system that write every callback they
// receive into a shared journal, so a test compares the whole sequence with the one it expects.
#pragma once

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/System.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "support/FrameLoop.h"

namespace Engine::Testing {

using Journal = std::vector<std::string>;

// Records "<label>.<Callback>" for each callback; per-frame callbacks only when recordFrames.
// Hooks run after the entry is written, so a test can act at a precise point of the frame.
class Spy : public Component {
 public:
  Spy(Journal& journal, std::string label, bool enabled = true, bool recordFrames = true)
      : _journal(&journal), _label(std::move(label)), _recordFrames(recordFrames) {
    SetEnabled(enabled);
  }

  std::function<void(Spy&)> onCreate, onEnable, onFirstFrame, onFrame, onAfterFrame, onPhysicsStep,
      onDisable, onDestroy;
  std::vector<double> stepDeltas;   // Time::DeltaTime() seen inside each physics step
  std::vector<double> frameDeltas;  // Time::DeltaTime() seen inside each frame callback
  int frames = 0;
  int physicsSteps = 0;

  const std::string& Label() const { return _label; }

 protected:
  void OnCreate() override { Note("Create", onCreate); }
  void OnEnable() override { Note("Enable", onEnable); }
  void OnFirstFrame() override { Note("FirstFrame", onFirstFrame); }
  void OnFrame() override {
    ++frames;
    frameDeltas.push_back(Time::DeltaTime());
    if (_recordFrames) _journal->push_back(_label + ".Frame");
    if (onFrame) onFrame(*this);
  }
  void OnAfterFrame() override {
    if (_recordFrames) _journal->push_back(_label + ".AfterFrame");
    if (onAfterFrame) onAfterFrame(*this);
  }
  void OnPhysicsStep() override {
    ++physicsSteps;
    stepDeltas.push_back(Time::DeltaTime());
    if (_recordFrames) _journal->push_back(_label + ".Step");
    if (onPhysicsStep) onPhysicsStep(*this);
  }
  void OnDisable() override { Note("Disable", onDisable); }
  void OnDestroy() override { Note("Destroy", onDestroy); }

 private:
  void Note(const char* what, const std::function<void(Spy&)>& hook) {
    _journal->push_back(_label + "." + what);
    if (hook) hook(*this);
  }
  Journal* _journal;
  std::string _label;
  bool _recordFrames;
};

// The same spy with a class-level execution order.
template <int ORDER>
class OrderedSpy : public Spy {
 public:
  static constexpr ScriptOrder SCRIPT_ORDER{ORDER};
  using Spy::Spy;
};

// Records the frame hooks of a plugged-in system.
class SpySystem : public System {
 public:
  explicit SpySystem(Journal& journal) : _journal(&journal) {}
  void OnInputSampled() override { _journal->push_back("sys.Input"); }
  void OnPhysicsStep(double step) override {
    _journal->push_back("sys.Step");
    steps.push_back(step);
  }
  void OnAnimate(double scaled, double unscaled) override {
    _journal->push_back("sys.Animate");
    animateDeltas.emplace_back(scaled, unscaled);
  }
  void OnCamera() override { _journal->push_back("sys.Camera"); }
  void OnRender() override { _journal->push_back("sys.Render"); }
  void OnEndOfFrame() override { _journal->push_back("sys.EndOfFrame"); }

  std::vector<double> steps;
  std::vector<std::pair<double, double>> animateDeltas;

 private:
  Journal* _journal;
};

// A world on a simulated clock of the given frame length.
inline WorldOptions ClockedAt(double frameLength, std::uint64_t seed = 1) {
  WorldOptions options;
  options.seed = seed;
  options.clock = std::make_unique<SimulatedClock>(frameLength);
  return options;
}

inline void RunFrames(World& world, int count) {
  ::Testing::RunFrames(world, count);
}

// The entries of `journal` that start with `prefix`, in order.
inline Journal Only(const Journal& journal, const std::string& prefix) {
  Journal out;
  std::copy_if(journal.begin(), journal.end(), std::back_inserter(out),
               [&](const std::string& e) { return e.rfind(prefix, 0) == 0; });
  return out;
}

// The journal without physics steps, which some 60 Hz frames hold and others do not.
inline Journal WithoutSteps(const Journal& journal) {
  Journal out;
  std::copy_if(journal.begin(), journal.end(), std::back_inserter(out),
               [](const std::string& e) { return e.find(".Step") == std::string::npos; });
  return out;
}

}  // namespace Engine::Testing
