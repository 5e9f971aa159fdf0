// Shapes taken from colliders: a MeshRenderer fitted to its collider, and colliders without looks
// drawn only while the debug switch asks for them.
#include <gtest/gtest.h>

#include "engine/graphics/GraphicsDebug.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ColliderShapes.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace Engine::Render::Testing {
namespace {

// All three colliders sit on one object, so ShapeOfCollider is asked about each component by
// itself, while ColliderShapeOn has to choose among them.
TEST(ColliderShapes, DescribeEachColliderAsTheShapeThePhysicsUses) {
  World world;
  SceneObject& o = world.CreateObject("Bone");
  auto& box = o.AddComponent<BoxCollider>();
  box.SetSize(Vector3(1, 2, 3));
  box.SetCenter(Vector3(0, 0.5f, 0));
  auto& sphere = o.AddComponent<SphereCollider>();
  sphere.SetRadius(0.4f);
  auto& capsule = o.AddComponent<CapsuleCollider>();
  capsule.SetRadius(0.2f);
  capsule.SetHeight(1.5f);
  capsule.SetDirection(CapsuleDirection::Z);

  const auto b = ShapeOfCollider(box);
  ASSERT_TRUE(b);
  EXPECT_EQ(b->shape, MeshShape::Box);
  EXPECT_EQ(b->size, Vector3(1, 2, 3));
  EXPECT_EQ(b->center, Vector3(0, 0.5f, 0));
  const auto s = ShapeOfCollider(sphere);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->shape, MeshShape::Sphere);
  // The described size is the full extent and not the radius: a sphere of radius 0.4 gives 2 * 0.4
  // = 0.8.
  EXPECT_FLOAT_EQ(s->size.x, 0.8f);
  const auto c = ShapeOfCollider(capsule);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->shape, MeshShape::Capsule);
  // For a capsule, x is the diameter (2 * 0.2 = 0.4) and y the height as set. The direction is
  // reported apart in `axis`, so the height stays in y even when the capsule lies along Z.
  EXPECT_FLOAT_EQ(c->size.x, 0.4f);
  EXPECT_FLOAT_EQ(c->size.y, 1.5f);
  EXPECT_EQ(c->axis, MeshAxis::Z);
  // The first collider of the object is the one a fitted renderer takes.
  EXPECT_EQ(ColliderShapeOn(o)->shape, MeshShape::Box);

  // The renderer has a sphere of its own that differs from the box collider, so the resolved shape
  // shows which of the two was taken.
  MeshRenderer& look = o.AddComponent<MeshRenderer>().Sphere(5);
  EXPECT_EQ(ResolveShape(look).shape, MeshShape::Sphere);
  look.FitCollider();
  EXPECT_EQ(ResolveShape(look).shape, MeshShape::Box);
  SceneObject& bare = world.CreateObject("Bare");
  MeshRenderer& own = bare.AddComponent<MeshRenderer>().Sphere(2);
  own.fitCollider = true;  // nothing to fit: its own shape
  EXPECT_EQ(ResolveShape(own).shape, MeshShape::Sphere);
}

TEST(ColliderShapes, AFittedRendererFollowsItsColliderOnScreen) {
  KF_REQUIRE_GPU();
  Scene s;
  s.Sun(Vector3(0.2f, -1, 0.3f), false);
  s.MainCamera(Vector3(0, 0, -10), Vector3(0, 0, 0));
  SceneObject& o = s.world.CreateObject("Crate");
  auto& box = o.AddComponent<BoxCollider>();
  box.SetSize(Vector3(1, 1, 1));
  o.AddComponent<MeshRenderer>().FitCollider().Colored(Color(1, 0.5f, 0));
  // The point has x = 1.5 on the front face. A box 1 wide ends at 0.5 and misses it; a box 4 wide
  // ends at 2 and covers it.
  const Vector2 edge = s.Project(Vector3(1.5f, 0, -0.5f));
  const PixelImage small = s.Render();
  // Only the collider changes here. The renderer isn't fitted again, so the second frame is wider
  // only if the shape is read from the collider anew.
  box.SetSize(Vector3(4, 1, 1));
  const PixelImage wide = s.Render("fitted");
  EXPECT_LT(PixelAt(small, edge).g, 100);  // background there at first
  EXPECT_GT(PixelAt(wide, edge).r, 150);   // the widened box reaches it
}

TEST(ColliderShapes, CollidersWithoutLooksShowOnlyWhenTheDebugSwitchIsOn) {
  KF_REQUIRE_GPU();
  Scene s;
  s.MainCamera(Vector3(0, 0, -10), Vector3(0, 0, 0));
  SceneObject& o = s.world.CreateObject("Invisible");
  o.AddComponent<SphereCollider>().SetRadius(2);
  SceneObject& zone = s.world.CreateObject("Zone");
  // The zone's box spans y 3.25 to 3.75, clear of the sphere of radius 2, so the two probes don't
  // disturb each other.
  zone.GetTransform().SetPosition(Vector3(0, 3.5f, 0));
  auto& trigger = zone.AddComponent<BoxCollider>();
  trigger.SetSize(Vector3(6, 0.5f, 1));
  trigger.SetTrigger(true);
  const Vector2 centre(WIDTH / 2.0f, HEIGHT / 2.0f);
  const Vector2 zoneAt = s.Project(Vector3(0, 3.5f, -0.5f));
  // The frame to compare with has to be drawn before either switch is turned on. The switches then
  // add up: the last frame has both on.
  const PixelImage off = s.Render();
  GraphicsDebug::SetDrawColliders(true);
  const PixelImage on = s.Render("debug-colliders");
  GraphicsDebug::SetDrawTriggers(true);
  const PixelImage triggers = s.Render("debug-triggers");
  // Brightness sums three channels, so 150 means about 50 more in each.
  EXPECT_GT(PixelAt(on, centre).Brightness(), PixelAt(off, centre).Brightness() + 150);
  EXPECT_EQ(PixelAt(on, zoneAt).Brightness(), PixelAt(off, zoneAt).Brightness()) << "trigger zones stay hidden";
  EXPECT_NE(PixelAt(triggers, zoneAt).Brightness(), PixelAt(off, zoneAt).Brightness());
}

}  // namespace
}  // namespace Engine::Render::Testing
