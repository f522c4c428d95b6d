/*
 * Checks that a pointer turns its object until the up axis aims at the chosen target, and that it
 * can copy one object's local rotation onto another. The turn happens during a frame or directly
 * through SetStandImmediate and Align.
 */
#include <gtest/gtest.h>

#include "engine/Scene.h"
#include "game/units/UpPointer.h"

namespace {

TEST(UpPointerTest, PointsItsUpAtTheCurrentTargetAndHoldsWhenOnTopOfIt) {
  engine::Scene scene;
  engine::GameObject& motion = scene.CreateObject("Motion");
  motion.GetTransform().SetPosition({3.0f, 0.0f, 0.0f});
  engine::GameObject& stand = scene.CreateObject("Stand");
  stand.GetTransform().SetPosition({0.0f, 5.0f, 0.0f});
  engine::GameObject& part = scene.CreateObject("Part");
  // Set before Awake picks the motion target.
  UpPointer& pointer = part.AddComponent<UpPointer>();
  pointer.motionTarget = motion.GetHandle();
  pointer.standTarget = stand.GetHandle();
  pointer.SetMotionTarget();
  scene.Frame(0.02f);
  // The part sits at the origin and the motion target at (3, 0, 0), so the expected up is (1, 0,
  // 0).
  const glm::vec3 up = part.GetTransform().Up();
  EXPECT_NEAR(up.x, 1.0f, 1e-4f);
  EXPECT_NEAR(up.y, 0.0f, 1e-4f);

  pointer.SetStandImmediate();
  EXPECT_NEAR(part.GetTransform().Up().y, 1.0f, 1e-4f);

  // A target below flips the up the whole way round without NaN.
  stand.GetTransform().SetPosition({0.0f, -5.0f, 0.0f});
  pointer.Align();
  EXPECT_NEAR(part.GetTransform().Up().y, -1.0f, 1e-4f);

  // With the target at the part's own position the direction has zero length and cannot be
  // normalised, so the rotation must stay exactly as it was.
  stand.GetTransform().SetPosition(part.GetTransform().Position());
  const glm::quat before = part.GetTransform().Rotation();
  pointer.Align();
  EXPECT_EQ(part.GetTransform().Rotation(), before) << "no direction: no turn";
}

TEST(UpPointerTest, MimicCopiesTheLocalTurnOfItsSource) {
  engine::Scene scene;
  engine::GameObject& source = scene.CreateObject("Source");
  source.GetTransform().SetLocalEulerAngles({0.0f, 40.0f, 0.0f});
  engine::GameObject& copy = scene.CreateObject("Copy");
  UpPointer& pointer = scene.CreateObject("Pointer").AddComponent<UpPointer>();
  // mimic is the object written to and mimicTarget the one read from.
  pointer.mimic = copy.GetHandle();
  pointer.mimicTarget = source.GetHandle();
  scene.Frame(0.02f);
  EXPECT_EQ(copy.GetTransform().LocalRotation(), source.GetTransform().LocalRotation());
}

}  // namespace
