// The animator's state machine, pose blending, events and IK pass.
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

#include "engine/animation/AnimationSystem.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace Engine {

namespace {

// Frame windows are shifted by this much so that a time landing a rounding error short of a
// mark still counts as reaching it, and every mark falls into exactly one window.
constexpr double EPSILON = 1e-7;
// Lets CurrentStateName return a reference even when there is no state to name.
const std::string EMPTY_NAME;

// The marks `first + k * period` (k >= 0; with period 0 only `first`) inside the frame window
// (from, to], or [from, to] for the first window of a state: the range of k, empty when last < first.
struct MarkRange {
  // The defaults describe an empty range, so returning MarkRange{} means that no mark was hit.
  double first = 0, last = -1;
};
// Successive windows share an edge: a mark within EPSILON of `to` is claimed by this window, and
// the next one, starting there, skips it. Example: first 0.3, period 1, window (0.9, 2.4] gives k0
// = floor(0.6) + 1 = 1 and k1 = floor(2.1) = 2, so the marks are 1.3 and 2.3.
MarkRange MarksInWindow(double first, double period, double from, double to, bool inclusive) {
  if (period <= 0) {
    const bool above = inclusive ? first >= from - EPSILON : first > from + EPSILON;
    return (above && first <= to + EPSILON) ? MarkRange{0, 0} : MarkRange{};
  }
  // An inclusive window rounds up, so a mark exactly at `from` counts. Otherwise floor + 1 picks
  // the first mark strictly after it.
  double k0 = inclusive ? std::ceil((from - EPSILON - first) / period) : std::floor((from + EPSILON - first) / period) + 1;
  // A window that lies before `first` would give a negative k, but marks start at k = 0.
  k0 = std::max(k0, 0.0);
  const double k1 = std::floor((to + EPSILON - first) / period);
  return MarkRange{k0, k1};
}

// Linear search by path. The pointer goes into the vector, so a later push_back on `poses` may
// invalidate it.
BonePose* FindPose(std::vector<BonePose>& poses, const std::string& path) {
  for (auto& p : poses)
    if (p.path == path) return &p;
  return nullptr;
}

}  // namespace

// --- Controller and parameters ------------------------------------------------------------------

int Animator::StringToHash(std::string_view name) {
  // 32-bit FNV-1a. The same name gives the same id in every animator, so callers can compute an id
  // once and keep it. Ids may be negative after the cast to int.
  std::uint32_t h = 2166136261u;
  for (char c : name) {
    // Through unsigned char, so that bytes above 127 hash alike whether or not plain char is
    // signed.
    h ^= static_cast<unsigned char>(c);
    h *= 16777619u;
  }
  return static_cast<int>(h);
}

// Holding the shared_ptr matters beyond this call: the compiled states keep raw pointers into the
// controller. A null controller leaves the animator without layers or parameters.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  _controller = std::move(controller);
  Compile();
}

// Turns the controller's names into indices, so that the per-frame code does no name lookups for
// states or parameters. Parameters must be built before the layers, because CompileTransition
// resolves each condition to an index into _parameters.
void Animator::Compile() {
  _compiledFor = _controller.get();
  _layers.clear();
  _layerStates.clear();
  _parameters.clear();
  _bones.Clear();
  if (!_controller) return;
  const AnimatorController& c = *_controller;
  for (const auto& p : c.parameters) {
    ParameterValue v;
    v.name = p.name;
    v.id = StringToHash(p.name);
    v.type = p.type;
    // _parameters holds only the entries accepted so far, so a hit here means an earlier
    // declaration has the same id.
    if (FindParameter(v.id) >= 0) {
      Log::Warning("Animator: parameter '" + p.name + "' is declared twice in '" + c.name + "'; the first one is used",
                   &Owner());
      continue;
    }
    _parameters.push_back(std::move(v));
  }
  ResetParameters();
  for (size_t li = 0; li < c.layers.size(); ++li) {
    const AnimatorLayer& layer = c.layers[li];
    CompiledLayer compiled;
    // The base layer counts in full whatever its authored weight: 0.4 on layer 0 becomes 1, while
    // 0.4 on layer 1 stays 0.4.
    compiled.weight = li == 0 ? 1.0f : Clamp01(layer.weight);
    compiled.ikPass = layer.ikPass;
    for (const AnimatorState& s : layer.states) {
      CompiledState cs;
      // Points into the controller's own state vector, which is why the controller must not be
      // edited once it is assigned.
      cs.source = &s;
      const float length = s.clip ? s.clip->Length() : 0.0f;
      // A missing or practically empty clip counts as one second long. The length therefore stays
      // above zero for the divisions and the fmod done with it later, and an exit time of 0.5 on a
      // state without a clip means half a second.
      cs.length = length > 1e-6f ? length : 1.0;
      cs.loop = s.clip && s.clip->loop;
      // Compiled states keep the order of layer.states, so an index found in one is valid in the
      // other. Transition targets and the default state rely on this.
      compiled.states.push_back(cs);
    }
    for (size_t si = 0; si < layer.states.size(); ++si)
      for (const auto& t : layer.states[si].transitions) {
        CompiledTransition ct = CompileTransition(t, layer, static_cast<int>(li), layer.states[si].name);
        // A rejected transition comes back with `to` at -1, its reason already logged.
        if (ct.to >= 0) compiled.states[si].transitions.push_back(std::move(ct));
      }
    for (const auto& t : layer.anyStateTransitions) {
      CompiledTransition ct = CompileTransition(t, layer, static_cast<int>(li), "Any State");
      if (ct.to >= 0) compiled.anyState.push_back(std::move(ct));
    }
    compiled.defaultState = 0;
    if (!layer.defaultState.empty()) {
      auto it = std::find_if(layer.states.begin(), layer.states.end(),
                             [&](const AnimatorState& s) { return s.name == layer.defaultState; });
      if (it != layer.states.end()) {
        compiled.defaultState = static_cast<int>(it - layer.states.begin());
      } else {
        Log::Warning("Animator: default state '" + layer.defaultState + "' of layer '" + layer.name +
                         "' does not exist; the first state is used", &Owner());
      }
    }
    _layers.push_back(std::move(compiled));
  }
  // ResetLayers indexes _layerStates by layer, so the two vectors must have equal size first.
  _layerStates.resize(_layers.size());
  ResetLayers();
}

// Resolves the target state and every condition. `to` is set only after all checks have passed, so
// each early return yields a transition that Compile drops whole; a transition is never kept with
// some of its conditions missing.
Animator::CompiledTransition Animator::CompileTransition(const AnimatorTransition& t, const AnimatorLayer& layer,
                                                         int layerIndex, const std::string& from) {
  CompiledTransition ct;
  const std::string where = "transition " + from + " -> " + t.to + " (layer " + std::to_string(layerIndex) + ")";
  auto it = std::find_if(layer.states.begin(), layer.states.end(),
                         [&](const AnimatorState& s) { return s.name == t.to; });
  if (it == layer.states.end()) {
    Log::Warning("Animator: " + where + " leads to no state; it is ignored", &Owner());
    return ct;
  }
  // Such a transition would hold at its first check and leave the state at once, since an empty
  // condition list counts as true.
  if (t.conditions.empty() && !t.hasExitTime) {
    Log::Warning("Animator: " + where + " has neither conditions nor an exit time; it is ignored", &Owner());
    return ct;
  }
  for (const auto& cond : t.conditions) {
    const int p = FindParameter(StringToHash(cond.parameter));
    if (p < 0) {
      Log::Warning("Animator: " + where + " uses the unknown parameter '" + cond.parameter + "'; it is ignored",
                   &Owner());
      return ct;
    }
    const auto type = _parameters[static_cast<size_t>(p)].type;
    // Greater and Less need a Float. If and IfNot need a Bool, and a Trigger accepts only If.
    const bool numeric = cond.mode == AnimatorConditionMode::Greater || cond.mode == AnimatorConditionMode::Less;
    const bool valid = numeric ? type == AnimatorParameterType::Float
                               : (type == AnimatorParameterType::Bool ||
                                  (type == AnimatorParameterType::Trigger && cond.mode == AnimatorConditionMode::If));
    if (!valid) {
      Log::Warning("Animator: " + where + " tests parameter '" + cond.parameter +
                       "' in a way its type does not allow; it is ignored", &Owner());
      return ct;
    }
    ct.conditions.push_back({cond.mode, p, cond.threshold});
  }
  ct.to = static_cast<int>(it - layer.states.begin());
  ct.hasExitTime = t.hasExitTime;
  ct.exitTime = std::max(0.0f, t.exitTime);
  ct.duration = std::max(0.0f, t.duration);
  // Exit time and offset are in loops of a state's clip, the duration is in seconds. Negative
  // authored values read as 0.
  ct.offset = std::max(0.0f, t.offset);
  ct.canTransitionToSelf = t.canTransitionToSelf;
  return ct;
}

// Puts each layer back at the start of its default state and drops any crossfade. A layer without
// states keeps state -1, which the update and the pose code skip. Parameters are not touched.
void Animator::ResetLayers() {
  for (size_t li = 0; li < _layers.size(); ++li) {
    LayerState& ls = _layerStates[li];
    ls = LayerState{};
    if (!_layers[li].states.empty()) ls.current.state = _layers[li].defaultState;
  }
}

void Animator::ResetParameters() {
  if (!_controller) return;
  for (auto& v : _parameters) {
    // Stops at the first declaration of the name, the same one Compile kept when a name is
    // declared twice.
    for (const auto& p : _controller->parameters)
      if (p.name == v.name) {
        v.floatValue = p.defaultFloat;
        // Triggers start unset even if their declaration carries a true defaultBool.
        v.boolValue = p.type == AnimatorParameterType::Bool && p.defaultBool;
        break;
      }
  }
}

// Returns an index into _parameters, or -1. It does not log, so callers decide whether a miss
// matters.
int Animator::FindParameter(int id) const {
  for (size_t i = 0; i < _parameters.size(); ++i)
    if (_parameters[i].id == id) return static_cast<int>(i);
  return -1;
}

// Shared check behind the parameter setters and getters. `what` is the name of the calling
// operation for the log; without a name, the message falls back to the numeric id.
const Animator::ParameterValue* Animator::Parameter(int id, AnimatorParameterType expected, const char* what,
                                                   std::string_view name) const {
  const int i = FindParameter(id);
  if (i < 0) {
    const std::string which = name.empty() ? "id " + std::to_string(id) : "'" + std::string(name) + "'";
    Log::Warning(std::string("Animator: ") + what + " of parameter " + which + ", which does not exist", &Owner());
    return nullptr;
  }
  const ParameterValue& v = _parameters[static_cast<size_t>(i)];
  if (v.type != expected) {
    Log::Warning(std::string("Animator: ") + what + " of parameter '" + v.name + "', which is of another type",
                 &Owner());
    return nullptr;
  }
  return &v;
}

Animator::ParameterValue* Animator::Parameter(int id, AnimatorParameterType expected, const char* what,
                                              std::string_view name) {
  // as_const selects the const overload, without which this would call itself. Casting the const
  // away is valid because this object is not const here.
  return const_cast<ParameterValue*>(std::as_const(*this).Parameter(id, expected, what, name));
}

// The trigger stays set over any number of frames until a transition testing it is taken or
// ResetTrigger clears it.
void Animator::SetTrigger(int id) {
  if (auto* p = Parameter(id, AnimatorParameterType::Trigger, "SetTrigger")) p->boolValue = true;
}
void Animator::SetTrigger(std::string_view name) {
  if (auto* p = Parameter(StringToHash(name), AnimatorParameterType::Trigger, "SetTrigger", name)) p->boolValue = true;
}
void Animator::ResetTrigger(int id) {
  if (auto* p = Parameter(id, AnimatorParameterType::Trigger, "ResetTrigger")) p->boolValue = false;
}
void Animator::ResetTrigger(std::string_view name) {
  if (auto* p = Parameter(StringToHash(name), AnimatorParameterType::Trigger, "ResetTrigger", name))
    p->boolValue = false;
}
bool Animator::IsTriggerSet(int id) const {
  const auto* p = Parameter(id, AnimatorParameterType::Trigger, "IsTriggerSet");
  return p && p->boolValue;
}
bool Animator::IsTriggerSet(std::string_view name) const {
  const auto* p = Parameter(StringToHash(name), AnimatorParameterType::Trigger, "IsTriggerSet", name);
  return p && p->boolValue;
}
void Animator::SetBool(int id, bool value) {
  if (auto* p = Parameter(id, AnimatorParameterType::Bool, "SetBool")) p->boolValue = value;
}
void Animator::SetBool(std::string_view name, bool value) {
  if (auto* p = Parameter(StringToHash(name), AnimatorParameterType::Bool, "SetBool", name)) p->boolValue = value;
}
bool Animator::GetBool(int id) const {
  const auto* p = Parameter(id, AnimatorParameterType::Bool, "GetBool");
  return p && p->boolValue;
}
bool Animator::GetBool(std::string_view name) const {
  const auto* p = Parameter(StringToHash(name), AnimatorParameterType::Bool, "GetBool", name);
  return p && p->boolValue;
}
void Animator::SetFloat(int id, float value) {
  if (auto* p = Parameter(id, AnimatorParameterType::Float, "SetFloat")) p->floatValue = value;
}
void Animator::SetFloat(std::string_view name, float value) {
  if (auto* p = Parameter(StringToHash(name), AnimatorParameterType::Float, "SetFloat", name)) p->floatValue = value;
}
float Animator::GetFloat(int id) const {
  const auto* p = Parameter(id, AnimatorParameterType::Float, "GetFloat");
  return p ? p->floatValue : 0.0f;
}
float Animator::GetFloat(std::string_view name) const {
  const auto* p = Parameter(StringToHash(name), AnimatorParameterType::Float, "GetFloat", name);
  return p ? p->floatValue : 0.0f;
}
// Asks without logging, unlike the getters, so it suits parameters that a controller may lack.
bool Animator::HasParameter(std::string_view name) const { return FindParameter(StringToHash(name)) >= 0; }

// --- Playback -------------------------------------------------------------------------------------

float Animator::GetCurrentStateNormalizedTime(int layer) const {
  if (layer < 0 || layer >= LayerCount()) return 0;
  const Playback& p = _layerStates[static_cast<size_t>(layer)].current;
  if (p.state < 0) return 0;
  // Example: 4.5 seconds into a state whose clip lasts 2 seconds gives 2.25.
  return static_cast<float>(p.time / _layers[static_cast<size_t>(layer)].states[static_cast<size_t>(p.state)].length);
}

// The reference is to the name inside the controller, so copy it if it must outlive the
// controller's assignment.
const std::string& Animator::CurrentStateName(int layer) const {
  if (layer < 0 || layer >= LayerCount()) return EMPTY_NAME;
  const Playback& p = _layerStates[static_cast<size_t>(layer)].current;
  if (p.state < 0) return EMPTY_NAME;
  return _layers[static_cast<size_t>(layer)].states[static_cast<size_t>(p.state)].source->name;
}

bool Animator::IsInState(std::string_view stateName, int layer) const {
  // Checked here because CurrentStateName answers with an empty name when there is no state, and
  // an empty stateName would then match.
  if (layer < 0 || layer >= LayerCount() || _layerStates[static_cast<size_t>(layer)].current.state < 0) return false;
  return CurrentStateName(layer) == stateName;
}

bool Animator::IsInTransition(int layer) const {
  return layer >= 0 && layer < LayerCount() && _layerStates[static_cast<size_t>(layer)].blending;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
  if (layer < 0 || layer >= LayerCount()) {
    Log::Warning("Animator: Play('" + std::string(stateName) + "') on layer " + std::to_string(layer) +
                     ", which does not exist", &Owner());
    return;
  }
  const CompiledLayer& cl = _layers[static_cast<size_t>(layer)];
  for (size_t i = 0; i < cl.states.size(); ++i)
    if (cl.states[i].source->name == stateName) {
      LayerState& ls = _layerStates[static_cast<size_t>(layer)];
      ls.blending = false;
      // The time is converted to seconds: 0.5 in a 2 second state starts at 1.0. The playback is
      // marked fresh, so an event exactly at the start time fires on the next update; events
      // before it are skipped. A negative start reads as 0.
      ls.current = Playback{static_cast<int>(i), std::max(0.0f, normalizedTime) * cl.states[i].length, true};
      return;
    }
  Log::Warning("Animator: Play of state '" + std::string(stateName) + "', which layer " + std::to_string(layer) +
                   " does not have", &Owner());
}

void Animator::OnCreate() { Animation::AnimationSystem::Of(Owner().GetWorld()).Register(*this); }

void Animator::OnEnable() {
  // The flag starts out false, so the first enable keeps a state chosen earlier with Play. After a
  // disable the reset wins, and a Play made while disabled is overwritten.
  if (_restartOnEnable) ResetLayers();
  _restartOnEnable = false;
}

void Animator::OnDisable() { _restartOnEnable = true; }

// Runs one frame in a fixed order: advance all layers, write the pose, fire events, run IK.
// Listeners thus see the bones of this frame, and IK callbacks work on top of the finished pose.
// The _updating flag makes a nested call from a listener or IK callback return at once.
void Animator::Update(double deltaSeconds) {
  if (!IsActiveAndEnabled() || IsDestroyed() || _updating) return;
  if (_controller.get() != _compiledFor) Compile();
  if (_layers.empty()) return;
  _updating = true;
  // Both factors are clamped, so time never runs backwards. A delta of 0 still goes through the
  // whole frame, transitions included.
  const double delta = std::max(0.0, deltaSeconds) * std::max(0.0f, speed);
  _pendingEvents.clear();
  // Layers share the parameters and run in index order: a trigger consumed by a transition on
  // layer 0 is already cleared when layer 1 tests it.
  for (int li = 0; li < LayerCount(); ++li) UpdateLayer(li, delta);
  WritePose();
  FireEvents();
  // Tested again because an event listener may have disabled or destroyed the animator.
  if (IsActiveAndEnabled() && !IsDestroyed()) RunIKPass();
  _updating = false;
}

// Moves one playback forward and queues the events it passes; FireEvents delivers them after the
// pose is written. The time is left unwrapped, which both the event windows and the exit times
// depend on.
void Animator::AdvancePlayback(const CompiledState& state, Playback& playback, double delta) {
  const double from = playback.time;
  const double to = from + delta * static_cast<double>(std::max(0.0f, state.source->speed));
  // Read before the flag is cleared below. It closes the window at its start, so an event at time
  // 0 fires on the first update of a state, even with a delta of 0.
  const bool inclusive = playback.fresh;
  playback.time = to;
  playback.fresh = false;
  const AnimationClip* clip = state.source->clip.get();
  if (!clip || clip->events.empty()) return;
  // A period of 0 makes each event a single mark for a clip that does not loop.
  const double period = state.loop ? state.length : 0.0;
  // Every pass of every event inside the window, oldest first (a long frame over a short loop).
  std::vector<std::pair<double, const AnimationEvent*>> passed;
  for (const AnimationEvent& e : clip->events) {
    // Time keeps growing after a non-looping clip has ended, so an event placed beyond the end
    // would otherwise still fire.
    if (!state.loop && e.time > state.length + EPSILON) continue;
    // Example: an event at 0.2 in a 1 second loop, with time going from 0.9 to 2.3, is passed
    // twice, at 1.2 and 2.2.
    const MarkRange r = MarksInWindow(e.time, period, from, to, inclusive);
    // At most 1000 passes per event are queued in one update, which bounds the work when a huge
    // delta meets a very short loop.
    for (double k = r.first; k <= r.last && k < r.first + 1000; k += 1) passed.emplace_back(e.time + k * period, &e);
  }
  // A stable sort, so events with equal times fire in the order the clip lists them.
  std::stable_sort(passed.begin(), passed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  // Queued by value, so the queue stays valid if a listener assigns another controller and the old
  // clips are released.
  for (const auto& [time, e] : passed) _pendingEvents.push_back(*e);
}

// All conditions must hold. An empty list holds too, which is how a transition with only an exit
// time works.
bool Animator::ConditionsHold(const CompiledTransition& t) const {
  for (const CompiledCondition& c : t.conditions) {
    const ParameterValue& p = _parameters[static_cast<size_t>(c.parameter)];
    switch (c.mode) {
      case AnimatorConditionMode::If:
        if (!p.boolValue) return false;
        break;
      case AnimatorConditionMode::IfNot:
        if (p.boolValue) return false;
        break;
      case AnimatorConditionMode::Greater:
        // Written as a negated comparison so that a NaN value fails the condition, here and for
        // Less.
        if (!(p.floatValue > c.threshold)) return false;
        break;
      case AnimatorConditionMode::Less:
        if (!(p.floatValue < c.threshold)) return false;
        break;
    }
  }
  return true;
}

// `before` and `after` are the same state's playback on either side of this frame's advance;
// together they form the window tested for exit times. The first match wins, so the authored order
// is the priority.
const Animator::CompiledTransition* Animator::FindTransition(const CompiledLayer& layer, const Playback& before,
                                                             const Playback& after) const {
  const CompiledState& state = layer.states[static_cast<size_t>(after.state)];
  const double nFrom = before.time / state.length;
  const double nTo = after.time / state.length;
  auto exitReached = [&](const CompiledTransition& t) {
    if (!t.hasExitTime) return true;
    // Below 1 the exit time comes round once per loop; from 1 on it is a single point in time.
    const MarkRange r = MarksInWindow(t.exitTime, t.exitTime < 1 ? 1.0 : 0.0, nFrom, nTo, before.fresh);
    return r.last >= r.first;
  };
  for (const CompiledTransition& t : layer.anyState) {
    // Without this, an any-state transition whose conditions stay true would keep re-entering its
    // own target. The flag is not consulted for a state's own transitions below.
    if (t.to == after.state && !t.canTransitionToSelf) continue;
    if (exitReached(t) && ConditionsHold(t)) return &t;
  }
  for (const CompiledTransition& t : state.transitions)
    if (exitReached(t) && ConditionsHold(t)) return &t;
  return nullptr;
}

// Enters the target at its offset. The rest of this frame's delta is not carried over, so the new
// state first advances in the next update.
void Animator::Take(LayerState& layer, const CompiledLayer& compiled, const CompiledTransition& t) {
  for (const CompiledCondition& c : t.conditions) {
    ParameterValue& p = _parameters[static_cast<size_t>(c.parameter)];
    // Only triggers tested by the taken transition are consumed; other triggers stay set, and
    // bools keep their value.
    if (p.type == AnimatorParameterType::Trigger) p.boolValue = false;
  }
  const CompiledState& to = compiled.states[static_cast<size_t>(t.to)];
  // Example: an offset of 0.25 into a 2 second state starts at 0.5 seconds.
  const Playback next{t.to, static_cast<double>(t.offset) * to.length, true};
  // A zero duration is an immediate cut. It also keeps blendDuration above zero whenever
  // `blending` is set, as WritePose divides by it.
  if (t.duration <= 0) {
    layer.current = next;
    layer.blending = false;
    return;
  }
  layer.next = next;
  layer.blending = true;
  layer.blendElapsed = 0;
  layer.blendDuration = t.duration;
}

void Animator::UpdateLayer(int layerIndex, double delta) {
  const CompiledLayer& compiled = _layers[static_cast<size_t>(layerIndex)];
  LayerState& layer = _layerStates[static_cast<size_t>(layerIndex)];
  if (compiled.states.empty() || layer.current.state < 0) return;
  if (layer.blending) {
    AdvancePlayback(compiled.states[static_cast<size_t>(layer.current.state)], layer.current, delta);
    AdvancePlayback(compiled.states[static_cast<size_t>(layer.next.state)], layer.next, delta);
    layer.blendElapsed += delta;
    // The small margin keeps a sum of frame deltas that falls a rounding error short from
    // prolonging the crossfade by a frame.
    if (layer.blendElapsed + 1e-9 >= layer.blendDuration) {
      layer.sourceJustLeft = true;
      // The old source is kept for one more WritePose, which needs to know which bones it
      // animated.
      layer.leftSource = layer.current;
      layer.current = layer.next;
      layer.blending = false;
    }
    // Also skips the transition check in the frame that ends the crossfade; the new state is first
    // tested in the next update.
    return;
  }
  // A copy, because advancing overwrites the time and the fresh flag that FindTransition needs
  // from before the step.
  const Playback before = layer.current;
  AdvancePlayback(compiled.states[static_cast<size_t>(layer.current.state)], layer.current, delta);
  if (const CompiledTransition* t = FindTransition(compiled, before, layer.current)) Take(layer, compiled, *t);
}

// --- Poses ----------------------------------------------------------------------------------------

void Animator::SamplePlayback(const CompiledLayer& layer, const Playback& playback, std::vector<BonePose>& out) const {
  out.clear();
  const CompiledState& state = layer.states[static_cast<size_t>(playback.state)];
  const AnimationClip* clip = state.source->clip.get();
  if (!clip) return;
  double t = playback.time;
  if (state.loop) {
    // Wraps into one loop: 2.3 seconds in a 1 second loop samples at 0.3.
    t = std::fmod(t, state.length);
    if (t < 0) t += state.length;
  } else {
    // Holds the end of the clip once a non-looping state has run past it.
    t = std::min(t, state.length);
  }
  clip->Sample(static_cast<float>(t), out);
}

// Builds each layer's pose, merges the layers in index order into _finalPose, and hands the result
// to the bones once. Rotation and position are blended as separate channels, since a clip may key
// only one of them.
void Animator::WritePose() {
  SceneObject& root = Owner();
  _finalPose.clear();
  // Moves the rotation and position `towards` has from `target` towards it by w; one that
  // `target` lacks starts at the bone's rest pose.
  auto blendTowards = [&](BonePose& target, const BonePose& towards, float w) {
    const BoneBinder::Rest rest = _bones.RestPose(root, towards.path);
    if (towards.hasRotation) {
      const Quaternion from = target.hasRotation ? target.rotation : rest.rotation;
      target.rotation = glm::slerp(from, towards.rotation, w);
      target.hasRotation = true;
    }
    if (towards.hasPosition) {
      const Vector3 from = target.hasPosition ? target.position : rest.position;
      target.position = glm::mix(from, towards.position, w);
      target.hasPosition = true;
    }
  };
  auto blendInto = [&](std::vector<BonePose>& base, const std::vector<BonePose>& over, float w) {
    for (const BonePose& o : over) {
      BonePose* target = FindPose(base, o.path);
      if (!target) {
        // The new entry has neither channel, so blendTowards starts from the rest pose for
        // whichever ones `o` has.
        base.push_back(BonePose{o.path, false, {}, false, {}});
        // The pointer is taken after the push_back, which may have moved the elements.
        target = &base.back();
      }
      blendTowards(*target, o, w);
    }
  };

  for (int li = 0; li < LayerCount(); ++li) {
    const CompiledLayer& compiled = _layers[static_cast<size_t>(li)];
    LayerState& layer = _layerStates[static_cast<size_t>(li)];
    if (compiled.states.empty() || layer.current.state < 0) continue;
    SamplePlayback(compiled, layer.current, _layerPose);
    // In the last frame of a crossfade the weight was still below 1, so bones keyed only by the
    // old state were left partway. They get one entry at their rest pose here. The old state is
    // sampled only to learn its bones and channels; its values are not used.
    if (layer.sourceJustLeft) {
      layer.sourceJustLeft = false;
      SamplePlayback(compiled, layer.leftSource, _poseA);
      for (const BonePose& p : _poseA)
        if (!FindPose(_layerPose, p.path)) {
          const BoneBinder::Rest rest = _bones.RestPose(root, p.path);
          _layerPose.push_back(BonePose{p.path, p.hasRotation, rest.rotation, p.hasPosition, rest.position});
        }
    }
    if (layer.blending) {
      // Example: 0.1 seconds into a 0.4 second crossfade gives 0.25. In the frame the transition
      // is taken the weight is 0, so the source's pose is still shown.
      const float w = static_cast<float>(std::clamp(layer.blendElapsed / layer.blendDuration, 0.0, 1.0));
      SamplePlayback(compiled, layer.next, _poseB);
      // What only the outgoing state animates fades back to the rest pose.
      for (BonePose& p : _layerPose)
        if (!FindPose(_poseB, p.path)) {
          const BoneBinder::Rest rest = _bones.RestPose(root, p.path);
          BonePose restPose{p.path, p.hasRotation, rest.rotation, p.hasPosition, rest.position};
          blendTowards(p, restPose, w);
        }
      blendInto(_layerPose, _poseB, w);
    }
    if (li == 0) {
      _finalPose = _layerPose;
    } else {
      // Example: with weight 0.5, a bone at x = 2 in the layers below and x = 4 here ends at 3. A
      // bone that no lower layer has is blended from its rest pose.
      blendInto(_finalPose, _layerPose, compiled.weight);
    }
  }
  _bones.Apply(root, _finalPose);
}

// --- Events and IK --------------------------------------------------------------------------------

SubscriptionId Animator::AddEventListener(std::string eventName, EventCallback callback, const Object* owner) {
  const SubscriptionId id = Detail::NextSubscriptionId();
  // `guarded` is stored separately because an empty weak_ptr also reads as expired; without it,
  // listeners registered without an owner would never be called.
  Listener l{id, std::move(callback), owner ? owner->Guard() : std::weak_ptr<const void>(), owner != nullptr};
  _listeners[std::move(eventName)].push_back(std::move(l));
  return id;
}

SubscriptionId Animator::AddEventListener(std::string eventName, std::function<void()> callback, const Object* owner) {
  return AddEventListener(std::move(eventName), EventCallback([cb = std::move(callback)](const AnimationEvent&) { cb(); }),
                          owner);
}

void Animator::RemoveEventListener(SubscriptionId id) {
  // The id does not tell the event name, so every list is searched. An unknown id changes nothing.
  for (auto& [name, list] : _listeners)
    list.erase(std::remove_if(list.begin(), list.end(), [id](const Listener& l) { return l.id == id; }), list.end());
}

// Delivers the queued events layer by layer, oldest first within each playback. A listener that
// disables the animator does not stop the remaining events of this frame.
void Animator::FireEvents() {
  if (_pendingEvents.empty()) return;
  const auto events = std::move(_pendingEvents);
  _pendingEvents.clear();
  for (const AnimationEvent& e : events) {
    auto it = _listeners.find(e.name);
    // A name whose listeners have all been removed counts as unheard too.
    if (it == _listeners.end() || it->second.empty()) {
      if (!_unheardLogged[e.name]) {
        _unheardLogged[e.name] = true;
        Log::Warning("Animator: animation event '" + e.name + "' has no listener", &Owner());
      }
      continue;
    }
    // A copy: listeners may add or remove listeners.
    const std::vector<Listener> listeners = it->second;
    for (const Listener& l : listeners) {
      if (l.guarded && l.guard.expired()) continue;
      // A throwing listener is logged and the remaining listeners still run.
      try {
        l.callback(e);
      } catch (const std::exception& ex) {
        Log::Error("Animator: a listener of event '" + e.name + "' failed: " + ex.what(), &Owner());
      } catch (...) {
        Log::Error("Animator: a listener of event '" + e.name + "' failed", &Owner());
      }
    }
  }
}

void Animator::RunIKPass() {
  SceneObject& owner = Owner();
  for (int li = 0; li < LayerCount(); ++li) {
    if (!_layers[static_cast<size_t>(li)].ikPass || _layers[static_cast<size_t>(li)].states.empty()) continue;
    // Makes CurrentIKLayer valid for the callbacks; it returns to -1 after the last layer.
    _ikLayer = li;
    // By index: a callback may add components.
    for (size_t i = 0; i < owner.Components().size(); ++i) {
      Component* c = owner.Components()[i].get();
      // Tested right before each call, so a component disabled by an earlier callback is skipped.
      if (c == this || !c->IsActiveAndEnabled() || c->IsDestroyed()) continue;
      c->OnAnimatorIK(li);
    }
  }
  _ikLayer = -1;
}

}  // namespace Engine
