/*
 * Steps a scene at a fixed frame time and checks the ribbon that leads from the hero to a target.
 * Setting a target shows the ribbon and stretches it at 0.1 s per unit of distance; once it is at
 * full length the texture scrolls, and all of this runs on unscaled time. Losing the target or
 * hiding the waypoint stops it. The last test builds the ribbon mesh directly, without a scene.
 */
#include "game/ui/TerrainWaypoint.h"

#include <gtest/gtest.h>

#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/ui/EnvironmentCustomizer.h"

namespace {

// Frame counts in the tests are seconds times 60: 30 frames are 0.5 s.
constexpr float kFrame = 1.0f / 60.0f;

// The hero's waypoint at the origin, and a target 10 units east.
class Waypoint : public ::testing::Test {
 protected:
  void SetUp() override {
    renderer = waypoint.ribbonRenderer;
    // Red falls from 1 to 0 as blue rises from 0 to 1, so either channel reveals the position in
    // the gradient; alpha is 1 - 0.5 × position.
    waypoint.gradient.keys = {{0.0f, {1.0f, 0.0f, 0.0f, 1.0f}}, {1.0f, {0.0f, 0.0f, 1.0f, 0.5f}}};
    target.GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
  }
  // The published customizer belongs to the fixture's scene, which is destroyed after this.
  void TearDown() override { EnvironmentCustomizer::THIS = nullptr; }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene.Frame(kFrame);
  }
  engine::Material& Look() { return renderer->MaterialInstance(); }

  // The members are initialised in the order of declaration: the scene first, then the hero, which
  // the waypoint needs.
  engine::Scene scene;
  engine::GameObject& hero = scene.CreateObject("Hero");
  TerrainWaypoint& waypoint = TerrainWaypoint::Create(hero);
  engine::GameObject& target = scene.CreateObject("Target");
  engine::MeshRenderer* renderer = nullptr;
};

TEST_F(Waypoint, StretchesOutOverItsDistanceOnRealTimeThenScrollsPulsesAndFadesIn) {
  ASSERT_NE(renderer, nullptr);
  EXPECT_FALSE(renderer->Owner().ActiveSelf()) << "hidden until pointed";
  EXPECT_EQ(renderer->SharedMaterial()->GetQueue(), engine::Material::Queue::Transparent);
  scene.GetTime().SetTimeScale(0.0f);  // a paused game still shows the way
  waypoint.SetTarget(&target);
  EXPECT_TRUE(waypoint.Shown());
  EXPECT_TRUE(renderer->Owner().ActiveSelf());
  EXPECT_TRUE(waypoint.Lerping());

  Frames(30);  // half of the 10 × 0.1 s
  EXPECT_NEAR(waypoint.PosWeight(), 0.5f, 0.02f);
  EXPECT_NEAR(waypoint.Length(), 5.0f, 0.2f);
  EXPECT_EQ(waypoint.Offset(), glm::vec2(0.0f)) << "no scroll while stretching";
  EXPECT_TRUE(waypoint.Lerping());

  Frames(40);
  EXPECT_FALSE(waypoint.Lerping());
  EXPECT_NEAR(waypoint.Length(), 10.0f, 1e-3f);
  const float time = 70 * kFrame;
  EXPECT_NEAR(waypoint.Tile().x, 140.0f, 0.01f);
  // The scroll counts all 70 frames, not just those since the stretch ended: 1.1667 × 5 - 1 is
  // about 4.83.
  EXPECT_NEAR(waypoint.Offset().x, time * 5.0f - 1.0f, 1e-3f);
  const glm::vec4 st = Look().GetVector("_BaseMap_ST");
  EXPECT_NEAR(st.x, 140.0f, 0.01f);
  EXPECT_FLOAT_EQ(st.y, 1.0f);
  EXPECT_FLOAT_EQ(st.z, waypoint.Offset().x);
  // The colour runs there and back through the gradient; its alpha fades in.
  const glm::vec4 color = Look().GetColor("_BaseColor");
  const float back = 2.0f - time;  // past the gradient's end after a second: on the way back
  EXPECT_NEAR(color.r, 1.0f - back, 1e-3f);
  EXPECT_NEAR(color.b, back, 1e-3f);
  EXPECT_GT(waypoint.AlphaWeight(), 0.99f);
  EXPECT_NEAR(color.a, (1.0f - 0.5f * back) * waypoint.AlphaWeight(), 1e-3f);
  Frames(60);
  EXPECT_NEAR(Look().GetColor("_BaseColor").b, 130 * kFrame - 2.0f, 1e-3f) << "and there again";
}

TEST_F(Waypoint, TheRibbonLiesOnTheGroundInItsOwnObjectsSpace) {
  auto& environment = scene.CreateObject("Environment").AddComponent<EnvironmentCustomizer>();
  EnvironmentCustomizer::THIS = &environment;
  LevelVisualData look;
  look.radius = 40.0f;
  look.maxIslandDepth = 2.0f;
  environment.SetUp(look);
  environment.SetHeightMap(HeightMap(1, 1, {0.5f}));  // the island stands at −1
  hero.GetTransform().SetPosition({0.0f, 3.0f, 0.0f});
  waypoint.SetTarget(&target);
  Frames(90);
  ASSERT_NE(renderer->GetMesh(), nullptr);
  const auto& vertices = renderer->GetMesh()->Vertices();
  ASSERT_GE(vertices.size(), 4u);
  // Height 0.5 × depth 2 puts the ground at -1; the ribbon floats 0.05 above it, and the hero's
  // own height of 3 is taken off because vertices are local, which gives -3.95.
  for (const auto& v : vertices) EXPECT_NEAR(v.position.y, -1.0f + 0.05f - 3.0f, 1e-4f);
  // Vertices come in pairs, one on either edge, so the first two span the width.
  EXPECT_NEAR(glm::length(vertices[0].position - vertices[1].position), waypoint.width, 1e-4f);
  EXPECT_NEAR(vertices.back().position.x, 10.0f, 1e-3f);
  EXPECT_FLOAT_EQ(vertices.front().color.a, 0.0f) << "the ends fade out";
  EXPECT_FLOAT_EQ(vertices.back().color.a, 0.0f);
}

TEST_F(Waypoint, NoTargetOrATargetThatLeftHidesItAndANewTargetStretchesAgain) {
  waypoint.SetTarget(nullptr);
  EXPECT_FALSE(waypoint.Shown());
  waypoint.SetTarget(&target);
  Frames(90);
  EXPECT_FALSE(waypoint.Lerping());

  engine::GameObject& other = scene.CreateObject("Other");
  other.GetTransform().SetPosition({0.0f, 0.0f, 4.0f});
  waypoint.SetTarget(&other);
  EXPECT_TRUE(waypoint.Lerping());
  // Both weights restart from 0 instead of carrying over from the finished ribbon.
  EXPECT_FLOAT_EQ(waypoint.PosWeight(), 0.0f);
  EXPECT_FLOAT_EQ(waypoint.AlphaWeight(), 0.0f);
  Frames(30);  // 0.4 s to the nearer target
  EXPECT_FALSE(waypoint.Lerping());
  EXPECT_NEAR(waypoint.Length(), 4.0f, 1e-3f);

  scene.Destroy(other);
  Frames(1);
  EXPECT_FALSE(waypoint.Shown());
  EXPECT_FALSE(renderer->Owner().ActiveSelf());
  // The waypoint gives up a destroyed target within one frame and reports null rather than a stale
  // pointer.
  EXPECT_EQ(waypoint.Target(), nullptr);

  waypoint.SetTarget(&target);
  waypoint.Hide();
  Frames(90);
  EXPECT_FALSE(waypoint.Shown());
  EXPECT_FLOAT_EQ(waypoint.PosWeight(), 0.0f) << "the stretch stopped with it";
}

TEST(GroundRibbonTest, PulsesMoveTowardTheTipAsTheRibbonScrolls) {
  GroundRibbon ribbon;
  ribbon.path = GroundPath({0.0f, 0.0f, 0.0f}, {6.0f, 0.0f, 0.0f}, 0.25f, 0.0f);
  ASSERT_EQ(ribbon.path.size(), 25u);
  ribbon.repeatLength = 1.5f;
  auto alphaAt = [&](float along) {
    const auto mesh = BuildGroundRibbon(ribbon);
    // Each path point has two vertices: 3.75 / 0.25 is point 15, so its first vertex is 30.
    return mesh->Vertices()[static_cast<std::size_t>(along / 0.25f) * 2].color.a;
  };
  ribbon.scroll = 3.0f;
  EXPECT_NEAR(alphaAt(3.0f), 1.0f, 1e-4f);
  // With the crest at 3.0, a point half a repeat (0.75) further on is down to 0.3; moving scroll
  // to 3.75 brings the crest there.
  EXPECT_NEAR(alphaAt(3.75f), 0.3f, 1e-4f);
  ribbon.scroll = 3.75f;
  EXPECT_NEAR(alphaAt(3.75f), 1.0f, 1e-4f);

  // Nothing to draw for a point or a ribbon of no length.
  ribbon.path = {glm::vec3(1.0f)};
  EXPECT_EQ(BuildGroundRibbon(ribbon), nullptr);
  ribbon.path = {glm::vec3(1.0f), glm::vec3(1.0f)};
  EXPECT_EQ(BuildGroundRibbon(ribbon), nullptr);
}

}  // namespace
