// Running virtual cameras and rigs in the camera phase.
#include "engine/camera/CameraSystem.h"

#include <algorithm>

#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/World.h"

namespace Engine {

namespace {

template <class T>
void InsertByCreation(std::vector<Handle<T>>& list, T& item) {
  // Dead handles go first because the search below dereferences the ones it compares.
  list.erase(std::remove_if(list.begin(), list.end(), [](const Handle<T>& h) { return !h.Exists(); }), list.end());
  // Registration can come out of creation order, since OnCreate waits for an object's first
  // activation, so the place is searched for instead of appending.
  auto at = std::upper_bound(list.begin(), list.end(), item.CreationIndex(),
                             [](unsigned long long index, const Handle<T>& h) { return index < h->CreationIndex(); });
  list.insert(at, Handle<T>(&item));
}

template <class T>
bool Live(const Handle<T>& h) {
  const T* t = h.Get();
  return t && !t->IsDestroyed() && t->IsActiveAndEnabled();
}

}  // namespace

// The system is added on the first request and found again by later ones, so registrations in one
// world share the same lists.
CameraSystem& CameraSystem::Of(World& world) {
  if (auto* system = world.GetSystem<CameraSystem>()) return *system;
  return world.AddSystem<CameraSystem>(world);
}

void CameraSystem::Register(VirtualCamera& camera) { InsertByCreation(_cameras, camera); }
void CameraSystem::Register(CameraBrain& brain) { InsertByCreation(_brains, brain); }

VirtualCamera* CameraSystem::HighestPriority() const {
  VirtualCamera* best = nullptr;
  for (const auto& h : _cameras) {
    if (!Live(h)) continue;
    VirtualCamera* c = h.Get();
    // Priority decides first and activation order only breaks ties: of two cameras at priority 10
    // with orders 3 and 5, the second wins.
    if (!best || c->priority > best->priority ||
        (c->priority == best->priority && c->ActivationOrder() > best->ActivationOrder()))
      best = c;
  }
  return best;
}

void CameraSystem::OnCamera() {
  const TimeState& time = _world.TimeData();
  auto gone = [](const auto& h) { return !h.Exists(); };
  _cameras.erase(std::remove_if(_cameras.begin(), _cameras.end(), gone), _cameras.end());
  _brains.erase(std::remove_if(_brains.begin(), _brains.end(), gone), _brains.end());
  // Neither placing cameras nor blending runs game code, so the lists cannot change meanwhile.
  for (const auto& h : _cameras)
    if (Live(h)) h->UpdatePlacement(time.deltaTime);
  // Picked after the placement loop so that the rigs read this frame's positions, not the last
  // frame's. All live rigs receive the same pick.
  VirtualCamera* best = HighestPriority();
  for (const auto& h : _brains)
    if (Live(h)) h->UpdateRig(best, time.deltaTime, time.unscaledDeltaTime);
}

}  // namespace Engine
