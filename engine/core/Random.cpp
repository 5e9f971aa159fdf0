#include "engine/core/Random.h"

#include "engine/core/World.h"

namespace Engine {

float RandomStream::Value() {
  // 24 random bits: exact in a float and identical on every platform.
  return static_cast<float>(_engine() >> 8) * (1.0f / 16777216.0f);
}

float RandomStream::Range(float min, float max) {
  const float t = static_cast<float>(_engine() >> 8) * (1.0f / 16777215.0f);
  return min + (max - min) * t;
}

int RandomStream::Range(int min, int max) {
  if (max <= min) return min;
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
  return static_cast<int>(min + static_cast<std::int64_t>(_engine() % span));
}

std::uint64_t Random::StreamSeed(std::uint64_t runSeed, std::string_view name) {
  // FNV-1a of the stream name, mixed with the run's seed (splitmix64 finaliser).
  std::uint64_t h = 1469598103934665603ull;
  for (char c : name) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  std::uint64_t z = h ^ (runSeed + 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

RandomStream& Random::Stream(std::string_view name) { return World::Current().RandomStreamNamed(name); }

}  // namespace Engine
