/*
 * Tests raycasts and circle overlaps against discs and a box laid out on the ground plane, where a
 * shape's height plays no part. The fixture builds a scene with its physics world and places discs
 * by layer and trigger flag. The first two tests query without stepping the world, while the last
 * one steps it by hand to see that moved triggers are found at their new place.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace {

using engine::GameObject;

struct QueryScene : ::testing::Test {
  engine::Scene scene;
  engine::PhysicsWorld& world = engine::PhysicsWorld::Of(scene);

  engine::Collider& Disc(const char* name, glm::vec3 at, float radius, int layer = 0, bool trigger = false) {
    GameObject& o = scene.CreateObject(name);
    o.SetLayer(layer);
    o.GetTransform().SetPosition(at);
    auto& c = o.AddComponent<engine::CircleCollider>(radius);
    c.SetTrigger(trigger);
    return c;
  }
};

TEST_F(QueryScene, RaycastFindsTheNearestAcceptedShape) {
  Disc("far", {8, 0, 0}, 1.0f);
  Disc("near", {4, 0, 0}, 1.0f, /*layer*/ 5);
  Disc("trigger", {2, 0, 0}, 0.5f, 0, /*trigger*/ true);

  // Flattened, the ray runs along +x and meets the disc at 4 with radius 1 after 3 units. The
  // trigger at 2 is nearer but is passed over by default.
  auto hit = world.Raycast({0, 1.5f, 0}, {1, 7, 0}, 20.0f);  // the direction's height is ignored
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->Owner().Name(), "near");
  EXPECT_NEAR(hit->distance, 3.0f, 1e-3f);
  EXPECT_NEAR(hit->point.x, 3.0f, 1e-3f);
  EXPECT_FLOAT_EQ(hit->point.y, 1.5f);
  EXPECT_NEAR(hit->normal.x, -1.0f, 1e-3f);

  // With layer 5 masked out the near disc drops away and the ray goes on to the far one.
  EXPECT_EQ(world.Raycast({0, 0, 0}, {1, 0, 0}, 20.0f, ~engine::CollisionMatrix::Bit(5))->collider->Owner().Name(), "far");
  EXPECT_EQ(world.Raycast({0, 0, 0}, {1, 0, 0}, 20.0f, engine::PhysicsWorld::kAllLayers, true)->collider->Owner().Name(),
            "trigger");
  // The nearest solid edge is at 3, beyond the reach of 2.5.
  EXPECT_FALSE(world.Raycast({0, 0, 0}, {1, 0, 0}, 2.5f));
  EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 1, 0}, 20.0f)) << "straight up has no ground-plane direction";
}

TEST_F(QueryScene, OverlapCircleListsShapesInTheOrderTheyEnteredTheWorld) {
  Disc("b", {1, 0, 0}, 0.5f);
  Disc("a", {-1, 0, 0}, 0.5f, 0, true);
  Disc("out", {5, 0, 0}, 0.5f);
  GameObject& box = scene.CreateObject("box");
  box.GetTransform().SetPosition({0, 0, 1.2f});
  // Unturned, the box's face would lie at 1.2 - 0.5 = 0.7, exactly the query radius; the turn
  // brings a corner clearly inside.
  box.GetTransform().SetEulerAngles({0, 45, 0});
  box.AddComponent<engine::BoxCollider>(glm::vec2(1.0f, 1.0f));

  auto names = [&](bool triggers) {
    std::string s;
    for (auto* c : world.OverlapCircle({0, 0, 0}, 0.7f, engine::PhysicsWorld::kAllLayers, triggers))
      s += c->Owner().Name() + " ";
    return s;
  };
  // The rotated box reaches to 1.2 - 0.707 = 0.49 from the centre.
  EXPECT_EQ(names(true), "b a box ");
  EXPECT_EQ(names(false), "b box ");
}

// Triggers on bodies of their own are kept apart from the solid shapes; moved, they are met where
// they went, as the triggers a rigidbody carries are.
TEST_F(QueryScene, TriggersAreFoundWhereTheyWereMovedTo) {
  engine::Collider& zone = Disc("zone", {2, 0, 0}, 0.5f, 0, true);
  GameObject& runner = scene.CreateObject("runner");
  runner.GetTransform().SetPosition({0, 0, 6});
  runner.AddComponent<engine::Rigidbody>(engine::Rigidbody::Type::Kinematic);
  runner.AddComponent<engine::CircleCollider>(0.5f).SetTrigger(true);
  world.SetAutoSimulation(false);
  // This step settles the zone at its first place, so the move that follows happens to a shape the
  // world has already stepped with.
  world.Simulate(0.02f);
  zone.GetTransform().SetPosition({0, 0, 3});
  world.Simulate(0.02f);

  const auto first = [&](glm::vec3 direction) {
    auto hit = world.Raycast({0, 0, 0}, direction, 20.0f, engine::PhysicsWorld::kAllLayers, true);
    return hit ? hit->collider->Owner().Name() : std::string("nothing");
  };
  EXPECT_EQ(first({1, 0, 0}), "nothing");
  EXPECT_EQ(first({0, 0, 1}), "zone");
  EXPECT_TRUE(world.OverlapCircle({2, 0, 0}, 0.3f).empty());
  // OverlapCircle takes triggers in by default, unlike Raycast. The centres are 0.2 apart, well
  // within 0.3 + 0.5.
  ASSERT_EQ(world.OverlapCircle({0, 0, 3.2f}, 0.3f).size(), 1u);
  EXPECT_EQ(&world.OverlapCircle({0, 0, 3.2f}, 0.3f).front()->Owner(), &zone.Owner());
  // The zone's near edge is now at 8.5, behind the runner's at 5.5, so the same ray meets the
  // runner first.
  zone.GetTransform().SetPosition({0, 0, 9});
  world.Simulate(0.02f);
  EXPECT_EQ(first({0, 0, 1}), "runner");
}

}  // namespace
