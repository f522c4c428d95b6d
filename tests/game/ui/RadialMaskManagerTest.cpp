#include "game/ui/RadialMaskManager.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/HeadlessRunner.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "game/foundation/CameraManager.h"
#include "game/foundation/Follower.h"
#include "game/guidance/Onboarding.h"
#include "game/guidance/OnboardingManager.h"
#include "game/units/Player.h"
#include "game/world/OutpostData.h"
#include "game/world/World.h"
#include "game/world/Zoner.h"
#include "support/TempFolder.h"
#include "support/TestHost.h"
#include "support/TestServices.h"

namespace {

// A scene with a render system, the manager, and masks made on demand at x = 10 × their number.
class Masks : public ::testing::Test {
 protected:
  void SetUp() override {
    RadialMask::ClearRegistered();
    manager = &scene.CreateObject("Masks").AddComponent<RadialMaskManager>();
  }
  void TearDown() override { RadialMask::ClearRegistered(); }

  RadialMask& Mask(float radius) {
    engine::GameObject& object = scene.CreateObject("Mask");
    object.GetTransform().SetPosition({10.0f * static_cast<float>(made++), 0.0f, 1.0f});
    RadialMask& mask = object.AddComponent<RadialMask>();
    mask.SetRadius(radius);
    return mask;
  }
  const engine::ShaderGlobals& Globals() const { return render.Globals(); }

  engine::NullRenderBackend backend;  // outlives the scene's render system
  engine::Scene scene;
  engine::RenderSystem& render = scene.AddSystem<engine::RenderSystem>(backend);
  RadialMaskManager* manager = nullptr;
  int made = 0;
  engine::ScopedLogCapture log;
};

TEST_F(Masks, RegisteredMasksReachTheShaderAfterTheFrameWithPaddingAndEmptySlotsLightNothing) {
  manager->padding = 0.5f;
  Mask(3.0f).Register();
  RadialMask& second = Mask(4.0f);
  second.Register();
  second.Register();  // once, however often
  scene.Frame(1.0f / 60.0f);

  EXPECT_EQ(manager->MaskIndex(), 2);
  const auto& positions = Globals().GetVectorArray("GlobalPositions");
  const auto& radii = Globals().GetFloatArray("GlobalRadiuses");
  ASSERT_EQ(positions.size(), 7u);
  ASSERT_EQ(radii.size(), 7u);
  EXPECT_EQ(positions[1], glm::vec4(10.0f, 0.0f, 1.0f, 0.0f));
  EXPECT_FLOAT_EQ(radii[0], 3.5f);
  EXPECT_FLOAT_EQ(radii[1], 4.5f);
  // An empty slot is far above the ground and no ground point is ever inside or near it.
  EXPECT_EQ(positions[2], glm::vec4(0.0f, 100.0f, 0.0f, 0.0f));
  EXPECT_LT(radii[2], -1000.0f);

  // A radius change is seen after the next frame.
  second.SetRadius(6.0f);
  scene.Frame(1.0f / 60.0f);
  EXPECT_FLOAT_EQ(Globals().GetFloatArray("GlobalRadiuses")[1], 6.5f);
}

// A world may light more zones than the shader has slots: the slots go to the circles nearest
// the view (here the origin, there being no camera), whatever order they registered in.
TEST_F(Masks, WithMoreMasksThanSlotsTheNearestToTheViewAreDrawnAndClearForgetsThemAll) {
  std::vector<RadialMask*> masks;
  for (int i = 0; i < 9; ++i) masks.push_back(&Mask(1.0f));  // at x = 0, 10, ... 80
  for (auto it = masks.rbegin(); it != masks.rend(); ++it) (*it)->Register();  // the farthest first
  // A large circle far away still reaches the view sooner than a small one nearer its centre.
  masks[8]->SetRadius(79.5f);
  scene.Frame(1.0f / 60.0f);
  EXPECT_EQ(manager->HeldCount(), 9);
  EXPECT_EQ(manager->MaskIndex(), RadialMaskManager::MaskCount);
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(manager->IsDrawn(*masks[static_cast<std::size_t>(i)])) << i;
  EXPECT_TRUE(manager->IsDrawn(*masks[8])) << "its edge is nearest the view";
  EXPECT_FALSE(manager->IsDrawn(*masks[6]));
  EXPECT_FALSE(manager->IsDrawn(*masks[7]));
  EXPECT_FALSE(log.Contains("warning")) << log.Text();

  // A zone taken back into its pool lights nothing and gives its slot to the next nearest.
  masks[0]->Owner().SetActive(false);
  scene.Frame(1.0f / 60.0f);
  EXPECT_FALSE(manager->IsDrawn(*masks[0]));
  EXPECT_TRUE(manager->IsDrawn(*masks[6]));

  manager->Clear();
  EXPECT_EQ(manager->MaskIndex(), 0);
  EXPECT_EQ(manager->Slot(0), nullptr);
  EXPECT_LT(Globals().GetFloatArray("GlobalRadiuses")[0], -1000.0f);
  // The old world's registrations are gone: a new frame adopts nothing.
  scene.Frame(1.0f / 60.0f);
  EXPECT_EQ(manager->MaskIndex(), 0);

  RadialMask& fresh = Mask(2.0f);
  manager->Add(fresh);
  manager->ForceUpdate();
  EXPECT_EQ(manager->Slot(0), &fresh);
  // Set replaces the circles held.
  manager->Set({masks[1]});
  manager->ForceUpdate();
  EXPECT_EQ(manager->MaskIndex(), 1);
  EXPECT_EQ(manager->Slot(0), masks[1]);
  EXPECT_LT(Globals().GetFloatArray("GlobalRadiuses")[1], -1000.0f);
}

// The last age lights more zones (its rooms, its outposts and the hero) than the ground shader has
// slots. Wherever the view goes, the zone it looks at is drawn lit, and so is the hero's light
// when the view is on the hero.
TEST(MasksInTheGame, EveryLitZoneOfTheLastAgeIsDrawnWhenTheViewIsOnIt) {
  engine::ScopedLogCapture log;
  TempFolder folder;
  GameHost::Options options = FreshHostOptions(folder.Path());
  options.level = 5;
  std::vector<std::string> errors;
  auto host = GameHost::Create(options, TestServices::Make().services, std::make_shared<engine::ManualClock>(), errors);
  ASSERT_TRUE(host) << (errors.empty() ? "" : errors.front());
  engine::HeadlessRunner runner(host->GetScene());
  runner.Run(1);
  ASSERT_TRUE(LevelManager::currentWorldSaveData && LevelManager::currentWorldSaveData->worldData);
  // A player well into the age: the onboarding done, both outposts found and filled.
  OnboardingExtensions::Saved()->states.assign(OnboardingData::kStepCount, false);
  for (const auto& record : LevelManager::currentWorldSaveData->worldData->unitDatas)
    if (auto* outpost = dynamic_cast<OutpostData*>(record.get())) {
      outpost->discovered = true;
      outpost->current = outpost->Max();
    }
  LevelManager::LoadCurrentWorld(true, false);  // saved, and built again from what was saved
  runner.Run(60 * 3);  // the zones' lights reach their radii
  RadialMaskManager* masks = RadialMaskManager::THIS;
  World* world = World::THIS;
  ASSERT_TRUE(masks && world && world->player);
  EXPECT_GT(masks->HeldCount(), RadialMaskManager::MaskCount) << "the case this is about: more lights than slots";

  Follower& view = *CameraManager::THIS->camFollower.Get();
  const engine::Handle<engine::GameObject> hero = world->player.Get()->Owner().GetHandle();
  std::vector<Unit*> zones = world->rooms;
  zones.insert(zones.end(), world->outposts.begin(), world->outposts.end());
  int lit = 0;
  for (Unit* unit : zones) {
    auto* zoner = dynamic_cast<Zoner*>(unit);
    ASSERT_NE(zoner, nullptr);
    const RadialMask* mask = zoner->radialMask.Get();
    if (!mask || mask->Radius() <= 0.0f) continue;
    ++lit;
    view.target = unit->Owner().GetHandle();
    view.Snap();
    runner.Run(1);
    EXPECT_TRUE(masks->IsDrawn(*mask)) << "the zone at " << unit->Position().x << ", " << unit->Position().z;
  }
  EXPECT_GE(lit, RadialMaskManager::MaskCount);
  view.target = hero;
  view.Snap();
  runner.Run(1);
  EXPECT_TRUE(masks->IsDrawn(*dynamic_cast<Player*>(world->player.Get())->radialMask.Get()));
}

}  // namespace
