#pragma once
// The world fixture with real structures: pools of rooms, outposts and plain buildings (the farm
// pool), a room model raised by a ten-piece builder, the required-tool display, tables for tools,
// ages and outposts, onboarding steps a test can leave pending, and recording structure links.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/physics/CircleCollider.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "game/guidance/OnboardingManager.h"
#include "game/units/HouseData.h"
#include "game/world/Building.h"
#include "game/world/IRequirementDisplay.h"
#include "game/world/IStructureLinks.h"
#include "game/world/IWorldLinks.h"
#include "game/world/Outpost.h"
#include "game/world/PercentBuilder.h"
#include "game/world/Room.h"
#include "support/WorldFixture.h"

// What structures told the systems above them.
struct RecordingStructureLinks : IStructureLinks {
  int foundations = 0, roomsBuilt = 0, outpostsBuilt = 0, deployedToOutposts = 0, keys = 0, unlocks = 0, assists = 0;
  std::vector<Onboarding> completed;
  void OnFoundationBuilt() override { ++foundations; }
  void OnRoomBuilt() override { ++roomsBuilt; }
  void OnOutpostDeployed(int amount) override { deployedToOutposts += amount; }
  void OnOutpostBuilt() override { ++outpostsBuilt; }
  void CompleteOnboarding(Onboarding step) override {
    completed.push_back(step);
    IStructureLinks::CompleteOnboarding(step);
  }
  void UnlockNextTool() override {
    ++unlocks;
    IStructureLinks::UnlockNextTool();
  }
  void AssistHero(std::optional<float>) override { ++assists; }
  void RewardKey(Unit& outpost, glm::vec3 from) override {
    ++keys;
    IStructureLinks::RewardKey(outpost, from);
  }
};

// The age range the house works in.
struct FixedWorldLinks : IWorldLinks {
  ToolType min = ToolType::Tool1, max = ToolType::Tool4;
  ToolType MinToolOfWorld() const override { return min; }
  ToolType MaxToolOfWorld() const override { return max; }
};

// A required-tool display that remembers what it shows.
struct FakeRequirementDisplay : engine::Component, IRequirementDisplay {
  std::optional<ToolType> tool;
  bool locked = false;
  int keys = 0;
  void Follow(engine::Transform&, float) override {}
  void ShowTool(ToolType t, bool l) override { tool = t, locked = l; }
  void ShowKeys(int required) override { keys = required; }
  void ResetDisplay() override { tool.reset(), locked = false, keys = 0; }
};

// Writes a tool row's requirement through its field list.
struct SetToolRequire {
  int value;
  void operator()(std::string_view name, int& field) const {
    if (name == "require") field = value;
  }
  template <class T>
  void operator()(std::string_view, T&) const {}
};

struct StructureFixture : WorldFixture {
  static constexpr int kPieces = 10;
  RecordingStructureLinks links;
  FixedWorldLinks worldLinks;
  OnboardingData steps;
  OnboardingManager* onboarding = nullptr;

  void SetUp() override {
    WorldFixture::SetUp();
    AuthorAs(Pool::Room, [](engine::GameObject& root) { root.AddComponent<Room>(); });
    AuthorAs(Pool::Outpost, [](engine::GameObject& root) { root.AddComponent<Outpost>(); });
    AuthorAs(Pool::Farm, [](engine::GameObject& root) { root.AddComponent<Building>(); });
    AuthorAs(Pool::Room1, BuilderModel);
    AuthorAs(Pool::Room2, BuilderModel);
    AuthorAs(Pool::DisplayBar, [](engine::GameObject& root) { root.AddComponent<FakeRequirementDisplay>(); });

    // Tools 1..5 need 10, 20, 30, 40, 50; the second age runs from tool 1 to tool 4.
    data.toolDatabase.datas.resize(6);
    for (int i = 0; i < 6; ++i) data.toolDatabase.datas[static_cast<std::size_t>(i)] = Tool(i, 10 * (i + 1));
    data.houseDatabase.datas.resize(3);
    data.houseDatabase.datas[0].maxToolType = ToolType::Tool2;
    data.houseDatabase.datas[1].maxToolType = ToolType::Tool4;
    data.houseDatabase.datas[2].maxToolType = ToolType::Tool5;
    data.roomDatabase.datas.resize(3);
    data.roomDatabase.datas[0].displayName = "room_stone_age";
    data.outpostDatabase.datas.resize(2);
    data.outpostDatabase.datas[0].capacity = 50;
    data.outpostDatabase.datas[0].visionRadiusRange = {4.0f, 12.0f};
    data.levels.resize(3);
    for (auto& level : data.levels) level.visionRadiusRange = {2.0f, 10.0f};
    data.levels[2].legacyRoomDatas = {LevelData::RoomLegacyData(0, 0, 0, 3.0f, 7.0f, 40)};
    data.unitRules[static_cast<int>(UnitType::Player)].canDoTransactionWith = {UnitType::Room, UnitType::Outpost,
                                                                               UnitType::Farm};

    IStructureLinks::THIS = &links;
    IWorldLinks::THIS = &worldLinks;
    world->SetHouseData(std::make_shared<HouseData>());
  }
  void TearDown() override {
    IStructureLinks::THIS = nullptr;
    IWorldLinks::THIS = nullptr;
    OnboardingManager::THIS = nullptr;
    WorldFixture::TearDown();
  }

  /// Every onboarding step complete except `pending`.
  void Pending(std::initializer_list<Onboarding> pending) {
    if (!onboarding) {
      onboarding = &scene.CreateObject("Onboarding").AddComponent<OnboardingManager>();
      onboarding->SavedData = &steps;
      OnboardingManager::THIS = onboarding;
    }
    std::fill(steps.states.begin(), steps.states.end(), false);
    for (Onboarding step : pending) steps.states[static_cast<std::size_t>(step)] = true;
  }

  HouseData& House() { return *world->House->DataAs<HouseData>(); }

  /// Authors a pool under asset names of its own, so it may replace what the world fixture authored.
  void AuthorAs(Pool key, engine::Template::Factory factory) { Author(key, std::move(factory), false, "structures/"); }

  /// A tool row needing `require` resources (set through the row's field list, as content does).
  static ToolDatabase::ToolData Tool(int index, int require) {
    ToolDatabase::ToolData tool;
    tool.toolType = static_cast<ToolType>(index);
    SetToolRequire visitor{require};
    tool.Fields(visitor);
    return tool;
  }

  /// A model whose builder has ten one-box pieces, each the visible child of a piece slot, and a
  /// ghost renderer.
  static void BuilderModel(engine::GameObject& root) {
    root.AddComponent<UnitModel>();
    engine::Scene& scene = root.GetScene();
    engine::GameObject& parts = scene.CreateObject("Parts", &root);
    engine::MeshBuilder box;
    box.Add(engine::MeshBuilder::Shape::Box, glm::mat4(1.0f), glm::vec4(1.0f));
    const std::shared_ptr<const engine::Mesh> mesh = box.Build();
    for (int i = 0; i < kPieces; ++i) {
      engine::GameObject& slot = scene.CreateObject("Piece" + std::to_string(i), &parts);
      slot.GetTransform().SetLocalPosition({0.0f, static_cast<float>(i), 0.0f});
      engine::GameObject& visible = scene.CreateObject("Visible", &slot);
      visible.AddComponent<engine::MeshRenderer>(mesh, nullptr);
    }
    engine::GameObject& ghost = scene.CreateObject("Ghost", &root);
    auto& builder = root.AddComponent<PercentBuilder>();
    builder.partsParent = &parts;
    builder.transparentMeshFilter = &ghost.AddComponent<engine::MeshRenderer>();
    engine::GameObject& ring = scene.CreateObject("Zone", &root);
    builder.zone = &ring;
  }

  /// A plain building (farm pool) with maximum 10 at `position`.
  static std::shared_ptr<BuildingData> BuildingAt(glm::vec3 position) {
    return std::make_shared<BuildingData>(UnitType::Farm, position);
  }
  std::shared_ptr<RoomData> RoomRecord(RoomType type) {
    auto room = std::make_shared<RoomData>(glm::vec3(0.0f), type);
    room->discovered = true;
    return room;
  }
  template <class T>
  T* Spawned(const std::shared_ptr<UnitData>& record) {
    for (Unit* unit : world->Units)
      if (unit->SavedData() == record) return dynamic_cast<T*>(unit);
    return nullptr;
  }
  int CountUnits(UnitType type) const {
    int n = 0;
    for (Unit* unit : world->Units) n += unit->GetUnitType() == type ? 1 : 0;
    return n;
  }
};
