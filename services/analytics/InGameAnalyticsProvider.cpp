/*
 * Works out which UI control the player last touched and puts it, with the level data, into the
 * parameters sent along with game-progress events. Initialize subscribes to touch tracking; each
 * tracked touch then caches a control name in the shared state. GetGameProgressTracingParameters
 * looks for a pressed control at the moment of the call and falls back on the cached name. Level
 * data comes from the hooks, and without hooks those entries are left out.
 */
#include "services/analytics/InGameAnalyticsProvider.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerHandlers.h"
#include "services/analytics/TouchTrackingManager.h"
#include "services/hub/BootTrace.h"

namespace AnalyticBindings {

namespace {

using Tarnwick::Ostravane::Production::TouchTrackingManager;

struct ProviderState {
  bool initialized = false;
  // Stays -1 until UpdateLastLevelIndex has run with hooks set.
  int lastLevelIndex = -1;
  std::string manuallyTrackedName = InGameAnalyticsProvider::NO_CLICKS_YET;
  Engine::SubscriptionId down = Engine::NO_SUBSCRIPTION;
  Engine::SubscriptionId up = Engine::NO_SUBSCRIPTION;
  std::shared_ptr<IGameProgressHooks> hooks;
};
Engine::StaticField<ProviderState> _state{};

// Walks from the object itself up through its parents, since a touch often lands on a child such
// as a label inside the button.
template <class Kind>
Engine::SceneObject* NearestWith(Engine::SceneObject& start) {
  for (Engine::Transform* t = &start.GetTransform(); t; t = t->Parent())
    for (const auto& component : t->Owner().Components())
      if (dynamic_cast<Kind*>(component.get())) return &t->Owner();
  return nullptr;
}

// The kinds are tried one after another over the whole parent chain, so a Button further up wins
// over a click handler on the touched object itself.
Engine::SceneObject* ControlOf(Engine::SceneObject& target) {
  if (auto* o = NearestWith<Engine::UI::Button>(target)) return o;
  if (auto* o = NearestWith<Engine::UI::IPointerClickHandler>(target)) return o;
  if (auto* o = NearestWith<Engine::UI::IPointerDownHandler>(target)) return o;
  return NearestWith<Engine::UI::IPointerUpHandler>(target);
}

Engine::SceneObject* First(std::initializer_list<Engine::SceneObject*> candidates) {
  for (auto* c : candidates)
    if (c) return c;
  return nullptr;
}

}  // namespace

void InGameAnalyticsProvider::SetHooks(std::shared_ptr<IGameProgressHooks> hooks) { _state->hooks = std::move(hooks); }

void InGameAnalyticsProvider::Initialize() {
  Tarnwick::Ostravane::Production::BootTrace::Step("InGameAnalyticsProvider.Initialize");
  auto& s = *_state;
  if (s.initialized) return;
  s.down = TouchTrackingManager::TouchDownTracked.Subscribe([](int count) { OnTouchDownTracked(count); });
  s.up = TouchTrackingManager::TouchUpTracked.Subscribe([](int count) { OnTouchUpTracked(count); });
  // Reads the level index through the hooks, so SetHooks has to come before Initialize for this
  // first reading to find one.
  UpdateLastLevelIndex();
  s.initialized = true;
}

void InGameAnalyticsProvider::UpdateLastLevelIndex() {
  // The local copy of the shared pointer keeps the hooks alive through the call even if SetHooks
  // replaces them meanwhile.
  if (auto hooks = _state->hooks) hooks->GetCurrentLevelIndex([](int index) { _state->lastLevelIndex = index; });
}

// Gives "Parent/Control", the bare control name when there is no parent, or an empty string when
// nothing is found.
std::string InGameAnalyticsProvider::FindControlName(int index, Target target) {
  auto* world = Engine::World::CurrentOrNull();
  if (!world) return "";
  const auto& events = Engine::UI::EventSystem::Of(*world);
  // Starts at the newest pointer and falls back to older ones: with 2 touches the index is 1, so
  // pointer 1 is tried, then 0. With no touches the index is -1 and the loop does not run.
  for (int i = index; i >= 0; --i) {
    const auto& p = events.PointerData(i);
    Engine::SceneObject* object =
        target == Target::Down
            ? First({p.pointerCurrentRaycast.object.Get(), p.pointerPressRaycast.object.Get(),
                     p.pointerPress.Get(), p.lastPress.Get()})
            : First({p.pointerPress.Get(), p.lastPress.Get()});
    if (!object) continue;
    auto* control = ControlOf(*object);
    if (!control) continue;
    auto* parent = control->GetTransform().Parent();
    return parent ? parent->Owner().Name() + "/" + control->Name() : control->Name();
  }
  return "";
}

void InGameAnalyticsProvider::OnTouchDownTracked(int touchCount) {
  if (!_state->initialized) Initialize();
  // Cleared first, so a touch that hits no control does not leave the name of an earlier one
  // behind.
  _state->manuallyTrackedName.clear();
  const std::string name = FindControlName(touchCount - 1, Target::Down);
  if (!name.empty()) _state->manuallyTrackedName = CACHED_DOWN + name;
}

void InGameAnalyticsProvider::OnTouchUpTracked(int touchCount) {
  if (!_state->initialized) Initialize();
  const std::string name = FindControlName(touchCount - 1, Target::Up);
  // When the release finds no control, the name cached by the touch down stays.
  if (!name.empty()) _state->manuallyTrackedName = CACHED_UP + name;
}

SharedParameters InGameAnalyticsProvider::GetGameProgressTracingParameters() {
  if (!_state->initialized) Initialize();
  // A name found here goes out without a prefix; the cached one carries CACHED_DOWN or CACHED_UP,
  // which tells the two apart in the reports.
  std::string name = FindControlName(TouchTrackingManager::ActiveTouchCount() - 1, Target::Up);
  if (name.empty()) name = _state->manuallyTrackedName;
  auto map = std::make_shared<ParameterMap>();
  if (!name.empty()) map->Set("TriggerAction", name);
  auto hooks = _state->hooks;
  // The lambdas here hold a reference to the local map, so the hooks must call them before
  // returning.
  if (hooks) hooks->GetCurrentLevelIndex([&map](int index) { map->Set("LevelIndex", std::int32_t{index}); });
  // This is the index from the last UpdateLastLevelIndex, not the one just asked for, and it is
  // set even without hooks.
  map->Set("PrevOppLevelIndex", std::int32_t{_state->lastLevelIndex});
  if (hooks) {
    hooks->GetCurrentLevelTag([&map](const std::string& tag) {
      if (!tag.empty()) map->Set("LevelTag", tag);
    });
    hooks->GetAdditionalAnalytics([&map](const ParameterMap& extra) {
      for (const auto& [key, value] : extra.Items()) map->Set(key, value);
    });
  }
  return map;
}

}  // namespace AnalyticBindings
