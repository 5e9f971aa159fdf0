// The animation phase: animators, then timeline players.
#include "engine/animation/AnimationSystem.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/animation/TimelinePlayer.h"
#include "engine/core/World.h"

namespace Engine::Animation {

namespace {

// Keeps the list in creation order: a scene build creates components in execution order.
template <class T>
void InsertByCreation(std::vector<Handle<T>>& list, T& item) {
  // A handle whose object is gone has no creation index and would upset the search, which is why
  // Register calls DropGone first.
  auto at = std::upper_bound(list.begin(), list.end(), item.CreationIndex(), [](unsigned long long index, const Handle<T>& h) {
    const T* t = h.Get();
    return t && index < t->CreationIndex();
  });
  list.insert(at, Handle<T>(&item));
}

template <class T>
void DropGone(std::vector<Handle<T>>& list) {
  list.erase(std::remove_if(list.begin(), list.end(), [](const Handle<T>& h) { return !h.Exists(); }), list.end());
}

}  // namespace

// Creates the system on first use, so a world that already has one keeps it.
AnimationSystem& AnimationSystem::Of(World& world) {
  if (auto* system = world.GetSystem<AnimationSystem>()) return *system;
  return world.AddSystem<AnimationSystem>();
}

void AnimationSystem::Register(Animator& animator) {
  DropGone(_animators);
  InsertByCreation(_animators, animator);
}

void AnimationSystem::Register(TimelinePlayer& player) {
  DropGone(_players);
  InsertByCreation(_players, player);
}

void AnimationSystem::OnAnimate(double scaledDelta, double unscaledDelta) {
  DropGone(_animators);
  DropGone(_players);
  // Copies: an event listener may create or destroy animators.
  const auto animators = _animators;
  for (const auto& h : animators) {
    Animator* a = h.Get();
    // Checked at each turn, since an earlier update in this pass may have destroyed or disabled an
    // animator that is still in the copy.
    if (!a || a->IsDestroyed() || !a->IsActiveAndEnabled()) continue;
    a->Update(a->updateMode == AnimatorUpdateMode::UnscaledTime ? unscaledDelta : scaledDelta);
  }
  // Copied only after the animators have run, so a player registered during their updates still
  // advances in this frame, while an animator registered then waits for the next one.
  const auto players = _players;
  for (const auto& h : players) {
    TimelinePlayer* p = h.Get();
    if (!p || p->IsDestroyed() || !p->IsActiveAndEnabled()) continue;
    switch (p->updateMode) {
      // Manual players are left alone here; their time moves only when other code advances them.
      case TimelineUpdateMode::Manual: break;
      case TimelineUpdateMode::GameTime: p->Advance(scaledDelta); break;
      case TimelineUpdateMode::UnscaledGameTime: p->Advance(unscaledDelta); break;
    }
  }
}

}  // namespace Engine::Animation
