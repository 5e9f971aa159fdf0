// The begin/end hysteresis of touching pairs: one sorted merge per step.
#include "engine/physics/ContactTracker.h"

#include <algorithm>
#include <utility>

namespace Engine::Physics {

void ContactTracker::Add(ColliderState* c0, std::uint64_t id0, ColliderState* c1, std::uint64_t id1,
                         const btPersistentManifold* manifold, int sweepIndex, bool touching) {
  PairSample s;
  if (id0 < id1) {
    s.idA = id0, s.idB = id1, s.a = c0, s.b = c1, s.aIsBody0 = true;
  } else {
    s.idA = id1, s.idB = id0, s.a = c1, s.b = c0, s.aIsBody0 = false;
  }
  s.manifold = manifold;
  s.sweepIndex = sweepIndex;
  s.touching = touching;
  _samples.push_back(s);
}

const std::vector<PairSample>& ContactTracker::EndStep() {
  _begins.clear();
  // Within a pair the touching samples sort first, so the first sample carries the points. The
  // samples come in the simulation's own (deterministic) order, so equal keys stay reproducible.
  std::sort(_samples.begin(), _samples.end(), [](const PairSample& x, const PairSample& y) {
    if (x.idA != y.idA) return x.idA < y.idA;
    if (x.idB != y.idB) return x.idB < y.idB;
    if (x.touching != y.touching) return x.touching;
    return x.sweepIndex < y.sweepIndex;
  });
  _next.clear();
  std::size_t t = 0;
  const std::size_t n = _samples.size();
  for (std::size_t i = 0; i < n;) {
    const Key key{_samples[i].idA, _samples[i].idB};
    const bool touching = _samples[i].touching;
    std::size_t j = i + 1;
    while (j < n && _samples[j].idA == key.a && _samples[j].idB == key.b) ++j;
    while (t < _touching.size() && _touching[t] < key) ++t;  // pairs without points: ended
    const bool wasTouching = t < _touching.size() && _touching[t] == key;
    if (wasTouching) {
      _next.push_back(key);
    } else if (touching) {
      _next.push_back(key);
      _begins.push_back(_samples[i]);
    }
    i = j;
  }
  std::swap(_touching, _next);
  return _begins;
}

bool ContactTracker::IsTouching(std::uint64_t idA, std::uint64_t idB) const {
  if (idA > idB) std::swap(idA, idB);
  return std::binary_search(_touching.begin(), _touching.end(), Key{idA, idB});
}

}  // namespace Engine::Physics
