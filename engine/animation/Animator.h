// Plays an animator controller on the bones below its object: parameters, state transitions,
// crossfades, animation events and the IK pass. Advanced once per frame by the animation system
// (frame phase 7), in creation order.
//
// Per frame and layer: the current state's time advances by delta × speed × the state's speed;
// then, unless a crossfade is running, the first transition whose conditions hold (any-state
// transitions first, then the state's own, in authored order) is taken. A crossfade advances both
// states; the source stays the current state until the crossfade ends (IsInState and the
// normalised time answer for it), and no transition is checked meanwhile. Then the pose of every
// layer is written to the bones, the animation events passed in this frame are fired (those of
// both states during a crossfade), and the IK pass runs: OnAnimatorIK(layer) on every other live
// component of the animator's object, for each layer whose ikPass is set.
//
// Events: listeners subscribe by event name (AddEventListener); an event nobody listens to is
// logged once per name. An event fires once each time the playback passes its clip time: at the
// time itself for the first frame of a state, then for every frame window (previous, now].
//
// IK goals are only stored: a rig reads them after the IK pass and applies them itself. Root
// motion is not extracted: applyRootMotion is kept for game code, and a clip that keys the
// root bone ("") moves the object like any other bone.
//
// A disabled animator does not advance; enabled again, every layer restarts from its default
// state (parameters keep their values). A speed below 0 reads as 0: time stands still, but
// transitions without exit time are still taken.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/BoneBinder.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace Engine {

enum class AvatarIKGoal { LeftHand = 0, RightHand = 1, LeftFoot = 2, RightFoot = 3 };

enum class AnimatorUpdateMode {
  Normal,        // scaled game time
  UnscaledTime,  // real time, whatever the time scale
};

class Animator : public Component {
 public:
  float speed = 1;
  bool applyRootMotion = false;
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

  // Assigning a controller (or another one) starts every layer at its default state and sets the
  // parameters to their defaults. Unknown state or parameter names in it are logged and the
  // transitions using them dropped. Edit a controller before assigning it, not after.
  void SetController(std::shared_ptr<const AnimatorController> controller);
  const std::shared_ptr<const AnimatorController>& Controller() const { return _controller; }

  // --- Parameters: by name or by id (StringToHash of the name, computed once by callers) --------
  // Unknown names and values of the wrong type are logged and change nothing; getters then
  // answer false / 0.
  static int StringToHash(std::string_view name);
  void SetTrigger(std::string_view name);
  void SetTrigger(int id);
  void ResetTrigger(std::string_view name);
  void ResetTrigger(int id);
  bool IsTriggerSet(std::string_view name) const;
  bool IsTriggerSet(int id) const;
  void SetBool(std::string_view name, bool value);
  void SetBool(int id, bool value);
  bool GetBool(std::string_view name) const;
  bool GetBool(int id) const;
  void SetFloat(std::string_view name, float value);
  void SetFloat(int id, float value);
  float GetFloat(std::string_view name) const;
  float GetFloat(int id) const;
  bool HasParameter(std::string_view name) const;

  // --- Playback -----------------------------------------------------------------------------
  // Time of the current state in loops of its clip: 0.5 halfway through the first pass, 2.25 a
  // quarter into the third. Not wrapped, also for clips that do not loop.
  float GetCurrentStateNormalizedTime(int layer = 0) const;
  bool IsInState(std::string_view stateName, int layer = 0) const;
  // Empty when the layer does not exist or has no states.
  const std::string& CurrentStateName(int layer = 0) const;
  bool IsInTransition(int layer = 0) const;
  // Jumps to a state at once (no crossfade, cancelling one). Unknown names are logged.
  void Play(std::string_view stateName, int layer = 0, float normalizedTime = 0);
  int LayerCount() const { return static_cast<int>(_layers.size()); }
  // Advances by `deltaSeconds` of the animator's clock, as the frame does; the animation system
  // calls it. Does nothing while the animator is not active and enabled.
  void Update(double deltaSeconds);

  // --- Events -------------------------------------------------------------------------------
  // With an owner, the listener is skipped once that object no longer exists.
  using EventCallback = std::function<void(const AnimationEvent&)>;
  SubscriptionId AddEventListener(std::string eventName, EventCallback callback, const Object* owner = nullptr);
  SubscriptionId AddEventListener(std::string eventName, std::function<void()> callback, const Object* owner = nullptr);
  void RemoveEventListener(SubscriptionId id);

  // --- IK goals (weights are clamped to [0, 1]) ------------------------------------------------
  void SetIKPosition(AvatarIKGoal goal, const Vector3& position) { Goal(goal).position = position; }
  Vector3 GetIKPosition(AvatarIKGoal goal) const { return Goal(goal).position; }
  void SetIKPositionWeight(AvatarIKGoal goal, float weight) { Goal(goal).positionWeight = Clamp01(weight); }
  float GetIKPositionWeight(AvatarIKGoal goal) const { return Goal(goal).positionWeight; }
  void SetIKRotation(AvatarIKGoal goal, const Quaternion& rotation) { Goal(goal).rotation = rotation; }
  Quaternion GetIKRotation(AvatarIKGoal goal) const { return Goal(goal).rotation; }
  void SetIKRotationWeight(AvatarIKGoal goal, float weight) { Goal(goal).rotationWeight = Clamp01(weight); }
  float GetIKRotationWeight(AvatarIKGoal goal) const { return Goal(goal).rotationWeight; }
  void SetLookAtPosition(const Vector3& position) { _lookAtPosition = position; }
  Vector3 GetLookAtPosition() const { return _lookAtPosition; }
  void SetLookAtWeight(float weight) { _lookAtWeight = Clamp01(weight); }
  float GetLookAtWeight() const { return _lookAtWeight; }
  // The layer whose IK pass is running, or -1 outside the pass.
  int CurrentIKLayer() const { return _ikLayer; }

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct IKGoal {
    Vector3 position{0, 0, 0};
    Quaternion rotation{1, 0, 0, 0};
    float positionWeight = 0;
    float rotationWeight = 0;
  };
  struct ParameterValue {
    std::string name;
    int id = 0;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float floatValue = 0;
    bool boolValue = false;  // bools and triggers
  };
  struct CompiledCondition {
    AnimatorConditionMode mode;
    int parameter;  // index into _parameters
    float threshold;
  };
  struct CompiledTransition {
    int to = -1;
    std::vector<CompiledCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;
    float duration = 0;
    float offset = 0;
    bool canTransitionToSelf = false;
  };
  struct CompiledState {
    const AnimatorState* source = nullptr;
    double length = 1;  // seconds of one loop
    bool loop = false;
    std::vector<CompiledTransition> transitions;
  };
  struct CompiledLayer {
    std::vector<CompiledState> states;
    std::vector<CompiledTransition> anyState;
    int defaultState = 0;
    float weight = 1;
    bool ikPass = true;
  };
  struct Playback {
    int state = -1;
    double time = 0;     // seconds of clip time since the state was entered
    bool fresh = true;   // not advanced since it was entered
  };
  struct LayerState {
    Playback current;
    Playback next;
    bool blending = false;
    // Set in the frame a crossfade ends: bones only the old source animated go back to rest.
    bool sourceJustLeft = false;
    Playback leftSource;
    double blendElapsed = 0;
    double blendDuration = 0;
  };
  struct Listener {
    SubscriptionId id;
    EventCallback callback;
    std::weak_ptr<const void> guard;
    bool guarded;
  };

  void Compile();
  void ResetLayers();
  void ResetParameters();
  CompiledTransition CompileTransition(const AnimatorTransition& t, const AnimatorLayer& layer, int layerIndex,
                                       const std::string& from);
  int FindParameter(int id) const;
  // The parameter of that id and type, or nullptr after logging why not (naming it when known).
  ParameterValue* Parameter(int id, AnimatorParameterType expected, const char* what, std::string_view name = {});
  const ParameterValue* Parameter(int id, AnimatorParameterType expected, const char* what,
                                  std::string_view name = {}) const;
  IKGoal& Goal(AvatarIKGoal g) { return _goals[static_cast<size_t>(g)]; }
  const IKGoal& Goal(AvatarIKGoal g) const { return _goals[static_cast<size_t>(g)]; }

  void UpdateLayer(int layerIndex, double delta);
  void AdvancePlayback(const CompiledState& state, Playback& playback, double delta);
  const CompiledTransition* FindTransition(const CompiledLayer& layer, const Playback& before,
                                           const Playback& after) const;
  bool ConditionsHold(const CompiledTransition& t) const;
  void Take(LayerState& layer, const CompiledLayer& compiled, const CompiledTransition& t);
  void SamplePlayback(const CompiledLayer& layer, const Playback& playback, std::vector<BonePose>& out) const;
  void WritePose();
  void FireEvents();
  void RunIKPass();

  std::shared_ptr<const AnimatorController> _controller;
  const AnimatorController* _compiledFor = nullptr;
  std::vector<CompiledLayer> _layers;
  std::vector<LayerState> _layerStates;
  std::vector<ParameterValue> _parameters;
  BoneBinder _bones;
  std::vector<AnimationEvent> _pendingEvents;
  std::unordered_map<std::string, std::vector<Listener>> _listeners;
  std::unordered_map<std::string, bool> _unheardLogged;
  std::array<IKGoal, 4> _goals{};
  Vector3 _lookAtPosition{0, 0, 0};
  float _lookAtWeight = 0;
  int _ikLayer = -1;
  bool _restartOnEnable = false;
  bool _updating = false;
  // Scratch buffers reused every frame.
  std::vector<BonePose> _poseA, _poseB, _layerPose, _finalPose;
};

}  // namespace Engine
