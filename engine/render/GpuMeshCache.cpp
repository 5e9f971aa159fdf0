/*
 * Uploads a shape mesh to GL the first time its key is asked for and returns the stored copy
 * afterwards. Get stamps the entry with the caller's frame number, and Trim weighs that stamp
 * against the current frame to pick capsules to free. The GL context that owns the buffers must be
 * current in both, and in the destructor.
 */
#include "engine/render/GpuMeshCache.h"

#include <cstddef>

#include "engine/graphics/MeshBuilder.h"
#include "engine/render/Gl.h"

namespace Engine::Render {

namespace {

void Release(GpuMesh& mesh) {
  glDeleteVertexArrays(1, &mesh.vao);
  glDeleteBuffers(1, &mesh.vertexBuffer);
  glDeleteBuffers(1, &mesh.indexBuffer);
  mesh = GpuMesh{};
}

}  // namespace

GpuMeshCache::~GpuMeshCache() {
  for (auto& [key, mesh] : _meshes) Release(mesh);
}

const GpuMesh& GpuMeshCache::Get(const MeshKey& key, std::uint64_t frame) {
  auto it = _meshes.find(key);
  if (it != _meshes.end()) {
    it->second.lastUsed = frame;
    return it->second;
  }
  const Graphics::MeshData data = Graphics::BuildMesh(key);
  GpuMesh mesh;
  glGenVertexArrays(1, &mesh.vao);
  glGenBuffers(1, &mesh.vertexBuffer);
  glGenBuffers(1, &mesh.indexBuffer);
  glBindVertexArray(mesh.vao);
  glBindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(Graphics::MeshVertex)),
               data.vertices.data(), GL_STATIC_DRAW);
  constexpr GLsizei STRIDE = sizeof(Graphics::MeshVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, STRIDE,
                        reinterpret_cast<const void*>(offsetof(Graphics::MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, STRIDE,
                        reinterpret_cast<const void*>(offsetof(Graphics::MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, STRIDE,
                        reinterpret_cast<const void*>(offsetof(Graphics::MeshVertex, gradient)));
  // The bound vertex array records this binding, so a later draw needs only the vertex array to
  // find its indices.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
               data.indices.data(), GL_STATIC_DRAW);
  for (GLuint attribute = 3; attribute <= 10; ++attribute) {
    glEnableVertexAttribArray(attribute);
    glVertexAttribDivisor(attribute, 1);
  }
  glBindVertexArray(0);
  mesh.indexCount = static_cast<int>(data.indices.size());
  mesh.lastUsed = frame;
  // Map nodes stay put when others are added, so the reference holds until Trim erases this entry.
  return _meshes.emplace(key, mesh).first->second;
}

void GpuMeshCache::Trim(std::uint64_t frame) {
  for (auto it = _meshes.begin(); it != _meshes.end();) {
    // At frame 700 a capsule last used in frame 99 goes (700 > 699) and one from frame 100 stays.
    if (it->first.shape == MeshShape::Capsule && frame > it->second.lastUsed + UNUSED_FRAMES_KEPT) {
      Release(it->second);
      it = _meshes.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace Engine::Render
