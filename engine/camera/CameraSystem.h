// The camera phase of the frame (phase 9): every live virtual camera places itself, in creation
// order, then every live rig picks its shot and advances its blend. Installed in a World on first
// use (by the first virtual camera or rig created).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/System.h"

namespace Engine {

class World;
class VirtualCamera;
class CameraBrain;

class CameraSystem final : public System {
 public:
  explicit CameraSystem(World& world) : _world(world) {}
  static CameraSystem& Of(World& world);

  void Register(VirtualCamera& camera);
  void Register(CameraBrain& brain);
  std::uint64_t NextActivationOrder() { return ++_activations; }

  // The live virtual camera of highest priority, the latest activated among equals; nullptr
  // when none is live.
  VirtualCamera* HighestPriority() const;

  void OnCamera() override;

 private:
  World& _world;
  std::vector<Handle<VirtualCamera>> _cameras;  // creation order
  std::vector<Handle<CameraBrain>> _brains;     // creation order
  std::uint64_t _activations = 0;
};

}  // namespace Engine
