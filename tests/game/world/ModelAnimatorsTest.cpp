/*
 * Checks the animated parts of a unit model (shake, scale, emission and the ghost look), first on
 * one pooled clone with hand-fed tween time, then through a unit and a discovery point in a world.
 * A test starts an animation through the pointers in UnitModel, advances the scene's tweens with
 * Step or StepPaused, and reads the result from the transform or the body's material. Animations
 * are looked at midway as well as after their end, because a model that never moved would also
 * pass a check of its rest pose. The last two tests cover the way back through the pool, where
 * nothing of the previous use may remain.
 */
#include "game/world/ModelAnimators.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/pool/ObjectPool.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "game/world/DiscoveryPoint.h"
#include "support/WorldFixture.h"

namespace {

constexpr glm::vec4 kBlack{0.0f, 0.0f, 0.0f, 1.0f};

// A unit model as the game builds it: a box body, a transparent zone ring, a shadow piece and a
// bar anchor, with its animated parts attached when the clone is built.
void BuildBoxModel(engine::GameObject& root) {
  engine::Scene& s = root.GetScene();
  engine::MeshBuilder box;
  box.Add(engine::MeshBuilder::Shape::Box, glm::mat4(1.0f), glm::vec4(1.0f, 0.5f, 0.2f, 1.0f));
  auto mesh = box.Build();
  // The shadow flag starts on so that the ghost test can see it go off and come back.
  root.AddComponent<engine::MeshRenderer>(mesh, std::make_shared<engine::Material>("Body")).SetCastsShadow(true);
  engine::GameObject& ring = s.CreateObject("Zone", &root);
  // The ring shares the body's mesh but has a transparent material, which is what the emission
  // test relies on to see that such pieces are left alone.
  ring.AddComponent<engine::MeshRenderer>(mesh,
                                          std::make_shared<engine::Material>("Ring", engine::Material::Queue::Transparent));
  UnitModel& model = AttachModelParts(root);
  // The shadow and the bar anchor are children of the root, so they belong to the clone and stay
  // with it through the pool.
  model.shadow = &s.CreateObject("Shadow", &root);
  model.progressBarTarget = &s.CreateObject("Anchor bar", &root);
}

// One such model from its pool, under a unit object.
struct ModelAnimatorsTest : ::testing::Test {
  // The order of these members matters, as they are initialised from top to bottom: the pool needs
  // the scene and the prefab, the model needs the pool and the unit, and the two references at the
  // end look into the model.
  engine::Scene scene;
  engine::GameObject& unit = scene.CreateObject("Unit");
  std::shared_ptr<engine::Template> prefab = std::make_shared<engine::Template>("Model/Box", "Box", BuildBoxModel);
  engine::ObjectPool pool{scene, prefab, nullptr};
  engine::GameObject* model = pool.Spawn(&unit);
  UnitModel& parts = *model->GetComponent<UnitModel>();
  engine::MeshRenderer& body = *model->GetComponent<engine::MeshRenderer>();

  // Runs whole frames until the time is covered, so it rounds up: Step(0.01f) still advances one
  // full frame of 1/60 s.
  void Step(float seconds, float frame = 1.0f / 60.0f) {
    for (float t = 0.0f; t < seconds; t += frame) scene.Tweens().Update(engine::UpdateLoop::Normal, frame, frame);
  }
  // Real time passes while the game is paused.
  void StepPaused(float seconds, float frame = 1.0f / 60.0f) {
    // The first delta is zero and only the second advances, so a tween moves here only if it runs
    // on real time.
    for (float t = 0.0f; t < seconds; t += frame) scene.Tweens().Update(engine::UpdateLoop::Normal, 0.0f, frame);
  }
  // The fallback of -1 keeps a material without the property from passing as black. The material
  // is looked up at each call, so while the ghost is worn this reads the ghost.
  glm::vec4 Emission() const { return body.SharedMaterial()->GetColor("_EmissionColor", glm::vec4(-1.0f)); }
  engine::Transform& T() { return model->GetTransform(); }
};

// A quaternion and its negative describe the same rotation, hence the absolute value: the dot
// product of two unit quaternions is then 1 when the rotations match.
void ExpectSameRotation(const glm::quat& a, const glm::quat& b) {
  EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f);
}

TEST_F(ModelAnimatorsTest, AttachingWiresEachPartOnceAndKeepsPartsAlreadySet) {
  ASSERT_NE(parts.emissionAnimator, nullptr);
  EXPECT_EQ(parts.shakeAnimator, model->GetComponent<ShakeAnimator>());
  EXPECT_EQ(parts.scaleAnimator, model->GetComponent<ScaleAnimator>());
  UnitModel::ScaleAnimator* scale = parts.scaleAnimator;
  // Clearing one pointer and attaching again shows that the component is looked up before a new
  // one would be added, while the pointers that are still set stay as they are.
  parts.emissionAnimator = nullptr;
  AttachModelParts(*model, parts);
  EXPECT_EQ(model->GetComponents<EmissionAnimator>().size(), 1u) << "the existing animator is reused";
  EXPECT_EQ(parts.emissionAnimator, model->GetComponent<EmissionAnimator>());
  EXPECT_EQ(parts.scaleAnimator, scale);
}

TEST_F(ModelAnimatorsTest, EveryShakeSwingsAndReturnsTheTurnedModelToRest) {
  // Neither the unit's position nor the model's turn is at its default, so a shake that settled on
  // the identity rotation instead of the pose it started from would fail.
  unit.GetTransform().SetPosition({5.0f, 0.0f, 5.0f});
  T().SetLocalEulerAngles({0.0f, 40.0f, 0.0f});  // the unit turned its model
  const glm::quat rest = T().LocalRotation();
  const glm::vec3 hit = unit.GetTransform().Position() + glm::vec3(2.0f, 0.5f, 0.0f);
  struct Case {
    const char* name;
    std::function<void()> start;
    float duration;
  };
  const Case cases[] = {
      {"hit", [&] { parts.shakeAnimator->Shake(hit, 2.0f); }, 0.25f},
      {"reject", [&] { parts.shakeAnimator->RejectShake(); }, 0.75f},
      {"repel", [&] { parts.shakeAnimator->RepellShake(hit); }, 0.35f},
      {"lift", [&] { parts.shakeAnimator->LiftUp(0.4f, 0.35f); }, 0.35f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.start();
    bool moved = false;
    // The extra 0.05 s, three frames, makes sure the last update falls past the end of the
    // animation.
    for (int frame = 0; frame * (1.0f / 60.0f) < c.duration + 0.05f; ++frame) {
      Step(1.0f / 60.0f);
      // Tested on every frame because the pose is back at rest by the end. A dot product under
      // 0.9999 means a turn of more than about 1.6 degrees; the height test catches a lift that
      // does not rotate.
      moved = moved || std::abs(glm::dot(T().LocalRotation(), rest)) < 0.9999f || T().LocalPosition().y > 0.01f;
    }
    EXPECT_TRUE(moved);
    ExpectSameRotation(T().LocalRotation(), rest);
    EXPECT_NEAR(glm::length(T().LocalPosition()), 0.0f, 1e-5f);
    EXPECT_FALSE(model->GetComponent<ShakeAnimator>()->IsShaking());
  }

  // A hit tilts the top away from the blow; a second hit halfway through settles on the same rest.
  parts.shakeAnimator->Shake(hit, 4.0f);
  Step(0.01f);
  // The blow comes from +x, so the top must lean towards -x. The 40 degree turn is about the
  // vertical axis and does not shift this point by itself.
  EXPECT_LT(T().TransformPoint({0.0f, 1.0f, 0.0f}).x, T().Position().x);
  // These start while the model is already tilted. Taking the current pose as the rest pose would
  // leave it leaning for good, and the repeated lift below would likewise leave it in the air.
  parts.shakeAnimator->Shake(hit, 4.0f);
  parts.shakeAnimator->LiftUp(0.4f, 0.35f);
  Step(0.05f);
  parts.shakeAnimator->LiftUp(0.4f, 0.35f);
  Step(0.5f);
  ExpectSameRotation(T().LocalRotation(), rest);
  EXPECT_NEAR(glm::length(T().LocalPosition()), 0.0f, 1e-5f);
}

TEST_F(ModelAnimatorsTest, PunchesSettleOnTheScaleTheyStartedFromAndMovesEndWhereTheyWereGoing) {
  // Starting from 0.65 tells a punch that returns to its starting scale from one that resets to 1.
  parts.scaleAnimator->ScaleImmediate(0.65f);
  parts.scaleAnimator->Punch(0.3f, 0.2f);
  Step(0.05f);
  EXPECT_GT(T().LocalScale().x, 0.66f);
  Step(0.2f);
  EXPECT_NEAR(T().LocalScale().x, 0.65f, 1e-5f);

  engine::TweenHandle up = parts.scaleAnimator->PunchUp(0.2f, 0.3f);
  Step(0.05f);
  EXPECT_GT(T().LocalScale().y, 0.66f);
  EXPECT_NEAR(T().LocalScale().x, 0.65f, 1e-5f) << "only the height";
  // Killing the tween must put the height back at once; no step follows before the check.
  up.Kill();  // the caller cuts it short
  EXPECT_NEAR(T().LocalScale().y, 0.65f, 1e-5f);

  // A grow holds its start through the delay; a punch during it settles on the grow's end.
  parts.scaleAnimator->Grow(0.0f, 1.0f, 0.15f, engine::Ease::OutQuad, 0.5f);
  Step(0.3f);
  EXPECT_NEAR(T().LocalScale().x, 0.0f, 1e-5f);
  // The grow runs from 0.5 s to 0.65 s and only 0.6 s have passed at the check below, so a scale
  // of exactly 1 comes from the punch settling on the grow's target, not from the grow finishing.
  parts.scaleAnimator->Punch(0.1f, 0.2f);
  Step(0.3f);
  EXPECT_NEAR(T().LocalScale().x, 1.0f, 1e-5f);

  parts.scaleAnimator->AnimateScale(1.5f);
  Step(0.1f);
  EXPECT_GT(T().LocalScale().x, 1.5f) << "the out-back overshoot";
  Step(0.15f);
  EXPECT_NEAR(T().LocalScale().x, 1.5f, 1e-5f);
}

TEST_F(ModelAnimatorsTest, EmissionFlashFadesByAlphaAndLoopOrKillRestoresTheRestColour) {
  // As authored: a flash fades out by alpha alone, and must leave no glow behind.
  engine::ParticleGradient flash;
  // Both keys have the same colour and only alpha falls, so the emission has to be colour times
  // alpha to reach black. With a final alpha of 0.5 the red channel ends at 1.0 * 0.5 = 0.5.
  flash.keys = {{0.0f, {1.0f, 0.1f, 0.3f, 1.0f}}, {1.0f, {1.0f, 0.1f, 0.3f, 0.0f}}};
  parts.emissionAnimator->Animate(flash, 0.25f);
  Step(0.05f);
  EXPECT_GT(Emission().r, 0.3f);
  Step(0.3f);
  EXPECT_EQ(Emission(), kBlack);
  flash.keys.back().color.a = 0.5f;  // one that ends glowing keeps half its colour
  parts.emissionAnimator->Animate(flash, 0.25f);
  Step(0.3f);
  EXPECT_NEAR(Emission().r, 0.5f, 1e-4f);
  const auto& ring = *model->FindChild("Zone")->GetComponent<engine::MeshRenderer>()->SharedMaterial();
  EXPECT_FALSE(ring.HasProperty("_EmissionColor")) << "see-through pieces do not glow";

  // The flash has ended but left half its colour behind; Kill must clear that too, not just stop a
  // running tween.
  parts.emissionAnimator->Kill();
  EXPECT_EQ(Emission(), kBlack);
  // The loop is a short glint once a period, on real time, with the model unlit in between.
  parts.emissionAnimator->Loop({0.0f, 1.0f, 0.0f, 1.0f});
  float peak = 0.0f;
  float lit = 0.0f;
  constexpr float kFrame = 1.0f / 60.0f;
  // Two full periods are sampled one frame at a time, adding up the time the green channel is
  // visibly lit. Two glints stay below twice kGlintSeconds because their faint edges fall under
  // the 0.05 threshold.
  for (float t = 0.0f; t < 2.0f * EmissionAnimator::kGlintPeriod; t += kFrame) {
    StepPaused(kFrame);
    peak = std::max(peak, Emission().g);
    if (Emission().g > 0.05f) lit += kFrame;
  }
  EXPECT_GT(peak, 0.95f) << "it glints in real time";
  EXPECT_LT(lit, 2.0f * EmissionAnimator::kGlintSeconds) << "and rests unlit most of the time";
  EXPECT_GT(lit, EmissionAnimator::kGlintSeconds * 0.5f);
  EXPECT_TRUE(model->GetComponent<EmissionAnimator>()->IsAnimating());
  parts.emissionAnimator->Kill();
  EXPECT_EQ(Emission(), kBlack);
  // More time passes after Kill to show that no later glint is still scheduled.
  StepPaused(0.5f);
  EXPECT_EQ(Emission(), kBlack);
}

TEST_F(ModelAnimatorsTest, ForeshadowGhostsTheModelAndPutsItsOwnLookBack) {
  const std::shared_ptr<engine::Material> own = body.SharedMaterial();
  parts.ForeShadow();
  // If the second call stored the ghost as the model's own look, UnForeShadow would put the ghost
  // back and the check against the original material would fail.
  parts.ForeShadow();  // a second call changes nothing
  // This reference is kept alive by the renderer that wears the ghost, so it must not be used
  // after UnForeShadow.
  const engine::Material& ghost = *body.SharedMaterial();
  EXPECT_NE(&ghost, own.get());
  EXPECT_EQ(ghost.GetQueue(), engine::Material::Queue::Transparent);
  EXPECT_LT(ghost.GetColor("_BaseColor").a, 1.0f);
  EXPECT_FALSE(body.CastsShadow());
  EXPECT_FALSE(parts.shadow->ActiveSelf());

  parts.UnForeShadow();
  EXPECT_EQ(body.SharedMaterial(), own);
  EXPECT_TRUE(body.CastsShadow());
  EXPECT_TRUE(parts.shadow->ActiveSelf());
  EXPECT_FALSE(parts.IsForeShadowed());
}

TEST_F(ModelAnimatorsTest, AModelReturnedMidAnimationStopsAndIsHandedOutAgainFresh) {
  const std::shared_ptr<engine::Material> own = body.SharedMaterial();
  const glm::quat rest = T().LocalRotation();
  // Three animations are left running, and the ghost is put on after the emission loop began. The
  // loop has therefore been writing to the original material, which the despawn must clean
  // although it is not the one being worn.
  parts.emissionAnimator->Loop({1.0f, 1.0f, 0.0f, 1.0f});
  parts.shakeAnimator->RejectShake();
  parts.scaleAnimator->Punch(0.5f, 1.0f);
  Step(0.1f);
  parts.ForeShadow();
  // Set directly on the transform, past the scale animator, so restoring the built scale cannot
  // depend on the animator having seen the change.
  T().SetLocalScale(glm::vec3(0.65f));  // as a discovery point shows it

  ASSERT_TRUE(pool.Despawn(*model));
  Step(0.1f);
  EXPECT_EQ(scene.Tweens().Count(), 0u) << "nothing keeps animating a pooled model";
  EXPECT_EQ(own->GetColor("_EmissionColor"), kBlack) << "its own material, though the ghost was worn";
  ExpectSameRotation(T().LocalRotation(), rest);

  engine::GameObject* again = pool.Spawn(&unit);
  // The references held by the fixture point into the first clone, so the checks below mean
  // something only if the pool hands out that same object.
  ASSERT_EQ(again, model);
  EXPECT_FALSE(parts.IsForeShadowed());
  EXPECT_EQ(body.SharedMaterial(), own);
  EXPECT_EQ(T().LocalScale(), glm::vec3(1.0f)) << "the scale it was built with";
  EXPECT_EQ(parts.progressBarTarget.Get(), model->FindChild("Anchor bar")) << "its pieces survive the reuse";
  // A fresh punch must settle on 1, which shows that neither 0.65 nor the interrupted punch is
  // remembered as the resting scale.
  parts.scaleAnimator->Punch(0.2f, 0.2f);
  Step(0.3f);
  EXPECT_NEAR(T().LocalScale().x, 1.0f, 1e-5f);
}

// The same model as the pool of a kind of unit in a world.
struct ModelPartsInWorldTest : WorldFixture {
  void SetUp() override {
    WorldFixture::SetUp();
    Author(Pool::Resource2, BuildBoxModel, false);
  }
  // A record not discovered yet whose model is the box.
  struct HiddenRecord : UnitData {
    HiddenRecord() : UnitData(UnitType::Resource, glm::vec3(4.0f, 0.0f, 0.0f), false) {}
    // Leads the discovery point to the same pool that was authored with the box model.
    Pool GetModelKey() const override { return Pool::Resource2; }
  };
};

TEST_F(ModelPartsInWorldTest, AUnitReachesItsModelsPartsAndADiscoveryPointShowsTheModelAsAGhost) {
  TestUnit& unit = scene.CreateObject("Rock").AddComponent<TestUnit>();
  unit.modelKey = Pool::Resource2;
  unit.SetData(std::make_shared<UnitData>(UnitType::Creature, glm::vec3(0.0f), true));
  unit.OnSpawnModel(true);
  // The model is not expected at once, so the test allows up to ten frames for it to arrive.
  ASSERT_TRUE(FramesUntil(10, [&] { return unit.UnitModelObject.Get() != nullptr; }));
  engine::GameObject& model = *unit.UnitModelObject.Get();
  unit.PunchModel(0.3f, 0.5f);
  Frames(3);
  EXPECT_GT(model.GetTransform().LocalScale().x, 1.01f);
  unit.OnDespawnModel();
  Frames(3);
  // The reference is still readable here because the model went back to its pool instead of being
  // destroyed.
  EXPECT_EQ(model.GetTransform().LocalScale(), glm::vec3(1.0f)) << "settled as it went back to its pool";
  EXPECT_EQ(scene.Tweens().Count(), 0u);

  DiscoveryPoint* point = DiscoveryPoint::Create({4.0f, 0.0f, 0.0f}, std::make_shared<HiddenRecord>());
  ASSERT_NE(point, nullptr);
  point->ForeshadowModel();
  // The unit has already returned its model, so a count of one can only be the discovery point's
  // ghost.
  ASSERT_TRUE(FramesUntil(10, [&] { return pools.LiveCount(Pool::Resource2) == 1; }));
  engine::GameObject& ghost = point->Owner().GetTransform().GetChild(0)->Owner();
  auto* renderer = ghost.GetComponent<engine::MeshRenderer>();
  EXPECT_TRUE(ghost.GetComponent<UnitModel>()->IsForeShadowed());
  EXPECT_EQ(renderer->SharedMaterial()->GetQueue(), engine::Material::Queue::Transparent);
  point->UnforeshadowModel();
  EXPECT_FALSE(ghost.GetComponent<UnitModel>()->IsForeShadowed());
  // "Body" is the name BuildBoxModel gave the opaque material, so the original look is back.
  EXPECT_EQ(renderer->SharedMaterial()->Name(), "Body");
}

}  // namespace
