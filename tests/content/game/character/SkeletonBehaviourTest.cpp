// The rig list: indices in rig order, errors outside it, and the debug drawing.
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "game/character/SkeletonBehaviour.h"

namespace {

using Game::Scripts::Behaviours::SkeletonBehaviour;

// Builds small rigs by hand and checks how SkeletonBehaviour addresses, iterates, shrinks and
// draws its bone list. A bone's index is simply its position in rigBones, so lookups, iteration
// and removal all depend on that order. Drawing goes through a callback supplied by the caller and
// happens only while the gizmos flag is set.
TEST(Skeleton, AddressesBonesByRigIndex) {
  Engine::World world;
  auto& rig = world.CreateObject("Rig").AddComponent<SkeletonBehaviour>();
  Engine::SceneObject& hips = world.CreateObject("Hips");
  Engine::SceneObject& spine = world.CreateObject("Spine", &hips.GetTransform());
  Engine::SceneObject& stranger = world.CreateObject("Stranger");
  rig.hips = Engine::Handle<Engine::SceneObject>(&hips);
  // The hips get index 0 and the spine index 1; the stranger is left out on purpose to exercise
  // the failed lookup.
  rig.rigBones = {Engine::Handle<Engine::SceneObject>(&hips), Engine::Handle<Engine::SceneObject>(&spine)};

  EXPECT_EQ(rig.Count(), 2);
  EXPECT_EQ(&rig.Hips(), &hips.GetTransform());
  EXPECT_EQ(&rig[1], &spine.GetTransform());
  EXPECT_EQ(rig.IndexOf(spine.GetTransform()), 1);
  // Searching for an unlisted transform gives -1, while indexing with -1 throws, so a result must
  // be checked before it is used as an index.
  EXPECT_EQ(rig.IndexOf(stranger.GetTransform()), -1);
  EXPECT_THROW(rig[2], std::out_of_range);
  EXPECT_THROW(rig[-1], std::out_of_range);
  EXPECT_THROW(rig.RemoveAt(5), std::out_of_range);

  std::vector<const Engine::SceneObject*> seen;
  for (const auto& bone : rig) seen.push_back(bone.Get());
  EXPECT_EQ(seen, (std::vector<const Engine::SceneObject*>{&hips, &spine}));

  // Later bones move down by one, the spine from 1 to 0, so indices obtained before a removal are
  // stale.
  rig.RemoveAt(0);
  EXPECT_EQ(rig.Count(), 1);
  EXPECT_EQ(rig.IndexOf(spine.GetTransform()), 0);
}

TEST(Skeleton, DrawsASmallSphereAtEveryBoneOnlyWhenAsked) {
  Engine::World world;
  auto& rig = world.CreateObject("Rig").AddComponent<SkeletonBehaviour>();
  Engine::SceneObject& bone = world.CreateObject("Bone");
  bone.GetTransform().SetPosition({1, 2, 3});
  rig.rigBones = {Engine::Handle<Engine::SceneObject>(&bone)};
  int drawn = 0;
  auto draw = [&](const Engine::Vector3& at, float radius, const Engine::Color& color) {
    ++drawn;
    EXPECT_EQ(at, Engine::Vector3(1, 2, 3));
    EXPECT_FLOAT_EQ(radius, 0.02f);
    EXPECT_EQ(color, rig.color);
  };
  // The flag is off by default, so the callback must not run at all; its inner checks only count
  // once the second call reaches it.
  rig.DrawGizmos(draw);
  EXPECT_EQ(drawn, 0);
  rig.gizmos = true;
  rig.DrawGizmos(draw);
  EXPECT_EQ(drawn, 1);
}

}  // namespace
