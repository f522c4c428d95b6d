#include <gtest/gtest.h>

#include "game/ui/BarTemplates.h"
#include "game/ui/HealthBar.h"
#include "game/ui/LevelBar.h"
#include "game/ui/ProgressBar.h"
#include "game/ui/RequirementDisplay.h"
#include "support/WorldFixture.h"

namespace {

struct UnitBarTest : WorldFixture {
  TestUnit* node = nullptr;
  // Bar templates are authored before any unit is bound, since a unit's bar comes from these pools
  // when its model spawns. The resource rule switches the progress bar on.
  void SetUp() override {
    WorldFixture::SetUp();
    for (Pool key : BarPools()) Author(key, BarTemplate(key), false);
    auto& rule = data.unitRules[static_cast<int>(UnitType::Resource)];
    rule.spawnProgressBar = true;
    rule.progressScale = 0.006f;
    auto& visual = data.gameVisualData;
    visual.genericProgressColor = {0.2f, 0.4f, 0.9f, 1.0f};
    visual.levelBarVisInvis = {glm::vec4(1.0f), glm::vec4(0.0f)};
    // Every entry has its own shade, so a colour read back from a badge tells which list and
    // position it came from: 0.8 is the second group colour and nothing else.
    visual.level2Color = {glm::vec4(0.1f), glm::vec4(0.2f), glm::vec4(0.3f)};
    visual.groupLevelBarColors = {glm::vec4(0.7f), glm::vec4(0.8f), glm::vec4(0.9f)};
    visual.healColor = {0.0f, 1.0f, 0.0f, 1.0f};
    SSingleton<VisualData>::THIS = &visual;
    Bind({ResourceAt(0.0f, 0.0f), ResourceAt(5.0f, 0.0f)});
    for (Unit* unit : world->Units) AsTest(unit).modelKey = Pool::Resource1;
    node = &AsTest(world->Units.at(0));
  }
  void TearDown() override {
    // The singleton points into the fixture's data, so it is cleared before the base tears that
    // down.
    SSingleton<VisualData>::THIS = nullptr;
    WorldFixture::TearDown();
  }
  // Null when the unit has no bar or one of another type, so callers assert before using it.
  static ProgressBar* Bar(TestUnit& unit) { return dynamic_cast<ProgressBar*>(unit.ProgressBar()); }
  static float FillOf(ProgressBar& bar) { return bar.fillImage.Get()->FillAmount(); }
  static std::string LabelOf(ProgressBar& bar) { return bar.labelTMP.Get()->GetText(); }
};

TEST_F(UnitBarTest, AFillablesBarHangsOverItAndShowsItsFillNumberAndColourAsTheyChange) {
  node->OnSpawnModel(true);
  Frames(4);
  ProgressBar* bar = Bar(*node);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->GetTransform().Parent(), &node->GetTransform());
  EXPECT_FLOAT_EQ(bar->GetTransform().LocalScale().x, 0.006f);

  node->OnSetText("12/95", "", 0, 0.0f, 0.0f, false, false);
  node->OnProgressChanged(12, 95);
  Frames(10);
  EXPECT_NEAR(FillOf(*bar), 12.0f / 95.0f, 1e-4f);
  EXPECT_EQ(LabelOf(*bar), "12/95");
  EXPECT_EQ(bar->colorImage.Get()->Color(), data.gameVisualData.genericProgressColor);
  EXPECT_EQ(bar->labelTMP.Get()->Color(), glm::vec4(1.0f));  // a label out of status mode is shown
  const float width = bar->containerBar.Get()->SizeDelta().x;
  EXPECT_GT(width, 130.0f);  // the panel fits the label

  node->OnSetText("95/95", "", 0, 0.0f, 0.0f, false, false);
  node->OnProgressChanged(95, 95);
  Frames(10);
  EXPECT_FLOAT_EQ(FillOf(*bar), 1.0f);
  EXPECT_EQ(LabelOf(*bar), "95/95");
  EXPECT_FLOAT_EQ(bar->containerBar.Get()->SizeDelta().x, width);  // same width of text: no resize

  // A much longer label widens the panel over 0.15 s.
  node->OnSetText("12345678/99999999", "", 0, 0.0f, 0.0f, false, false);
  // At 0.02 s a frame this is 0.2 s, enough for the widening to finish.
  Frames(10);
  EXPECT_GT(bar->containerBar.Get()->SizeDelta().x, width + 100.0f);
}

// A bar that grows from nothing on a unit's natural spawn keeps its label on one line while its
// panel is still narrower than the text (it read "0", "/", "2", "0" down the unit before).
TEST_F(UnitBarTest, ALabelStaysOnOneLineWhileItsBarGrowsFromNothing) {
  node->OnSpawnModel(true);
  Frames(4);
  ProgressBar* bar = Bar(*node);
  ASSERT_NE(bar, nullptr);
  node->OnZeroWidthProgressBar();
  node->OnSetText("0/20", "", 0, 0.0f, 0.0f, false, false);
  ASSERT_LT(bar->containerBar.Get()->SizeDelta().x, 1.0f);
  for (int frame = 0; frame < 10; ++frame) {
    EXPECT_EQ(bar->labelTMP.Get()->Layout().lineCount, 1) << "frame " << frame;
    Frames(1);
  }
}

// A bar told to grow in (a creature come out of the ground) right after its text is given grows
// from nothing to fit it, its number shown once the panel holds it.
TEST_F(UnitBarTest, ABarMadeToGrowInAfterItsTextGrowsToFitIt) {
  node->OnSpawnModel(true);
  Frames(4);
  ProgressBar* bar = Bar(*node);
  ASSERT_NE(bar, nullptr);
  node->OnSetText("12/95", "", 0, 0.0f, 0.0f, false, false);
  node->OnZeroWidthProgressBar();
  Frames(1);
  EXPECT_LT(bar->containerBar.Get()->SizeDelta().x, bar->labelTMP.Get()->PreferredSize().x);
  EXPECT_EQ(bar->labelTMP.Get()->Color().a, 0.0f) << "no number over an empty panel";
  Frames(25);
  EXPECT_GT(bar->containerBar.Get()->SizeDelta().x, bar->labelTMP.Get()->PreferredSize().x + 100.0f);
  EXPECT_EQ(bar->labelTMP.Get()->Color().a, 1.0f);
}

TEST_F(UnitBarTest, ABarBackInItsPoolStartsFreshForTheNextUnit) {
  node->OnSpawnModel(true);
  Frames(4);
  ProgressBar* first = Bar(*node);
  ASSERT_NE(first, nullptr);
  node->OnSetText("7/8", "", 0, 0.0f, 0.0f, false, false);
  node->OnProgressChangedImmediate(7, 8);
  node->OnPunchScaleProgressBar(0.1f, 0.5f, -1);  // full: punching forever with the full sign
  node->OnProgressChanged(1.0f);                   // a fill still on its way when the bar goes back
  // Going back with a label, a fill and a punch still active leaves three things to clear, each
  // checked on the next unit.
  node->OnDespawnModel();
  EXPECT_EQ(pools.LiveCount(Pool::NumberProgressbar), 0);

  TestUnit& other = AsTest(world->Units.at(1));
  other.OnSpawnModel(true);
  Frames(10);
  ProgressBar* second = Bar(other);
  // Without this identity check a new clone would satisfy the checks below with no reset at all.
  // The frames before it give a leftover animation time to show.
  ASSERT_EQ(second, first);  // the same clone, handed out again
  EXPECT_EQ(second->GetTransform().Parent(), &other.GetTransform());
  EXPECT_FLOAT_EQ(FillOf(*second), 0.0f);
  EXPECT_EQ(LabelOf(*second), "");
  EXPECT_EQ(second->punchPivot.Get()->GetTransform().LocalScale(), glm::vec3(1.0f));
}

TEST_F(UnitBarTest, ALevelBadgeShowsItsLevelInTheLevelsColourAndTheTopLevelAs99) {
  engine::GameObject* object = PoolManager::Spawn(Pool::LevelBar);
  ASSERT_NE(object, nullptr);
  auto* badge = object->GetComponent<LevelBar>();
  ASSERT_NE(badge, nullptr);
  struct Case {
    int level;
    int group;
    const char* text;
    glm::vec4 colour;
  };
  // One badge takes all the cases in turn, so each call must replace what the last one set. At
  // level 31 the text stays 99 and the group alone picks the colour, 0.8 for group 1 and 0.9 for
  // group 2.
  for (const Case& c : {Case{2, 1, "2", glm::vec4(0.2f)}, Case{31, 1, "99", glm::vec4(0.8f)},
                        Case{31, 2, "99", glm::vec4(0.9f)}}) {
    badge->SetLevel(c.level, false, c.group);
    EXPECT_EQ(badge->levelTMP.Get()->GetText(), c.text) << c.level;
    EXPECT_EQ(badge->image.Get()->Color(), c.colour) << c.level << " group " << c.group;
  }
}

TEST_F(UnitBarTest, AHealthBarDropsAtOnceWithAWhiteTrailAndHealsBehindTheHealColour) {
  engine::GameObject* object = PoolManager::Spawn(Pool::HealthBar);
  ASSERT_NE(object, nullptr);
  auto* bar = object->GetComponent<HealthBar>();
  ASSERT_NE(bar, nullptr);
  bar->Follow(node->GetTransform(), false);
  const auto late = [&] { return bar->lateFillImage.Get()->FillAmount(); };
  engine::Image& trail = *bar->lateFillImageColored.Get();

  bar->SetFill(0.5f, true);
  EXPECT_TRUE(trail.Owner().ActiveSelf());
  EXPECT_EQ(trail.Color(), glm::vec4(1.0f));
  Frames(7);  // 0.14 s: the fill has (all but) dropped, the trail has not started
  EXPECT_NEAR(bar->Fill(), 0.5f, 0.01f);
  EXPECT_FLOAT_EQ(late(), 1.0f);
  // 17 frames, 0.34 s in all: the trail has caught up and is switched off.
  Frames(10);
  EXPECT_NEAR(late(), 0.5f, 1e-4f);
  EXPECT_FALSE(trail.Owner().ActiveSelf());

  // Healing swaps the roles: the late image runs ahead to 0.9 and the real fill follows from 0.5.
  bar->SetFill(0.9f, true);
  EXPECT_EQ(trail.Color(), data.gameVisualData.healColor);
  Frames(7);  // the heal colour leads, the fill is still where it was
  EXPECT_NEAR(late(), 0.9f, 0.01f);
  EXPECT_FLOAT_EQ(bar->Fill(), 0.5f);
  Frames(10);
  EXPECT_NEAR(bar->Fill(), 0.9f, 1e-4f);
  EXPECT_FALSE(trail.Owner().ActiveSelf());
}

TEST_F(UnitBarTest, AStructuresSignHangsOverItAndNamesTheToolLevelOrTheKeysItNeeds) {
  engine::GameObject* object = PoolManager::Spawn(Pool::DisplayBar);
  ASSERT_NE(object, nullptr);
  auto* sign = object->GetComponent<RequirementDisplay>();
  ASSERT_NE(sign, nullptr);
  sign->Follow(node->GetTransform(), 1.5f);
  EXPECT_EQ(sign->GetTransform().Parent(), &node->GetTransform());
  EXPECT_FLOAT_EQ(sign->GetTransform().LocalPosition().y, 1.5f);
  sign->ShowTool(ToolType::Tool3, true);
  EXPECT_EQ(sign->amountTMP.Get()->GetText(), "3");
  // The sign has one amount label, so keys replace the tool level shown before.
  sign->ShowKeys(4);
  EXPECT_EQ(sign->amountTMP.Get()->GetText(), "4");
  sign->ResetDisplay();
  EXPECT_EQ(sign->amountTMP.Get()->GetText(), "");
}

}  // namespace
