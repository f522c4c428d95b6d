/*
 * Drives a motion player frame by frame through a small scene and checks its progress, its
 * triggers and the pose it gives to a model and a shadow. Progress runs from 0 to 1 and selects a
 * sample of the recorded motion; at the speed the rig starts with, one second is one cycle.
 * Starting an animation resets progress, so the tests set their starting values after the rig is
 * built. The last test covers loading motions from JSON and the errors for bad ones.
 */
#include "game/foundation/SplineMotionPlayer.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Scene.h"

namespace {

// Sample i is turned by 10·i degrees about y and raised by 0.1·i, so a pose reveals its sample: 50
// degrees at height 0.5 is sample 5.
std::shared_ptr<SplineMotionRecordData> Motion(int samples, std::vector<float> triggers) {
  auto data = std::make_shared<SplineMotionRecordData>();
  for (int i = 0; i < samples; ++i) {
    data->angles.emplace_back(0.0f, 10.0f * static_cast<float>(i), 0.0f);
    data->positions.emplace_back(0.0f, 0.1f * static_cast<float>(i), 0.0f);
  }
  data->triggers = std::move(triggers);
  return data;
}

// The scene comes first because the references below are initialised from it, in order of
// declaration. The trigger callback captures this, so a Rig must stay where it was built.
struct Rig {
  engine::Scene scene;
  engine::GameObject& tool = scene.CreateObject("tool");
  engine::GameObject& model = scene.CreateObject("model", &tool);
  engine::GameObject& shade = scene.CreateObject("shadow", &tool);
  SplineMotionPlayer& player = tool.AddComponent<SplineMotionPlayer>();
  int triggers = 0;

  explicit Rig(std::shared_ptr<SplineMotionRecordData> attack) {
    player.dataAttack = std::move(attack);
    player.target = &model;
    player.shadow = &shade;
    player.onTrigger = [this] { ++triggers; };
    // Must follow the assignment of dataAttack, since playing makes the chosen motion the current
    // one.
    player.PlayAnimation(SplineMotionPlayer::AnimationType::Attack);
  }
};

TEST(SplineMotionPlayer, ALongFramePassingTwoTriggersRaisesOnePerFrame) {
  Rig rig(Motion(10, {0.2f, 0.21f}));
  rig.player.percent = 0.1f;
  rig.scene.Frame(0.3f);  // 0.1 → 0.4 passes both triggers
  EXPECT_EQ(rig.triggers, 1);
  EXPECT_EQ(rig.player.lastTriggerIndex, 0);
  // The second trigger, at 0.21, already lies behind the progress of 0.4. It was held back rather
  // than lost, and this short frame delivers it.
  rig.scene.Frame(0.01f);
  EXPECT_EQ(rig.triggers, 2);
  EXPECT_EQ(rig.player.lastTriggerIndex, 1);
  rig.scene.Frame(0.01f);
  EXPECT_EQ(rig.triggers, 2);
}

TEST(SplineMotionPlayer, EachCycleRaisesItsTriggersAgain) {
  Rig rig(Motion(4, {0.5f}));
  // One frame's length, followed by the progress and the running trigger total expected after it.
  struct Step {
    float dt;
    float percent;
    int triggers;
  };
  // The cycle that ends on exactly 1.0 starts a new cycle too.
  const Step steps[] = {{0.25f, 0.25f, 0}, {0.25f, 0.5f, 1}, {0.25f, 0.75f, 1}, {0.25f, 0.0f, 1},
                        {0.25f, 0.25f, 1}, {0.3125f, 0.5625f, 2}, {0.3125f, 0.875f, 2}, {0.3125f, 0.1875f, 2}};
  // The trigger at 0.5 fires when progress lands exactly on it. At a wrap the remainder is kept:
  // 0.875 + 0.3125 = 1.1875 becomes 0.1875. The second firing, at 0.5625, shows that the wrap made
  // the trigger available again. All steps are sixteenths, so the sums are exact in binary.
  for (const Step& s : steps) {
    rig.scene.Frame(s.dt);
    EXPECT_FLOAT_EQ(rig.player.percent, s.percent);
    EXPECT_EQ(rig.triggers, s.triggers) << "at " << s.percent;
  }
}

TEST(SplineMotionPlayer, EasesIntoThePoseAndScalesTheShadowWithHeight) {
  Rig rig(Motion(10, {}));
  rig.player.speed = 0.0f;  // held at percent 0.55, sample 5
  rig.player.percent = 0.55f;
  rig.scene.Frame(0.02f);
  // lerpMult = 0 + 1 × 0.12; follow = 0.02 × 26 × 0.12
  EXPECT_FLOAT_EQ(rig.player.lerpMult, 0.12f);
  // Works out to 0.0624, so the model rises 0.5 × 0.0624 = 0.0312 in the first frame instead of
  // jumping to 0.5.
  const float follow = 0.02f * 26.0f * 0.12f;
  EXPECT_NEAR(rig.model.GetTransform().LocalPosition().y, 0.5f * follow, 1e-6f);
  // The shadow follows the eased height, not the recorded one: (1.27 − 0.0312) × 4 = 4.9552. A
  // higher model gets a smaller shadow.
  EXPECT_NEAR(rig.shade.GetTransform().LocalScale().x, (1.27f - 0.5f * follow) * 4.0f, 1e-5f);
  EXPECT_EQ(rig.shade.GetTransform().LocalScale().x, rig.shade.GetTransform().LocalScale().z);

  // Another 2.4 seconds are enough to settle on sample 5, where the shadow's scale is 0.77 × 4 =
  // 3.08.
  for (int i = 0; i < 120; ++i) rig.scene.Frame(0.02f);
  EXPECT_NEAR(rig.model.GetTransform().LocalPosition().y, 0.5f, 1e-4f);
  EXPECT_NEAR(rig.model.GetTransform().LocalEulerAngles().y, 50.0f, 1e-2f);
  EXPECT_NEAR(rig.shade.GetTransform().LocalScale().y, (1.27f - 0.5f) * 4.0f, 1e-3f);
}

TEST(SplineMotionPlayer, PlaySyncAndIndexKeepTheirContract) {
  Rig rig(Motion(30, {0.1f}));
  rig.player.dataWalk = Motion(8, {});
  // This and the next three lines leave the player disabled and in mid-cycle, so the checks after
  // PlayAnimation prove a real reset.
  rig.player.SetEnabled(false);
  rig.player.percent = 0.7f;
  rig.player.lastTriggerIndex = 0;
  rig.player.lerpMult = 1.0f;
  rig.player.PlayAnimation(SplineMotionPlayer::AnimationType::Walk);
  EXPECT_TRUE(rig.player.Enabled());
  EXPECT_EQ(rig.player.currentAnimation, rig.player.dataWalk);
  EXPECT_EQ(rig.player.percent, 0.0f);
  EXPECT_EQ(rig.player.lastTriggerIndex, -1);
  EXPECT_EQ(rig.player.lerpMult, 0.0f);
  // 9 is no known animation; the request must leave the walk playing.
  rig.player.PlayAnimation(static_cast<SplineMotionPlayer::AnimationType>(9));
  EXPECT_EQ(rig.player.currentAnimation, rig.player.dataWalk);

  // The walk has 8 samples, so the index is progress × 8 rounded down: 0.124 gives 0.992 and index
  // 0, 0.125 gives exactly 1, and 0.999 gives 7.992 and the last index, 7.
  EXPECT_EQ(rig.player.Percent2Index(0.0f), 0);
  EXPECT_EQ(rig.player.Percent2Index(0.124f), 0);
  EXPECT_EQ(rig.player.Percent2Index(0.125f), 1);
  EXPECT_EQ(rig.player.Percent2Index(0.999f), 7);

  engine::GameObject& other = rig.scene.CreateObject("other");
  SplineMotionPlayer& follower = other.AddComponent<SplineMotionPlayer>();
  rig.player.percent = 0.4f;
  rig.player.lastTriggerIndex = 2;
  // The follower has no motion or target of its own; Sync only has to carry over progress and
  // trigger index unchanged.
  follower.Sync(rig.player);
  EXPECT_EQ(follower.percent, 0.4f);
  EXPECT_EQ(follower.lastTriggerIndex, 2);
}

TEST(SplineMotionPlayer, AMotionShorterThanItsPositionsOrWithoutTargetNeverReadsPastIt) {
  auto uneven = Motion(3, {});
  uneven->positions.resize(1);  // built in code, not through the loader
  Rig rig(uneven);
  rig.player.percent = 0.8f;
  rig.scene.Frame(0.05f);  // sample 2 of 3 angles, but only one position
  // Progress 0.85 selects sample 2 by the angles, for which no position exists. The height must
  // remain 0.
  EXPECT_NEAR(rig.model.GetTransform().LocalPosition().y, 0.0f, 1e-6f);
  rig.player.target.Reset();
  rig.scene.Frame(0.05f);  // nothing to move, and the cycle still runs
  EXPECT_NEAR(rig.player.percent, 0.9f, 1e-6f);
}

TEST(SplineMotionRecordData, LoadsValidRecordsAndNamesTheFaultOfBadOnes) {
  const auto good = nlohmann::json::parse(R"({"angles":[[0,1,2],[3,4,5]],"positions":[[0,0,0],[0,1,0]],"triggers":[0.25,0.5]})");
  SplineMotionRecordData data;
  std::string error;
  ASSERT_TRUE(SplineMotionRecordData::FromJson(good, data, error)) << error;
  EXPECT_EQ(data.SampleCount(), 2u);
  EXPECT_EQ(data.angles[1], glm::vec3(3, 4, 5));
  EXPECT_EQ(data.triggers, (std::vector<float>{0.25f, 0.5f}));
  // The JSON library compares integers and floats by value, so 1 matches 1.0. The triggers 0.25
  // and 0.5 are exact as floats; 0.2 would come back as a slightly different double and fail.
  EXPECT_EQ(data.ToJson(), good);

  // Each message starts with the field at fault and, for an element, its index. A trigger is
  // refused if it falls below its predecessor, as 0.2 after 0.5, or is too large, as 1.5.
  const std::pair<const char*, const char*> bad[] = {
      {R"([])", "expected an object"},
      {R"({"positions":[]})", "angles: expected an array"},
      {R"({"angles":[],"positions":[]})", "angles: a motion needs at least one sample"},
      {R"({"angles":[[0,0,0],[1,1]],"positions":[[0,0,0],[0,0,0]]})", "angles[1]: expected 3 numbers"},
      {R"({"angles":[[0,0,0]],"positions":[[0,"a",0]]})", "positions[0]: expected 3 numbers"},
      {R"({"angles":[[0,0,0]],"positions":[]})", "positions: 0 samples, but angles has 1"},
      {R"({"angles":[[0,0,0]],"positions":[[0,0,0]],"triggers":[0.5,0.2]})", "triggers[1]: expected an ascending"},
      {R"({"angles":[[0,0,0]],"positions":[[0,0,0]],"triggers":[1.5]})", "triggers[0]: expected an ascending"},
  };
  for (const auto& [text, message] : bad) {
    // Starts as a copy of the valid two-sample motion, so the size check after the failed load
    // shows that the target was not overwritten.
    SplineMotionRecordData kept = data;
    EXPECT_FALSE(SplineMotionRecordData::FromJson(nlohmann::json::parse(text), kept, error)) << text;
    EXPECT_NE(error.find(message), std::string::npos) << text << " gave: " << error;
    EXPECT_EQ(kept.SampleCount(), 2u);
  }
  EXPECT_FALSE(SplineMotionRecordData::LoadFile("/nonexistent/attack.json", data, error));
  EXPECT_EQ(error, "/nonexistent/attack.json: cannot be read");
}

}  // namespace
