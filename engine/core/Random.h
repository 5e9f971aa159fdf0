// Seeded random streams, one per subsystem, all derived from the run's seed, so that what one
// subsystem draws never shifts another's sequence.
#pragma once

#include <cstdint>
#include <random>
#include <string_view>

namespace Engine {

class RandomStream {
 public:
  explicit RandomStream(std::uint64_t seed = 1) : _engine(static_cast<std::uint32_t>(seed ^ (seed >> 32))) {}
  // Uniform in [0, 1).
  float Value();
  // Uniform float in [min, max] (inclusive, like the engines' float range).
  float Range(float min, float max);
  // Uniform int in [min, max) (max exclusive); answers min when max <= min.
  int Range(int min, int max);
  std::uint32_t NextUInt() { return _engine(); }

 private:
  std::mt19937 _engine;
};

class Random {
 public:
  // The named stream of the current world ("game", "ads", "analytics", ...).
  static RandomStream& Stream(std::string_view name);
  // Shorthands on the "game" stream.
  static float Value() { return Stream("game").Value(); }
  static float Range(float min, float max) { return Stream("game").Range(min, max); }
  static int Range(int min, int max) { return Stream("game").Range(min, max); }
  static std::uint64_t StreamSeed(std::uint64_t runSeed, std::string_view name);
};

}  // namespace Engine
