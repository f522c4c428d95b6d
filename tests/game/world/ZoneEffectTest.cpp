// The first age as shipped. The zone effect: a deposit into the first age's base room plays the
// expanding sphere over the room, the sphere grows to the room's new light and hides again, and
// the room's light ends larger than it started. And the hero stands on the ground over its
// shadow rather than hovering above it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/render/MeshRenderer.h"
#include "game/foundation/GameHost.h"
#include "game/guidance/Onboarding.h"
#include "game/units/House.h"
#include "game/units/Player.h"
#include "game/units/Tool.h"
#include "game/world/IStructureLinks.h"
#include "game/world/LevelManager.h"
#include "game/world/Room.h"
#include "game/world/World.h"
#include "support/TempFolder.h"
#include "support/TestHost.h"
#include "support/TestServices.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class ZoneEffectInGame : public ::testing::Test {
 protected:
  engine::ScopedLogCapture logs;
  TempFolder folder;
  std::unique_ptr<GameHost> host;
  World* world = nullptr;
  Room* base = nullptr;
  Unit* hero = nullptr;

  void SetUp() override {
    GameHost::Options options = FreshHostOptions(folder.Path());
    options.level = 1;
    std::vector<std::string> errors;
    host = GameHost::Create(options, TestServices::Make().services, std::make_shared<engine::ManualClock>(), errors);
    ASSERT_TRUE(host) << (errors.empty() ? "" : errors.front());
    for (int i = 0; i < 600 && !(World::THIS && World::THIS->player && !World::THIS->rooms.empty()); ++i) Frame();
    world = World::THIS;
    ASSERT_TRUE(world && !world->rooms.empty()) << logs.Text();
    base = dynamic_cast<Room*>(world->rooms.front());
    hero = world->player.Get();
    ASSERT_NE(base, nullptr);
    // The hero's first full load: the guidance sends it to the room, whose model now stands.
    IStructureLinks::Get().CompleteOnboarding(Onboarding::Harvest);
    House::OnboardFirstDeploy();
    Frames(0.5f);
  }
  void Frame() { host->GetScene().Frame(kFrame); }
  void Frames(float seconds) {
    for (float t = 0.0f; t < seconds; t += kFrame) Frame();
  }
  engine::GameObject* Sphere() const { return world->zoneEffectSphere.Get(); }
  bool SphereShown() const { return Sphere() && Sphere()->ActiveInHierarchy(); }
};

TEST_F(ZoneEffectInGame, ADepositPlaysTheSphereToTheNewRadiusAndTheLightEndsLarger) {
  ASSERT_NE(Sphere(), nullptr) << "the world's effect sphere is authored";
  ASSERT_NE(world->zoneGround.Get(), nullptr);
  ASSERT_TRUE(world->zoneMaterial && world->zoneSphereMaterial);
  auto* renderer = Sphere()->GetComponent<engine::MeshRenderer>();
  ASSERT_TRUE(renderer && renderer->GetMesh()) << "the sphere draws a mesh";
  EXPECT_EQ(renderer->SharedMaterial(), world->zoneSphereMaterial);
  EXPECT_EQ(renderer->SharedMaterial()->GetQueue(), engine::Material::Queue::Transparent);
  EXPECT_FALSE(SphereShown()) << "hidden before any deposit";
  ASSERT_NE(world->zoneHitRadialEffectPs.Get(), nullptr) << "the arrival burst is authored from the content";

  // The first deposits only lay the foundation; the light may grow once it stands.
  const float before = base->CurrentRadius();
  bool played = false;
  for (int i = 0; i < 40 && !played; ++i) {
    base->OnTransaction(hero, 5, true, false);
    played = !world->canDoZoneEffect;
    if (!played) Frames(1.2f);
  }
  ASSERT_TRUE(played) << "a deposit into the base room plays the zone effect";
  const float target = base->VisionRadius();
  EXPECT_TRUE(SphereShown());
  EXPECT_TRUE(world->zoneGround->ActiveInHierarchy());
  const glm::vec3 centre = Sphere()->GetTransform().Position();
  EXPECT_NEAR(centre.x, base->Position().x, 1e-4f);
  EXPECT_NEAR(centre.z, base->Position().z, 1e-4f);

  float largest = 0.0f;
  float midway = 0.0f;
  for (int i = 0; i < 120 && !world->canDoZoneEffect; ++i) {
    Frame();
    if (!SphereShown()) break;
    const float scale = Sphere()->GetTransform().LocalScale().x;
    if (i == 30) midway = scale;
    largest = std::max(largest, scale);
  }
  EXPECT_TRUE(world->canDoZoneEffect) << "the effect ends within its 1.1 s";
  EXPECT_GT(midway, 0.5f) << "the sphere grows while the effect plays";
  EXPECT_LT(midway, largest);
  EXPECT_NEAR(largest, 2.0f * target - 0.2f, 0.15f) << "the sphere reaches the room's new light";
  EXPECT_FALSE(SphereShown()) << "hidden again when the light arrives";
  EXPECT_FALSE(world->zoneGround->ActiveInHierarchy());
  EXPECT_FLOAT_EQ(Sphere()->GetTransform().LocalScale().x, 0.0f);
  EXPECT_GT(world->zoneHitRadialEffectPs->ParticleCount(), 0u) << "the arrival bursts where the light lands";

  Frames(0.5f);  // the light's own 0.35 s catch-up
  EXPECT_GT(base->CurrentRadius(), before);
  EXPECT_NEAR(base->CurrentRadius(), target, 1e-3f);
}

TEST_F(ZoneEffectInGame, TheHeroStandsOnTheGroundOverItsShadow) {
  auto* player = dynamic_cast<Player*>(hero);
  ASSERT_NE(player, nullptr);
  Tool* tool = player->tool.Get();
  ASSERT_NE(tool, nullptr);
  engine::GameObject* model = tool->umt.Get();
  engine::GameObject* shadow = tool->shadow.Get();
  ASSERT_TRUE(model && shadow) << "the hero shows its model and its shadow";
  auto* renderer = model->GetComponentInChildren<engine::MeshRenderer>();
  ASSERT_NE(renderer, nullptr);
  const float ground = hero->Position().y;
  Frames(1.0f);  // the model eases into the idle motion
  for (int i = 0; i < 4; ++i) {  // across the idle motion's bob
    Frames(0.25f);
    // A model stands on its feet at its origin.
    const glm::vec3 at = renderer->GetTransform().Position();
    EXPECT_NEAR(at.y, ground, 0.1f) << "the feet meet the ground";
    const glm::vec3 under = shadow->GetTransform().Position();
    EXPECT_LT(glm::length(glm::vec2(at.x - under.x, at.z - under.z)), 0.5f) << "the shadow lies under the hero";
  }
}

}  // namespace
