/*
 * Checks how blob shadows and the camera's ground point follow the terrain. The fixture builds a
 * one-cell island in its own scene and publishes it through EnvironmentCustomizer::THIS, since the
 * calls under test are static and take no environment. A test that needs a camera asks GameCamera
 * for one, which publishes a CameraManager the same way. Teardown clears both pointers before the
 * scene that owns their objects goes.
 */
#include "game/ui/EnvironmentCustomizer.h"

#include <gtest/gtest.h>

#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "game/foundation/CameraManager.h"

namespace {

// An island of radius 40 whose ground stands at −1 everywhere, and a game camera.
class GroundShadows : public ::testing::Test {
 protected:
  void SetUp() override {
    EnvironmentCustomizer::THIS = &environment;
    LevelVisualData look;
    look.radius = 40.0f;
    look.maxIslandDepth = 2.0f;
    environment.SetUp(look);
    // One cell of 0.5 with a depth of 2 puts the ground at −1, the height both tests count from.
    environment.SetHeightMap(HeightMap(1, 1, {0.5f}));
  }
  void TearDown() override {
    EnvironmentCustomizer::THIS = nullptr;
    CameraManager::THIS = nullptr;
  }
  engine::Camera& GameCamera(const glm::vec3& position, const glm::vec3& eulerDegrees) {
    auto& cameras = scene.CreateObject("Cameras").AddComponent<CameraManager>();
    CameraManager::THIS = &cameras;
    engine::GameObject& object = scene.CreateObject("GameCamera");
    object.GetTransform().SetPosition(position);
    object.GetTransform().SetEulerAngles(eulerDegrees);
    auto& camera = object.AddComponent<engine::Camera>();
    cameras.gameCamera = &camera;
    return camera;
  }

  engine::Scene scene;
  // Declared after the scene because members initialise in order and both references are made from
  // it.
  EnvironmentCustomizer& environment = scene.CreateObject("Environment").AddComponent<EnvironmentCustomizer>();
  engine::Transform& blob = scene.CreateObject("Blob").GetTransform();
};

TEST_F(GroundShadows, ABlobLiesUnderItsObjectAndShrinksAsItRisesUntilItIsGone) {
  struct Case {
    float height;  // above the ground
    float scale;
  };
  // The expected scales fit 1.25 − height², floored at zero: 0.5 gives 1.25 − 0.25 = 1, and 3
  // would give −7.75, so 0.
  for (const Case c : {Case{0.0f, 1.25f}, Case{0.5f, 1.0f}, Case{1.0f, 0.25f}, Case{3.0f, 0.0f}}) {
    // Turned again on each pass, so the w of 1 below shows that Blob resets the rotation.
    blob.SetEulerAngles({0.0f, 40.0f, 0.0f});
    EnvironmentCustomizer::Blob({2.0f, -1.0f + c.height, 3.0f}, blob);
    EXPECT_EQ(blob.Position(), glm::vec3(2.0f, -1.0f, 3.0f)) << c.height;
    EXPECT_FLOAT_EQ(blob.LocalScale().x, c.scale) << c.height;
    EXPECT_FLOAT_EQ(blob.Rotation().w, 1.0f) << "unrotated";
  }
  blob.SetPosition({5.0f, 4.0f, 0.0f});
  EnvironmentCustomizer::BlobY(blob);
  EXPECT_EQ(blob.Position(), glm::vec3(5.0f, -1.0f, 0.0f));
}

TEST_F(GroundShadows, TheCameraRayMeetsTheGroundWhereTheCameraLooksOrFallsBackToTheCamerasSpot) {
  // Has to run before GameCamera, while CameraManager::THIS is still null.
  EXPECT_EQ(EnvironmentCustomizer::CameraRayProjection(), glm::vec2(0.0f)) << "no game camera";
  engine::Camera& camera = GameCamera({0.0f, 9.0f, -10.0f}, {45.0f, 0.0f, 0.0f});  // looking down north
  const glm::vec2 hit = EnvironmentCustomizer::CameraRayProjection();
  EXPECT_NEAR(hit.x, 0.0f, 1e-3f);
  EXPECT_NEAR(hit.y, 0.0f, 0.3f);  // 10 units down to −1, so 10 north
  // Looking at the sky: the camera's own spot.
  camera.GetTransform().SetEulerAngles({-30.0f, 0.0f, 0.0f});
  EXPECT_EQ(EnvironmentCustomizer::CameraRayProjection(), glm::vec2(0.0f, -10.0f));
  // Asked every frame, the answer follows a camera that moved and ground that changed under it.
  camera.GetTransform().SetEulerAngles({45.0f, 0.0f, 0.0f});
  camera.GetTransform().SetPosition({3.0f, 9.0f, -10.0f});
  const glm::vec2 moved = EnvironmentCustomizer::CameraRayProjection();
  EXPECT_NEAR(moved.x, 3.0f, 1e-3f);
  EXPECT_NEAR(moved.y, hit.y, 1e-3f);
  environment.SetHeightMap(HeightMap(1, 1, {0.0f}));  // lower ground: the view meets it farther off
  // At 45° the hit moves about one unit north for each unit the ground drops.
  EXPECT_GT(EnvironmentCustomizer::CameraRayProjection().y, moved.y + 0.5f);
}

}  // namespace
