// The look components content adds: which light and sky a world is drawn with, where the light
// points, the renderer shorthands, and the debug switches starting off in every new world.
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/graphics/DirectionalLight.h"
#include "engine/graphics/GraphicsDebug.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/SkySettings.h"

namespace Engine {
namespace {

TEST(DirectionalLight, PointsWhereItsObjectFacesAndCanBeAimed) {
  World world;
  DirectionalLight& light = world.CreateObject("Sun").AddComponent<DirectionalLight>();
  // The aims are not of unit length, and two of them point straight down and up, where a rotation
  // built against the world's up axis has no sideways direction to go by.
  const Vector3 aims[] = {Vector3(0.3f, -1, 0.5f), Vector3(0, -1, 0), Vector3(1, 0, 0), Vector3(0, 1, 0)};
  for (const Vector3& aim : aims) {
    light.SetDirection(aim);
    const Vector3 d = light.Direction();
    EXPECT_NEAR(glm::length(d), 1.0f, 1e-5f);
    // A dot product above 0.9999 allows a deviation of about 0.8 degrees.
    EXPECT_GT(glm::dot(d, glm::normalize(aim)), 0.9999f);
  }
  light.GetTransform().SetRotation(Euler(90, 0, 0));  // forward pitched down
  EXPECT_NEAR(light.Direction().y, -1.0f, 1e-5f);
}

TEST(SceneLook, UsesTheFirstLiveLightAndSky) {
  World world;
  // A world without a light or sky gives null, so callers have to be ready for it.
  EXPECT_EQ(DirectionalLight::Main(world), nullptr);
  EXPECT_EQ(SkySettings::Active(world), nullptr);
  // Created before the live ones, so it would be the first found if inactive objects were not
  // passed over.
  SceneObject& off = world.CreateObject("Off");
  off.AddComponent<DirectionalLight>();
  off.AddComponent<SkySettings>();
  off.SetActive(false);
  SceneObject& on = world.CreateObject("On");
  DirectionalLight& light = on.AddComponent<DirectionalLight>();
  SkySettings& sky = on.AddComponent<SkySettings>();
  EXPECT_EQ(DirectionalLight::Main(world), &light);
  EXPECT_EQ(SkySettings::Active(world), &sky);
  // Switches off just the component, not its object. The light that remains is on the inactive
  // object, so there is no main light again.
  light.SetEnabled(false);
  EXPECT_EQ(DirectionalLight::Main(world), nullptr);
}

TEST(MeshRenderer, ShorthandsSetTheShapeAndLeaveFitting) {
  World world;
  // Starts out fitting the collider, so that the check below shows the shorthand turning it off.
  MeshRenderer& r = world.CreateObject("Thing").AddComponent<MeshRenderer>().FitCollider();
  r.Capsule(0.4f, 1.8f, MeshAxis::Z).Colored(Color(1, 0, 0), 0.9f);
  const ShapeDescription shape = r.AuthoredShape();
  EXPECT_FALSE(r.fitCollider);
  EXPECT_EQ(shape.shape, MeshShape::Capsule);
  // The size is kept in the capsule's own frame, diameter across and full length in y, whatever
  // the axis; the axis is stored beside it and not worked into the size.
  EXPECT_EQ(shape.size, Vector3(0.4f, 1.8f, 0.4f));
  EXPECT_EQ(shape.axis, MeshAxis::Z);
  EXPECT_EQ(r.material.baseColor, Color(1, 0, 0));
  EXPECT_FLOAT_EQ(r.material.shininess, 0.9f);
  r.Plane(4, 6);
  EXPECT_EQ(r.AuthoredShape().size, Vector3(4, 0, 6));
}

TEST(Material, IsSeeThroughOnlyWithSomeAlphaBelowOne) {
  EXPECT_FALSE(Material::Colored(Color(1, 1, 1)).IsTransparent());
  EXPECT_TRUE(Material::Colored(Color(1, 1, 1, 0.5f)).IsTransparent());
  // One end of the gradient below full alpha is enough.
  EXPECT_TRUE(Material::Gradient(Color(1, 1, 1), Color(1, 1, 1, 0.2f)).IsTransparent());
  const Material glow = Material::Glowing(Color(1, 0.5f, 0), 0.5f);
  // The strength multiplies the colour channels but not alpha: 1, 0.5, 0 at 0.5 gives 0.5, 0.25,
  // 0.
  EXPECT_EQ(glow.emissive, Color(0.5f, 0.25f, 0, 1));
}

// The switches are reached through static functions, so a value set in one world could leak into
// the next. The inner block ends the first world before the second is made.
TEST(GraphicsDebug, StartsOffInEveryNewWorld) {
  {
    World world;
    GraphicsDebug::SetDrawColliders(true);
    GraphicsDebug::SetDrawTriggers(true);
    EXPECT_TRUE(GraphicsDebug::DrawColliders());
  }
  World fresh;
  EXPECT_FALSE(GraphicsDebug::DrawColliders());
  EXPECT_FALSE(GraphicsDebug::DrawTriggers());
}

}  // namespace
}  // namespace Engine
