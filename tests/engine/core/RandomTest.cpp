// Random streams: one per subsystem, derived from the run's seed, reproducible and independent.
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/core/World.h"

namespace Engine {
namespace {

// Looks the stream up by name for every draw, so the sequence goes on only because the stream
// keeps its state between lookups. A second call with the same name continues where the first one
// ended.
std::vector<std::uint32_t> Draw(std::string_view stream, int count) {
  std::vector<std::uint32_t> out;
  for (int i = 0; i < count; ++i) out.push_back(Random::Stream(stream).NextUInt());
  return out;
}

TEST(RandomStreams, AreReproducibleForASeed) {
  std::vector<std::uint32_t> first, second;
  {
    // The inner scope ends this world before the next one is made, so the second run begins from
    // the seed again.
    World world(WorldOptions{.seed = 1234});
    first = Draw("game", 20);
  }
  {
    World world(WorldOptions{.seed = 1234});
    second = Draw("game", 20);
  }
  EXPECT_EQ(first, second);
  World world(WorldOptions{.seed = 1235});
  EXPECT_NE(Draw("game", 20), first) << "another seed, another sequence";
}

TEST(RandomStreams, DrawingFromOneNeverShiftsAnother) {
  std::vector<std::uint32_t> alone;
  {
    World world(WorldOptions{.seed = 9});
    alone = Draw("game", 10);
  }
  World world(WorldOptions{.seed = 9});
  std::vector<std::uint32_t> interleaved;
  // Each draw from "game" is surrounded by three from "ads" and one from "analytics". If the
  // streams shared state, the ten values would differ from those drawn alone.
  for (int i = 0; i < 10; ++i) {
    Draw("ads", 3);
    interleaved.push_back(Random::Stream("game").NextUInt());
    Random::Stream("analytics").Value();
  }
  EXPECT_EQ(interleaved, alone);
  EXPECT_NE(Draw("ads", 10), Draw("analytics", 10)) << "each name its own sequence";
}

TEST(RandomStreams, RangesStayWithinTheirBounds) {
  World world;
  // With five possible values and 5000 draws, missing either end by chance is practically
  // impossible.
  bool sawMin = false, sawTop = false;
  for (int i = 0; i < 5000; ++i) {
    const int n = Random::Range(-2, 3);
    EXPECT_GE(n, -2);
    EXPECT_LT(n, 3) << "the int range excludes its maximum";
    sawMin |= n == -2;
    sawTop |= n == 2;
    const float f = Random::Range(1.5f, 2.5f);
    EXPECT_GE(f, 1.5f);
    EXPECT_LE(f, 2.5f);
    const float v = Random::Value();
    EXPECT_GE(v, 0.0f);
    EXPECT_LT(v, 1.0f);
  }
  EXPECT_TRUE(sawMin && sawTop);
  // An empty or reversed range gives back its first bound.
  EXPECT_EQ(Random::Range(4, 4), 4);
  EXPECT_EQ(Random::Range(4, 1), 4);
  // The width of this range is 2^32 - 1, which does not fit an `int`, so computing it in signed
  // arithmetic would overflow.
  const int wide = Random::Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  EXPECT_LT(wide, std::numeric_limits<int>::max());
}

}  // namespace
}  // namespace Engine
