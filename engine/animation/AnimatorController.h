// The authored state machine an animator runs: parameters, and layers of states holding clips,
// with transitions between them. Shared, read-only data once built; each animator keeps its own
// parameter values and playback state.
//
//   auto c = std::make_shared<AnimatorController>();
//   c->AddParameter("Prepare", AnimatorParameterType::Trigger);
//   c->AddState("Idle", idleClip);
//   c->AddState("Crouch", crouchClip);
//   c->AddTransition("Idle", "Crouch").If("Prepare").Duration(0.1f);
//   c->AddTransition("Crouch", "Idle").ExitTime(1.0f);
//
// References answered by the Add calls stay valid while the controller lives (deques).
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"

namespace Engine {

enum class AnimatorParameterType { Float, Bool, Trigger };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Float;
  float defaultFloat = 0;
  bool defaultBool = false;
};

enum class AnimatorConditionMode {
  If,       // bool true / trigger set
  IfNot,    // bool false
  Greater,  // float > threshold
  Less,     // float < threshold
};

struct AnimatorCondition {
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  std::string parameter;
  float threshold = 0;
};

// Taken when every condition holds and, with an exit time, when the source state's normalised
// time reaches it in this frame. An exit time below 1 is met once per loop of the state (at
// e, 1 + e, 2 + e, ...), one of 1 or more only at that normalised time. A transition with
// neither conditions nor exit time is never taken. Triggers its conditions use are consumed.
struct AnimatorTransition {
  std::string to;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1;
  float duration = 0;   // crossfade, seconds of animator time; 0 switches at once
  float offset = 0;     // normalised time at which the destination starts
  bool canTransitionToSelf = false;  // any-state transitions only

  AnimatorTransition& If(std::string parameter);
  AnimatorTransition& IfNot(std::string parameter);
  AnimatorTransition& Greater(std::string parameter, float threshold);
  AnimatorTransition& Less(std::string parameter, float threshold);
  AnimatorTransition& ExitTime(float normalisedTime);
  AnimatorTransition& Duration(float seconds);
  AnimatorTransition& Offset(float normalisedTime);
  AnimatorTransition& ToSelf(bool allowed = true);
};

struct AnimatorState {
  std::string name;
  std::shared_ptr<const AnimationClip> clip;  // none: an empty state of one second
  float speed = 1;
  std::deque<AnimatorTransition> transitions;
};

struct AnimatorLayer {
  std::string name;
  // Layers after the first blend over the layers below by this weight, bone by bone, for the
  // bones they animate.
  float weight = 1;
  bool ikPass = true;         // the animator calls OnAnimatorIK(layer index) after this layer
  std::string defaultState;   // empty: the first state
  std::deque<AnimatorState> states;
  // Checked before the current state's own transitions.
  std::deque<AnimatorTransition> anyStateTransitions;
};

class AnimatorController {
 public:
  std::string name;
  std::vector<AnimatorParameter> parameters;
  std::deque<AnimatorLayer> layers;

  AnimatorController& AddParameter(std::string parameterName, AnimatorParameterType type, float defaultValue = 0);
  // Adds a layer (the first one exists as soon as a state is added to layer 0).
  AnimatorLayer& AddLayer(std::string layerName, float weight = 1);
  AnimatorState& AddState(std::string stateName, std::shared_ptr<const AnimationClip> clip, int layer = 0);
  AnimatorTransition& AddTransition(const std::string& from, std::string to, int layer = 0);
  AnimatorTransition& AddAnyStateTransition(std::string to, int layer = 0);

  AnimatorLayer* FindLayer(int layer);
  AnimatorState* FindState(const std::string& stateName, int layer = 0);

 private:
  AnimatorLayer& LayerAt(int layer);
};

}  // namespace Engine
