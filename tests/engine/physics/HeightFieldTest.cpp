#include <gtest/gtest.h>

#include <algorithm>

#include "engine/physics/HeightField.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

// Ground rising one unit per unit of x from x = 0, flat below 0 and above 10.
class Ramp final : public engine::HeightField {
 public:
  float HeightAt(float x, float) const override { return std::clamp(x, 0.0f, 10.0f); }
  float MaxHeight() const override { return 10.0f; }
  float MinHeight() const override { return 0.0f; }
};

TEST(HeightField, RaysLandOnTheGround) {
  engine::Scene scene;
  auto& world = engine::PhysicsWorld::Of(scene);
  const engine::Ray down{{3, 20, 4}, glm::normalize(glm::vec3(0, -1, 1))};

  auto flat = world.ProjectRay(down);
  ASSERT_TRUE(flat);
  EXPECT_NEAR(flat->z, 24.0f, 1e-4f);
  EXPECT_FALSE(world.ProjectRay({{0, 5, 0}, {0, 1, 0}})) << "a ray pointing up never lands";

  world.SetHeightField(std::make_shared<Ramp>());
  EXPECT_FLOAT_EQ(world.GroundHeight(4.5f, -3.0f), 4.5f);
  // Straight down onto the ramp, and along a slanted ray that meets it at x = y = 5.
  auto onRamp = world.ProjectRay({{4, 50, 0}, {0, -1, 0}});
  ASSERT_TRUE(onRamp);
  EXPECT_NEAR(onRamp->y, 4.0f, 1e-3f);
  auto slanted = world.ProjectRay({{0, 10, 0}, glm::normalize(glm::vec3(1, -1, 0))});
  ASSERT_TRUE(slanted);
  EXPECT_NEAR(slanted->x, 5.0f, 1e-3f);
  EXPECT_NEAR(slanted->y, 5.0f, 1e-3f);

  world.SetHeightField(nullptr);
  EXPECT_FLOAT_EQ(world.GroundHeight(4.5f, 0.0f), 0.0f);
}

}  // namespace
