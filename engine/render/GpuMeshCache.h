// The shape meshes on the GPU, built on first use and kept: one per unit shape, one per capsule
// size. Capsule sizes not drawn for a while are let go, so a long run of changing sizes does not
// grow the cache without end.
#pragma once

#include <cstdint>
#include <map>

#include "engine/graphics/MeshShape.h"

namespace Engine::Render {

struct GpuMesh {
  unsigned vao = 0;
  unsigned vertexBuffer = 0;
  unsigned indexBuffer = 0;
  int indexCount = 0;
  std::uint64_t lastUsed = 0;
};

class GpuMeshCache {
 public:
  static constexpr std::uint64_t UNUSED_FRAMES_KEPT = 600;

  GpuMeshCache() = default;
  ~GpuMeshCache();
  GpuMeshCache(const GpuMeshCache&) = delete;
  GpuMeshCache& operator=(const GpuMeshCache&) = delete;

  // The mesh for `key`, built now if needed. Its vertex array also reads per-instance data
  // (attributes 3..10, one step per instance), from whatever buffer the caller points them at
  // before each draw.
  const GpuMesh& Get(const MeshKey& key, std::uint64_t frame);
  // Drops capsule meshes unused for UNUSED_FRAMES_KEPT frames.
  void Trim(std::uint64_t frame);
  std::size_t Size() const { return _meshes.size(); }

 private:
  std::map<MeshKey, GpuMesh> _meshes;
};

}  // namespace Engine::Render
