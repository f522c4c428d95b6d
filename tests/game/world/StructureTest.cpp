/*
 * Checks how a structure is raised piece by piece and how rooms, buildings and outposts behave
 * once a world is bound to their records. The builder tests take a bare model from NewBuilder and
 * drive it with Fill, which drops pieces in and reports the foundation, or with FillImmediate,
 * which shows them at once and reports nothing. The world tests prepare pools and unit rules
 * first, then call Bind and find the unit through its record with Spawned. What structures report
 * upwards is read from the fixture's recording links, and the ghost of missing pieces is measured
 * by its triangle count.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "StructureFixture.h"
#include "engine/render/ModelLibrary.h"
#include "game/world/BuilderModel.h"
#include "engine/physics/CircleCollider.h"

namespace {

struct StructureTest : StructureFixture {
  PercentBuilder& NewBuilder() {
    engine::GameObject& model = scene.CreateObject("Model");
    // This calls the fixture's static function, which hides the type of the same name from the
    // header. Writing BuilderModel:: further down still reaches that type, because a name before
    // :: is not matched against functions.
    BuilderModel(model);
    return *model.GetComponent<PercentBuilder>();
  }
  static std::vector<bool> Shown(const PercentBuilder& builder) {
    std::vector<bool> shown;
    for (int i = 0; i < builder.PieceCount(); ++i) shown.push_back(builder.Piece(i)->ActiveSelf());
    return shown;
  }
  // The raw pointer does not keep the mesh alive. Use it for checks on the spot, and GhostMesh
  // when a mesh must outlive the next fill.
  static const engine::Mesh* Ghost(const PercentBuilder& builder) {
    return builder.transparentMeshFilter->GetMesh().get();
  }
  static std::shared_ptr<const engine::Mesh> GhostMesh(const PercentBuilder& builder) {
    return builder.transparentMeshFilter->GetMesh();
  }
  // Six faces of two triangles each.
  static constexpr std::size_t kBoxTriangles = 12;
};

TEST_F(StructureTest, PiecesAppearInOrderAndNeverAgainForALowerFill) {
  PercentBuilder& builder = NewBuilder();
  builder.FillImmediate(0.0f);
  EXPECT_EQ(Shown(builder), std::vector<bool>(kPieces, false));

  builder.Fill(0.35f);
  // With ten pieces a fill of 0.35 covers three whole ones, so endIndex is 3 and pieces 0 to 2
  // show; a part of a piece does not count.
  EXPECT_EQ(builder.endIndex, 3);
  EXPECT_EQ(links.foundations, 1);
  std::vector<bool> expected(kPieces, false);
  expected[0] = expected[1] = expected[2] = true;
  EXPECT_EQ(Shown(builder), expected);
  // A piece drops from above its place and lands on it.
  EXPECT_GT(builder.Piece(2)->GetTransform().LocalPosition().y, 1.0f);
  Frames(30);
  // The height is relative to the piece's slot. Slot 2 itself stands at height 2, yet a landed
  // piece reads 0.
  EXPECT_NEAR(builder.Piece(2)->GetTransform().LocalPosition().y, 0.0f, 1e-4f);
  EXPECT_NEAR(builder.Piece(2)->GetTransform().LocalScale().x, 1.0f, 1e-4f);

  // A smaller fill must neither hide pieces nor place the foundation a second time.
  builder.Fill(0.3f);
  EXPECT_EQ(links.foundations, 1);
  EXPECT_EQ(Shown(builder), expected);
}

TEST_F(StructureTest, TheGhostHoldsTheMissingPiecesAndIsRebuiltEveryTenthOfProgress) {
  PercentBuilder& builder = NewBuilder();
  builder.FillImmediate(0.0f);
  ASSERT_NE(Ghost(builder), nullptr);
  // Nothing is built yet, so the ghost holds all ten boxes: 10 * 12 = 120 triangles.
  EXPECT_EQ(Ghost(builder)->TriangleCount(), kPieces * kBoxTriangles);

  struct Step {
    float fill;
    bool rebuilt;
    int missing;  // pieces the ghost holds after the step
  };
  // Sums of tenths in floating point fall a hair short of the step (0.4 − 0.3 < 0.1): still rebuilt.
  const Step steps[] = {{0.1f, true, 9}, {0.15f, false, 9}, {0.2f, true, 8},
                        {0.3f, true, 7}, {0.4f, true, 6},   {0.45f, false, 6}};
  for (const Step& step : steps) {
    // The old ghost is held while the new one is made, so a rebuilt ghost is another mesh (a freed
    // one's address could be handed out again) and one left alone is the same.
    const std::shared_ptr<const engine::Mesh> before = GhostMesh(builder);
    builder.Fill(step.fill);
    ASSERT_NE(Ghost(builder), nullptr) << step.fill;
    // Going from 0.1 to 0.15 is half a step and keeps the mesh; reaching 0.2 is a full step from
    // the last rebuild and makes a new one with eight boxes, 96 triangles.
    EXPECT_EQ(Ghost(builder) != before.get(), step.rebuilt) << step.fill;
    EXPECT_EQ(Ghost(builder)->TriangleCount(), static_cast<std::size_t>(step.missing) * kBoxTriangles) << step.fill;
  }
  // The last fill was 0.45, but progress is measured from the last rebuild, so 0.4 is what stays
  // recorded.
  EXPECT_FLOAT_EQ(builder.lastGeneratedPercentage, 0.4f);
  EXPECT_EQ(Ghost(builder)->TriangleCount(), (kPieces - 4) * kBoxTriangles);
  // With no piece missing there is nothing left to outline, and the ghost has no mesh at all
  // instead of an empty one.
  builder.Fill(1.0f);
  EXPECT_EQ(Ghost(builder), nullptr);
}

TEST_F(StructureTest, ImmediateFillShowsThePiecesAtOnceAndLetsTheZoneExpandPastTheFoundation) {
  // Pending marks the steps it is not given as complete, so only this one can change during the
  // test.
  Pending({Onboarding::CanExpandZone});
  PercentBuilder& builder = NewBuilder();
  builder.FillImmediate(0.1f);  // the foundation alone
  EXPECT_TRUE(OnboardingExtensions::IsNotComplete(Onboarding::CanExpandZone));
  // 0.55 of ten pieces gives five. Unlike the fill of 0.1, this goes beyond the first piece, and
  // that is what completes the step here without any animation.
  builder.FillImmediate(0.55f);
  EXPECT_EQ(builder.endIndex, 5);
  EXPECT_EQ(Shown(builder), std::vector<bool>({true, true, true, true, true, false, false, false, false, false}));
  EXPECT_TRUE(OnboardingExtensions::IsComplete(Onboarding::CanExpandZone));
  EXPECT_EQ(links.foundations, 0) << "only a piece placed by a deposit counts as built";
}

TEST_F(StructureTest, TheFoundationLandingLetsTheZoneExpandHalfASecondLater) {
  Pending({Onboarding::CanExpandZone});
  PercentBuilder& builder = NewBuilder();
  builder.FillImmediate(0.0f);
  builder.Fill(0.1f);
  // Checked twice, since the step must wait for the landing and the delay after it: still open
  // after ten frames, complete after forty.
  Frames(10);  // landed, delay running
  EXPECT_TRUE(OnboardingExtensions::IsNotComplete(Onboarding::CanExpandZone));
  Frames(30);
  EXPECT_TRUE(OnboardingExtensions::IsComplete(Onboarding::CanExpandZone));
}

TEST_F(StructureTest, AModelReusedFromItsPoolStartsWithAFreshGhost) {
  auto first = RoomRecord(RoomType::Room1);
  Bind({first});
  Room* room = Spawned<Room>(first);
  ASSERT_NE(room, nullptr);
  auto* builder = dynamic_cast<PercentBuilder*>(room->Model()->builder);
  ASSERT_NE(builder, nullptr);
  builder->Fill(0.6f);
  // Kept only to compare identity after the next Bind.
  const engine::GameObject* model = room->UnitModelObject.Get();

  // The next world's room gets the same clone back from the pool, at a lower fill.
  auto second = RoomRecord(RoomType::Room1);
  Bind({second});
  room = Spawned<Room>(second);
  ASSERT_NE(room, nullptr);
  // If another clone came back, the checks below would pass without showing anything about reuse.
  ASSERT_EQ(room->UnitModelObject.Get(), model);
  builder = dynamic_cast<PercentBuilder*>(room->Model()->builder);
  // The recorded progress must come from the new room and not be the 0.6 left by the first one;
  // otherwise small fills would not count as a step and the old ghost would stay.
  EXPECT_FLOAT_EQ(builder->lastGeneratedPercentage, room->Percent());
  ASSERT_NE(Ghost(*builder), nullptr);
  EXPECT_EQ(Ghost(*builder)->TriangleCount(), static_cast<std::size_t>(kPieces - builder->endIndex) * kBoxTriangles);
}

TEST_F(StructureTest, TheRequiredToolShowsWhileTheHeroTouchesAStructureItCannotWorkAndComesBackOnScreen) {
  data.unitRules[static_cast<int>(UnitType::Farm)].displayRequirement = true;
  auto record = BuildingAt({0.0f, 0.0f, 0.0f});
  Bind({record});
  auto* building = Spawned<Building>(record);
  ASSERT_NE(building, nullptr);

  // The domination value is compared with the building's level, which is 0: a hero at 0 can work
  // it, one at -1 cannot and is shown Tool1.
  hero->domination = 0;
  building->OnInteractionBeginByOtherUnit(*hero);
  EXPECT_FALSE(building->DisplayingRequiredTool) << "the hero can dominate a level-0 building";

  hero->domination = -1;
  building->OnInteractionBeginByOtherUnit(*hero);
  EXPECT_TRUE(building->DisplayingRequiredTool);
  auto* display = dynamic_cast<FakeRequirementDisplay*>(building->RequirementDisplay());
  ASSERT_NE(display, nullptr);
  EXPECT_EQ(display->tool, ToolType::Tool1);
  EXPECT_FALSE(display->locked);

  // Going off screen gives the display back while the contact itself goes on, which is why it
  // returns without a new interaction.
  building->OnVisibilityChanged(false);
  EXPECT_EQ(building->RequirementDisplay(), nullptr);
  building->OnVisibilityChanged(true);
  EXPECT_NE(building->RequirementDisplay(), nullptr) << "still in contact when it came back";

  building->OnInteractionEndByOtherUnit(*hero);
  EXPECT_FALSE(building->DisplayingRequiredTool);
  EXPECT_EQ(building->RequirementDisplay(), nullptr);
  // Every display taken during the test, including the one dropped off screen, has gone back to
  // its pool.
  EXPECT_EQ(pools.LiveCount(Pool::DisplayBar), 0);
}

// A structure that asks for the fourth tool.
struct FourthToolStructure : Structure {
  // Levels count from 0 and tools from 1 here, so level 3 asks for Tool4.
  int GetDominationLevel() const override { return 3; }
};

TEST_F(StructureTest, ARequiredToolTheHouseHasNotUnlockedShowsLocked) {
  // The pool must be authored before Bind, which spawns the record's unit from it.
  AuthorAs(Pool::Effigy, [](engine::GameObject& root) { root.AddComponent<FourthToolStructure>(); });
  data.unitRules[static_cast<int>(UnitType::Effigy)].displayRequirement = true;
  auto record = std::make_shared<StructureData>(UnitType::Effigy, glm::vec3(0.0f));
  Bind({record});
  auto* structure = Spawned<Structure>(record);
  ASSERT_NE(structure, nullptr);
  struct Case {
    ToolType unlocked;
    bool locked;
  };
  // One structure goes through both cases. Tool4 is beyond an unlocked maximum of Tool2 and shows
  // locked; with the maximum at Tool4 it is just within reach. Ending the interaction lets the
  // next round show its tool anew.
  for (const Case c : {Case{ToolType::Tool2, true}, Case{ToolType::Tool4, false}}) {
    House().maxToolTypeUnlocked = c.unlocked;
    structure->OnInteractionBeginByOtherUnit(*hero);
    auto* display = dynamic_cast<FakeRequirementDisplay*>(structure->RequirementDisplay());
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->tool, ToolType::Tool4);
    EXPECT_EQ(display->locked, c.locked);
    structure->OnInteractionEndByOtherUnit(*hero);
  }
}

TEST_F(StructureTest, AutoCompleteFillsABuildingOnceAndReportsTheWholeAmountToItsRoom) {
  House().maxToolTypeUnlocked = ToolType::Tool4;  // the room of this age is complete
  auto room = RoomRecord(RoomType::Room2);
  auto farm = BuildingAt({1.0f, 0.0f, 2.0f});
  room->buildings = {farm};
  room->position = {10.0f, 0.0f, 10.0f};
  Bind({room}, 2);
  auto* roomUnit = Spawned<Room>(room);
  ASSERT_NE(roomUnit, nullptr);
  ASSERT_EQ(roomUnit->buildings.size(), 1u);
  Building* building = roomUnit->buildings[0].Get();
  // The record's position is an offset: (10, 0, 10) for the room plus (1, 0, 2) for the building.
  EXPECT_EQ(building->Position(), glm::vec3(11.0f, 0.0f, 12.0f)) << "placed relative to the room";

  int dispatched = 0;
  building->DispatchEvent = [&] { ++dispatched; };
  building->AutoComplete();
  EXPECT_EQ(farm->current, 10);
  EXPECT_TRUE(building->IsComplete());
  EXPECT_EQ(dispatched, 1);
  // The building takes its maximum of 10 in one go, and the room is credited 2 * 10 = 20.
  EXPECT_EQ(room->subCurrent, 20) << "twice the amount the building received";
  // A further amount of 3 on a finished building must not raise the completion event again.
  building->OnTransaction(nullptr, 3, false, false);
  EXPECT_EQ(dispatched, 1);
}

TEST_F(StructureTest, BeforeTheFirstHarvestBuildingsShowNothingAndCannotBeTouched) {
  Pending({Onboarding::Harvest});
  // Both displays are switched on in the rules, so when they are skipped below the pending harvest
  // step is the reason, not the rule.
  data.unitRules[static_cast<int>(UnitType::Farm)].spawnProgressBar = true;
  data.unitRules[static_cast<int>(UnitType::Farm)].displayLevel = true;
  auto record = BuildingAt({0.0f, 0.0f, 0.0f});
  Bind({record});
  auto* building = Spawned<Building>(record);
  ASSERT_NE(building, nullptr);
  EXPECT_TRUE(building->ShouldSkipSpawn());
  EXPECT_TRUE(building->ShouldSkipLevelBarSpawn());
  EXPECT_TRUE(building->ShouldSkipProgressbarSpawn());
  EXPECT_FALSE(building->UnitModelObject);
}

TEST_F(StructureTest, ARecipeModelIsCutIntoBandsThatAppearFromTheFoundationUp) {
  auto library = std::make_shared<engine::ModelLibrary>();
  ASSERT_TRUE(library->LoadText(R"({"models": {"Hut": {"parts": [
      {"shape": "box", "scale": [2, 1, 2], "offset": [0, 0.5, 0]},
      {"shape": "cone", "scale": [2, 1, 2], "offset": [0, 1, 0]}]}}})",
                                "hut.json"));
  const auto whole = library->GetMesh("Hut");
  // The hut is 2 high, so four bands are 0.5 each.
  const auto bands = BuilderModel::Slice(*whole, 4);
  ASSERT_EQ(bands.size(), 4u);
  std::size_t triangles = 0;
  for (std::size_t b = 0; b < bands.size(); ++b) {
    triangles += bands[b]->TriangleCount();
    const auto& v = bands[b]->Vertices();
    // The vertices are read as a plain triangle list, three in a row for each triangle.
    for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
      const float centre = (v[i].position.y + v[i + 1].position.y + v[i + 2].position.y) / 3.0f;
      // A triangle goes to a band by the height of its centre and is not split, so its corners may
      // reach into the next band. One with corners at heights 0, 1 and 1 has its centre at 0.667
      // and belongs to band 1, from 0.5 to 1.0. The small slack allows for rounding.
      EXPECT_GE(centre, 0.5f * static_cast<float>(b) - 1e-4f);
      EXPECT_LE(centre, 0.5f * static_cast<float>(b + 1) + 1e-4f);
    }
  }
  EXPECT_EQ(triangles, whole->TriangleCount()) << "every triangle lands in one band";

  engine::GameObject& model = scene.CreateObject("Hut");
  // Build starts from an empty object, so the UnitModel and its link to the builder are set up by
  // this call.
  PercentBuilder& builder = BuilderModel::Build(model, library, "Hut");
  EXPECT_EQ(model.GetComponent<UnitModel>()->builder, &builder);
  EXPECT_EQ(builder.PieceCount(), BuilderModel::kPieces);
  builder.FillImmediate(0.0f);
  // The slicing must lose nothing: with no piece placed, the ghost has as many triangles as the
  // whole hut.
  EXPECT_EQ(Ghost(builder)->TriangleCount(), whole->TriangleCount());
  builder.Fill(0.5f);
  EXPECT_TRUE(builder.Piece(0)->ActiveSelf());
  EXPECT_FALSE(builder.Piece(BuilderModel::kPieces - 1)->ActiveSelf());
}

TEST_F(StructureTest, PercentagesOfEmptyMaximaReadZero) {
  // Row 1 belongs to Outpost2. Dividing by this zero would give a value that is not a number,
  // which fails the float comparisons below.
  data.outpostDatabase.datas[1].capacity = 0;
  OutpostData empty(OutpostType::Outpost2);
  EXPECT_FLOAT_EQ(empty.Percent(), 0.0f);
  EXPECT_FLOAT_EQ(empty.CurrentVisionRadius(), 0.0f);
  // The same rule for a building, whose maximum comes from a virtual method and not from a table
  // row.
  struct NoMax : BuildingData {
    int Max() const override { return 0; }
  };
  auto record = std::make_shared<NoMax>();
  // This record is default-constructed, so its type and discovered flag are filled in by hand
  // before Bind spawns from it.
  record->type = UnitType::Farm;
  record->discovered = true;
  Bind({record});
  auto* building = Spawned<Building>(record);
  ASSERT_NE(building, nullptr);
  EXPECT_FLOAT_EQ(building->Percent(), 0.0f);
  EXPECT_FLOAT_EQ(building->LinearPercent(), 0.0f);
}

}  // namespace
