/*
 * Checks the progress bar and level badge a unit receives along with its model. Fake bars are
 * authored as the pool templates, so the unit spawns, fills and returns them through the pools as
 * usual, and the tests read back what it forwarded. The model loads late, so each test spawns it
 * and runs frames before looking at the bars.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/world/IUnitBars.h"
#include "support/WorldFixture.h"

namespace {

// A component, so that a pooled template can carry it, and an ILevelBar, so that the unit can
// drive it. It keeps the level and the shown state; most other calls do nothing.
class FakeLevelBar : public engine::Component, public ILevelBar {
 public:
  int level = 0;
  bool shown = false;
  int resets = 0;
  void ResetBar() override { ++resets; }
  void Follow(engine::Transform&, engine::CanvasRenderMode, int, float) override {}
  void OverrideLevelText(const std::string&) override {}
  void SetSideIconActive(bool) override {}
  void SetImage(const engine::Sprite&, const glm::vec4&) override {}
  void SetDisplayActive(bool state) override { shown = state; }
  void SetLevel(int value, bool, int) override { level = value; }
  void Punch(float) override {}
};

class FakeProgressBar : public engine::Component, public IProgressBar {
 public:
  engine::Transform* target = nullptr;
  // Starts outside the 0 to 1 range, so a bar that was never filled cannot pass for an empty one.
  float fill = -1.0f;
  glm::vec4 color{0.0f};
  // Starts true, so reading false later proves that the unit switched it off.
  bool fullLabel = true;
  // Not owned. Null means the bar brings no badge, and the unit then takes one from the LevelBar
  // pool.
  FakeLevelBar* own = nullptr;
  void ResetBar() override { target = nullptr; }
  void Follow(engine::Transform& t, engine::CanvasRenderMode, int, float) override { target = &t; }
  ILevelBar* OwnLevelBar() override { return own; }
  void SetBarActive(bool) override {}
  void SetOnClick(std::function<void()>) override {}
  void SetVisualPanel(bool) override {}
  void SetProgressImage(const engine::Sprite&, const engine::Sprite&, const std::string&) override {}
  void SetCapacityPromise(int) override {}
  void SetFill(float value, bool) override { fill = value; }
  void SetFillColor(const glm::vec4& c) override { color = c; }
  void SetText(const std::string&, const std::string&, int, float, float, bool, bool) override {}
  void SetDetailedInfo(bool) override {}
  void ZeroWidth() override {}
  void KillAnimations() override {}
  void PunchScale(float, float, int) override {}
  void SetFullLabel(bool state) override { fullLabel = state; }
  void SetTimeLabel(const std::string&) override {}
  void SetPlusImage(const engine::Sprite&, bool) override {}
  glm::vec3 PlusImagePosition() const override { return glm::vec3(1.0f); }
  void SetBottomText(const std::string&) override {}
  void SetTopInfoState(bool) override {}
  glm::vec3 TopInfoPosition() const override { return glm::vec3(2.0f); }
  void SetTopInfo(const std::string&) override {}
};

struct FillableTest : WorldFixture {
  TestUnit* node = nullptr;
  void SetUp() override {
    WorldFixture::SetUp();
    Author(Pool::NumberProgressbar, [](engine::GameObject& root) { root.AddComponent<FakeProgressBar>(); }, false);
    Author(Pool::LevelBar, [](engine::GameObject& root) { root.AddComponent<FakeLevelBar>(); }, false);
    auto& rule = data.unitRules[static_cast<int>(UnitType::Resource)];
    rule.spawnProgressBar = true;
    rule.displayLevel = true;
    data.gameVisualData.genericProgressColor = {0.2f, 0.2f, 0.2f, 1.0f};
    // The singleton points into this fixture's data, so TearDown clears it before the base fixture
    // is torn down.
    SSingleton<VisualData>::THIS = &data.gameVisualData;
    Bind({ResourceAt(0.0f, 0.0f)});
    node = &AsTest(world->Units.at(0));
    node->modelKey = Pool::Resource1;
    node->domination = 2;
  }
  void TearDown() override {
    SSingleton<VisualData>::THIS = nullptr;
    WorldFixture::TearDown();
  }
  // Null while the unit has no bar, because dynamic_cast passes a null pointer through. Tests
  // therefore assert on it before reading fields.
  FakeProgressBar* Bar() const { return dynamic_cast<FakeProgressBar*>(node->ProgressBar()); }
};

TEST_F(FillableTest, BarsComeWithTheModelAndGoBackToTheirPoolsWithIt) {
  node->OnSpawnModel(true);
  EXPECT_EQ(node->ProgressBar(), nullptr);  // not before the model
  Frames(4);
  ASSERT_NE(Bar(), nullptr);
  EXPECT_FALSE(Bar()->fullLabel);
  EXPECT_EQ(Bar()->target, &node->GetTransform());  // no authored or model target: the unit itself
  auto* badge = dynamic_cast<FakeLevelBar*>(node->LevelBar());
  ASSERT_NE(badge, nullptr);
  EXPECT_EQ(badge->level, 3);  // domination level + 1
  EXPECT_TRUE(badge->shown);

  node->OnVisibilityChanged(false);
  EXPECT_EQ(node->ProgressBar(), nullptr);
  EXPECT_EQ(node->LevelBar(), nullptr);
  EXPECT_EQ(pools.LiveCount(Pool::NumberProgressbar), 0);
  EXPECT_EQ(pools.LiveCount(Pool::LevelBar), 0);
  // Forwarding without bars does nothing and answers the documented defaults.
  node->OnProgressChanged(0.5f);
  // Without bars the plus image answers zero and the top info answers the unit's own position. The
  // fake bar would answer 1 and 2 on every axis, so a bar still in use would show.
  EXPECT_EQ(node->GetPlusImagePosition(), glm::vec3(0.0f));
  EXPECT_EQ(node->GetTopInfoPosition(), node->Position());
}

TEST_F(FillableTest, AProgressBarWithItsOwnBadgeIsNotGivenASecondOne) {
  // Takes the place of the template authored in SetUp, and must do so before the model spawns. Bar
  // and badge share one root object here, so returning the bar to its pool takes the badge with
  // it.
  registry.RegisterTemplate("test/NumberProgressbar", "NumberProgressbar", [](engine::GameObject& root) {
    auto& bar = root.AddComponent<FakeProgressBar>();
    bar.own = &root.AddComponent<FakeLevelBar>();
  });
  node->OnSpawnModel(true);
  Frames(4);
  ASSERT_NE(Bar(), nullptr);
  EXPECT_TRUE(node->LevelBarSpawnedByProgressBar());
  EXPECT_EQ(node->LevelBar(), Bar()->own);
  // No live clone in the badge pool proves that the unit adopted the bar's badge instead of
  // spawning one and dropping it.
  EXPECT_EQ(pools.LiveCount(Pool::LevelBar), 0);
  node->OnDespawnModel();
  EXPECT_EQ(pools.LiveCount(Pool::NumberProgressbar), 0);
}

TEST_F(FillableTest, ProgressIsAFractionOfTheMaximumInTheGenericColour) {
  node->OnSpawnModel(true);
  Frames(4);
  ASSERT_NE(Bar(), nullptr);
  // 3 of 4 gives 0.75. The zero maximum is tried afterwards, so the 0 it expects must be newly
  // written and cannot be left over; it also shows that the unit does not divide by zero.
  node->OnProgressChanged(3, 4);
  EXPECT_FLOAT_EQ(Bar()->fill, 0.75f);
  EXPECT_EQ(Bar()->color, data.gameVisualData.genericProgressColor);
  node->OnProgressChanged(3, 0);  // nothing to fill
  EXPECT_FLOAT_EQ(Bar()->fill, 0.0f);
}

}  // namespace
