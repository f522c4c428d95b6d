#include "game/world/IslandTerrain.h"

#include <gtest/gtest.h>

#include "engine/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Bitmap.h"
#include "game/foundation/GameData.h"
#include "game/ui/EnvironmentCustomizer.h"

namespace {

// A map whose value names its pixel: column / 10 + row / 100 (row 0 at the bottom).
HeightMap Numbered(int width, int height) {
  std::vector<float> red;
  for (int row = 0; row < height; ++row)
    for (int column = 0; column < width; ++column)
      red.push_back(static_cast<float>(column) / 10.0f + static_cast<float>(row) / 100.0f);
  return HeightMap(width, height, std::move(red));
}

TEST(IslandHeightMap, LookupsClampAtEveryEdgeAndFollowEachSideOfANonSquareMap) {
  const HeightMap field = Numbered(4, 8);
  struct Case {
    float x, z;
    int column, row;
  };
  const Case cases[] = {
      {-50.0f, -50.0f, 3, 7},  // x = −50 is the last column, z = −50 the top row
      {49.9f, -50.0f, 0, 7},
      {50.0f, 0.0f, 0, 3},     // one past the first column: clamped
      {0.0f, 50.0f, 1, 0},     // one below the first row: clamped
      {50.0f, 50.0f, 0, 0},
      {-12.0f, 10.0f, 2, 2},   // rows count the map's own height, not its width
      {500.0f, -500.0f, 0, 7},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(field.Sample(c.x, c.z), field.At(c.column, c.row)) << c.x << ", " << c.z;
    EXPECT_FLOAT_EQ(field.At(c.column, c.row), c.column / 10.0f + c.row / 100.0f);
  }
  EXPECT_FLOAT_EQ(HeightMap().Sample(0.0f, 0.0f), 1.0f);  // no map: flat
}

TEST(IslandHeightMap, ABitmapIsReadWithItsBottomRowFirst) {
  engine::Bitmap bitmap(2, 3, glm::u8vec4(0, 0, 0, 255));
  bitmap.Set(1, 2, glm::u8vec4(255, 0, 0, 255));  // bottom-right pixel of the image
  const HeightMap field = HeightMap::FromBitmap(bitmap);
  EXPECT_EQ(field.Width(), 2);
  EXPECT_EQ(field.Height(), 3);
  EXPECT_FLOAT_EQ(field.At(1, 0), 1.0f);
  EXPECT_FLOAT_EQ(field.At(0, 0), 0.0f);
}

TEST(IslandHeightMap, AMoundRaisesAndAHollowSinksTheGroundWhereTheyAreLaid) {
  const HeightMap flat = HeightMap::Dome(64);
  const HeightMap shaped = HeightMap::Dome(64, {GroundBump{{-30.0f, 28.0f}, 10.0f, 0.15f}, GroundBump{{25.0f, -10.0f}, 8.0f, -0.2f}});
  EXPECT_GT(shaped.Sample(-30.0f, 28.0f), flat.Sample(-30.0f, 28.0f) + 0.1f);
  EXPECT_LT(shaped.Sample(25.0f, -10.0f), flat.Sample(25.0f, -10.0f) - 0.15f);
  // Elsewhere the dome, also at the points a lookup with a mirrored axis would have shaped.
  for (const glm::vec2 p : {glm::vec2(0.0f, 0.0f), glm::vec2(30.0f, 28.0f), glm::vec2(-30.0f, -28.0f), glm::vec2(30.0f, -28.0f),
                            glm::vec2(-25.0f, -10.0f), glm::vec2(25.0f, 10.0f)})
    EXPECT_FLOAT_EQ(shaped.Sample(p.x, p.y), flat.Sample(p.x, p.y)) << p.x << ", " << p.y;
}

// Every shipped age has its own relief, and all of its land stands above its sea.
TEST(IslandHeightMap, EveryAgesReliefKeepsItsLandAboveTheSea) {
  GameDataLoad load = GameData::LoadFrom(GameData::DefaultContentDir());
  ASSERT_TRUE(load.Ok()) << (load.errors.empty() ? "" : load.errors.front());
  std::vector<std::vector<float>> reliefs;
  for (const LevelData& level : load.data->levels) {
    const LevelVisualData& look = level.visualData;
    EXPECT_FALSE(look.groundBumps.empty()) << look.ageName;
    const IslandGround ground(HeightMap::Dome(EnvironmentCustomizer::kDomeSize, look.groundBumps),
                              IslandShape{look.maxIslandDepth, look.radius, look.waterDepth, look.shoreDistance});
    std::vector<float> relief;
    // Land: inside the rim, where the ground turns into shore.
    const float land = look.radius - 3.0f;
    for (float x = -land; x <= land; x += 2.0f)
      for (float z = -land; z <= land; z += 2.0f) {
        if (x * x + z * z >= land * land) continue;
        const float y = ground.HeightAt(x, z);
        relief.push_back(y);
        EXPECT_GT(y, -look.waterDepth) << look.ageName << " at " << x << ", " << z;
      }
    for (const auto& earlier : reliefs) EXPECT_NE(earlier, relief) << look.ageName << " repeats an earlier age's ground";
    reliefs.push_back(std::move(relief));
  }
}

TEST(IslandShapeTest, TheCentreSinksByTheMapAndTheRimBecomesShoreAtWaterLevel) {
  const HeightMap field(1, 1, {0.25f});
  const IslandShape shape{2.0f, 40.0f, 0.6f, 3.0f};
  EXPECT_EQ(ShapeIslandVertex({0.0f, 0.0f, 0.0f}, field, shape), glm::vec3(0.0f, -1.5f, 0.0f));
  EXPECT_FLOAT_EQ(ShapeIslandVertex({36.9f, 0.0f, 0.0f}, field, shape).y, -1.5f);  // just inside the rim
  for (const glm::vec3 rim : {glm::vec3(37.0f, 0.0f, 0.0f), glm::vec3(0.0f, 0.0f, -50.0f), glm::vec3(30.0f, 0.0f, 30.0f)}) {
    const glm::vec3 shore = ShapeIslandVertex(rim, field, shape);
    EXPECT_NEAR(glm::length(glm::vec2(shore.x, shore.z)), 43.0f, 0.05f) << rim.x << ", " << rim.z;
    EXPECT_FLOAT_EQ(shore.y, -0.61f);
  }
  // The shaped grid keeps its triangles and faces up.
  const auto mesh = BuildIslandMesh(*IslandGrid(4), field, shape);
  EXPECT_EQ(mesh->TriangleCount(), 32u);
  EXPECT_GT(mesh->Vertices()[12].normal.y, 0.99f);  // the centre vertex
}

TEST(IslandProjection, UnitsStayOnTheSurfaceAndInsideTheIsland) {
  engine::Scene scene;
  auto& environment = scene.CreateObject("Environment").AddComponent<EnvironmentCustomizer>();
  EnvironmentCustomizer::THIS = &environment;
  LevelVisualData look;
  look.radius = 40.0f;
  look.maxIslandDepth = 2.0f;
  EXPECT_EQ(environment.Project({1.0f, 5.0f, 2.0f}), glm::vec3(1.0f, 5.0f, 2.0f));  // no ground yet
  environment.SetUp(look);
  EXPECT_NEAR(environment.Project({0.0f, 5.0f, 0.0f}).y, 0.0f, 0.01f);  // the dome's top
  environment.SetHeightMap(HeightMap(1, 1, {0.5f}));
  // Physics stands characters on the same surface, and on the water beyond the shore.
  const engine::HeightField& ground = engine::PhysicsWorld::Of(scene).Ground();
  EXPECT_FLOAT_EQ(ground.HeightAt(1.0f, 2.0f), -1.0f);
  EXPECT_FLOAT_EQ(ground.HeightAt(0.0f, 90.0f), -0.01f);

  EXPECT_EQ(environment.Project({1.0f, 5.0f, 2.0f}), glm::vec3(1.0f, -1.0f, 2.0f));
  EXPECT_EQ(environment.Project({0.0f, 0.0f, 80.0f}), glm::vec3(0.0f, 0.0f, 80.0f));  // off the island
  // 5 units outside the radius: pulled back to radius − 0.5, then onto the shore.
  const glm::vec3 limited = EnvironmentCustomizer::ProjectAndLimit({45.0f, 0.0f, 0.0f});
  EXPECT_FLOAT_EQ(limited.x, 39.5f);
  EXPECT_FLOAT_EQ(limited.y, -0.01f);
  EXPECT_FLOAT_EQ(EnvironmentCustomizer::Position2Weight({0.0f, 19.75f}), 0.5f);
  EXPECT_EQ(EnvironmentCustomizer::Position2Tangent({2.0f, 0.0f}), glm::vec2(0.0f, 1.0f));
  EXPECT_EQ(EnvironmentCustomizer::Position2Tangent({0.0f, 0.0f}), glm::vec2(0.0f));
  EnvironmentCustomizer::THIS = nullptr;
}

}  // namespace
