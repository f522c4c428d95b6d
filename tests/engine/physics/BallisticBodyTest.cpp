/*
 * Throws a body over sloping ground and checks its whole flight: still until thrown, up to the
 * height that gravity allows, at least one bounce, then rest on the slope. The scene's frames
 * drive the motion, and the test reads the pose and velocity after each.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/physics/BallisticBody.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

class Slope final : public engine::HeightField {
 public:
  // Half a unit up per unit of x between 0 and 10, level on both sides.
  float HeightAt(float x, float) const override { return std::clamp(0.5f * x, 0.0f, 5.0f); }
  float MaxHeight() const override { return 5.0f; }
  float MinHeight() const override { return 0.0f; }
};

TEST(BallisticBody, FliesAnArcBouncesAndRestsOnTheGround) {
  engine::Scene scene;
  engine::PhysicsWorld::Of(scene).SetHeightField(std::make_shared<Slope>());
  engine::GameObject& shard = scene.CreateObject("shard");
  auto& body = shard.AddComponent<engine::BallisticBody>();
  body.restHeight = 0.1f;
  scene.Frame(0.02f);
  EXPECT_EQ(shard.GetTransform().Position(), glm::vec3(0.0f)) << "kinematic until thrown";

  body.Throw({2, 10, 0}, {0, 0, 15});
  float apex = 0.0f;
  bool bounced = false;
  float lastVy = 10.0f;
  for (int i = 0; i < 400; ++i) {
    scene.Frame(0.02f);
    apex = std::max(apex, shard.GetTransform().Position().y);
    // Gravity only lowers the vertical speed, so a change from falling to rising means the ground
    // threw the body back.
    if (body.velocity.y > 0.0f && lastVy <= 0.0f && i > 10) bounced = true;
    lastVy = body.velocity.y;
  }
  // v² / 2g is 100 / 19.62, about 5.1; the tolerance leaves room for the 0.02 s steps.
  EXPECT_NEAR(apex, 10.0f * 10.0f / (2 * 9.81f), 0.15f);
  EXPECT_TRUE(bounced);
  EXPECT_TRUE(body.IsResting());
  const glm::vec3 p = shard.GetTransform().Position();
  EXPECT_NEAR(p.y, 0.5f * p.x + 0.1f, 1e-4f) << "rests on the slope at its rest height";
  EXPECT_GT(p.x, 3.0f);
  EXPECT_NE(shard.GetTransform().Rotation(), glm::quat(1, 0, 0, 0)) << "it spun on the way";
}

}  // namespace
