// Building animator controllers in code (content builds them the same way).
#include "engine/animation/AnimatorController.h"

#include <cassert>

namespace Engine {

// These setters change the transition in place and return it, so they chain straight off
// AddTransition. Conditions accumulate: If("Armed").Greater("Speed", 0.5f) leaves two entries that
// must both hold, and calling a setter again adds another rather than replacing the first.
AnimatorTransition& AnimatorTransition::If(std::string parameter) {
  conditions.push_back({AnimatorConditionMode::If, std::move(parameter), 0});
  return *this;
}
AnimatorTransition& AnimatorTransition::IfNot(std::string parameter) {
  conditions.push_back({AnimatorConditionMode::IfNot, std::move(parameter), 0});
  return *this;
}
AnimatorTransition& AnimatorTransition::Greater(std::string parameter, float threshold) {
  conditions.push_back({AnimatorConditionMode::Greater, std::move(parameter), threshold});
  return *this;
}
AnimatorTransition& AnimatorTransition::Less(std::string parameter, float threshold) {
  conditions.push_back({AnimatorConditionMode::Less, std::move(parameter), threshold});
  return *this;
}
// exitTime already defaults to 1, so the number alone cannot show that an exit time was requested;
// the flag has to be set with it.
AnimatorTransition& AnimatorTransition::ExitTime(float normalisedTime) {
  hasExitTime = true;
  exitTime = normalisedTime;
  return *this;
}
AnimatorTransition& AnimatorTransition::Duration(float seconds) {
  duration = seconds;
  return *this;
}
AnimatorTransition& AnimatorTransition::Offset(float normalisedTime) {
  offset = normalisedTime;
  return *this;
}
AnimatorTransition& AnimatorTransition::ToSelf(bool allowed) {
  canTransitionToSelf = allowed;
  return *this;
}

AnimatorController& AnimatorController::AddParameter(std::string parameterName, AnimatorParameterType type,
                                                     float defaultValue) {
  AnimatorParameter p;
  p.name = std::move(parameterName);
  p.type = type;
  // Both defaults are filled whatever the type, so 1 gives 1.0 and true, and 0 gives 0.0 and
  // false. Names are not compared with existing ones; a duplicate becomes a second entry.
  p.defaultFloat = defaultValue;
  p.defaultBool = defaultValue != 0;
  parameters.push_back(std::move(p));
  return *this;
}

AnimatorLayer& AnimatorController::AddLayer(std::string layerName, float weight) {
  AnimatorLayer& l = layers.emplace_back();
  l.name = std::move(layerName);
  l.weight = weight;
  return l;
}

// Creates whatever layers are lacking up to the index: asking an empty controller for layer 2 adds
// "Base Layer", "Layer 1" and "Layer 2", each with weight 1.
AnimatorLayer& AnimatorController::LayerAt(int layer) {
  assert(layer >= 0 && "A layer index is never negative");
  while (static_cast<int>(layers.size()) <= layer)
    AddLayer(layers.empty() ? "Base Layer" : "Layer " + std::to_string(layers.size()));
  return layers[static_cast<size_t>(layer)];
}

// Unlike LayerAt this never creates a layer, so a lookup leaves the controller unchanged.
AnimatorLayer* AnimatorController::FindLayer(int layer) {
  if (layer < 0 || layer >= static_cast<int>(layers.size())) return nullptr;
  return &layers[static_cast<size_t>(layer)];
}

AnimatorState& AnimatorController::AddState(std::string stateName, std::shared_ptr<const AnimationClip> clip,
                                            int layer) {
  AnimatorState& s = LayerAt(layer).states.emplace_back();
  s.name = std::move(stateName);
  s.clip = std::move(clip);
  return s;
}

AnimatorState* AnimatorController::FindState(const std::string& stateName, int layer) {
  AnimatorLayer* l = FindLayer(layer);
  if (!l) return nullptr;
  // The first match in insertion order wins, so a later state with the same name cannot be reached
  // through this lookup.
  for (auto& s : l->states)
    if (s.name == stateName) return &s;
  return nullptr;
}

AnimatorTransition& AnimatorController::AddTransition(const std::string& from, std::string to, int layer) {
  AnimatorState* source = FindState(from, layer);
  assert(source && "AddTransition: add the source state first");
  AnimatorTransition& t = source->transitions.emplace_back();
  // The destination is stored as a name and not looked up, so it may be added after the
  // transition; only the source state must already exist.
  t.to = std::move(to);
  return t;
}

AnimatorTransition& AnimatorController::AddAnyStateTransition(std::string to, int layer) {
  // No source state is needed here, so the layer is created on demand.
  AnimatorTransition& t = LayerAt(layer).anyStateTransitions.emplace_back();
  t.to = std::move(to);
  return t;
}

}  // namespace Engine
