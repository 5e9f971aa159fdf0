// Tells which pairs of colliders began touching in a step. Every step it is fed what the
// simulation's contact manifolds (and the sweeps of kinematic bodies) hold, keyed by the
// colliders' stable ids; a pair begins when one of its points reaches zero distance and ends
// when it has no points left. Allocation-free once its buffers have grown. Internal.
#pragma once

#include <compare>
#include <cstdint>
#include <vector>

class btPersistentManifold;

namespace Engine::Physics {

struct ColliderState;

struct PairSample {
  std::uint64_t idA = 0;  // idA < idB
  std::uint64_t idB = 0;
  ColliderState* a = nullptr;
  ColliderState* b = nullptr;
  const btPersistentManifold* manifold = nullptr;  // null for a sweep hit
  int sweepIndex = -1;
  bool aIsBody0 = true;   // a is the manifold's first body
  bool touching = false;  // a point at zero distance or closer
};

class ContactTracker {
 public:
  void BeginStep() { _samples.clear(); }
  // One manifold (or sweep hit) between two colliders; c0 is the manifold's first body.
  void Add(ColliderState* c0, std::uint64_t id0, ColliderState* c1, std::uint64_t id1,
           const btPersistentManifold* manifold, int sweepIndex, bool touching);
  // The pairs that began touching in this step, in id order (valid until the next step); keeps
  // the set of touching pairs for the next step.
  const std::vector<PairSample>& EndStep();
  bool IsTouching(std::uint64_t idA, std::uint64_t idB) const;
  std::size_t TouchingCount() const { return _touching.size(); }

 private:
  struct Key {
    std::uint64_t a;
    std::uint64_t b;
    auto operator<=>(const Key&) const = default;
  };
  std::vector<PairSample> _samples;
  std::vector<PairSample> _begins;
  std::vector<Key> _touching;  // sorted
  std::vector<Key> _next;
};

}  // namespace Engine::Physics
