// The opening scene of a first launch, played through the stick: the kidnappers run, the stick
// wakes up after the pan, the corridor holds the hero, guns fire and are beaten back, and the
// portal swallows the kidnappers once.
#include <gtest/gtest.h>

#include <string>

#include "engine/Log.h"
#include "game/units/Enemy.h"
#include "game/units/Gun.h"
#include "game/units/KidnapSequence.h"
#include "game/units/LateFollower.h"
#include "game/units/Player.h"
#include "game/world/LevelManager.h"
#include "game/world/World.h"
#include "support/HeroHost.h"

namespace {

int Living(UnitType type) {
  int n = 0;
  for (const Unit* unit : World::THIS->Units) n += unit->GetUnitType() == type && unit->InPlay() ? 1 : 0;
  return n;
}

class KidnapScene : public ::testing::Test {
 protected:
  engine::ScopedLogCapture logs;
  HeroHost game;

  void SetUp() override {
    std::string error;
    ASSERT_TRUE(game.BootIntoWorld(game.Options(), error, 20.0f)) << error << "\n" << logs.Text();
    ASSERT_TRUE(LevelManager::CinematicLevel) << "a first launch opens on the opening scene";
    ASSERT_TRUE(game.FramesUntil(5.0f, [] { return KidnapSequence::THIS != nullptr; }));
    game.TakeStick();
  }
  void TearDown() override { EXPECT_FALSE(logs.Contains("[error]")) << logs.Text(); }

  Player& Hero() { return *HeroHost::Hero(); }
  KidnapSequence& Sequence() { return *KidnapSequence::THIS; }
  /// Holds the stick along +z (or −z) for `seconds`.
  void Walk(float dz, float seconds) {
    game.stick->Hold(glm::vec2(0.0f, dz));
    game.Frames(seconds);
    game.stick->Release();
  }
};

TEST_F(KidnapScene, TheStickWakesAfterThePanAndTheCorridorHoldsTheHero) {
  const glm::vec3 start = Hero().Position();
  Walk(1.0f, 1.0f);
  EXPECT_LT(FlatDistance(Hero().Position(), start), 0.1f) << "the stick is closed while the kidnappers run";
  ASSERT_TRUE(game.FramesUntil(10.0f, [&] { return Sequence().JoystickOpen(); })) << "the pan ends";
  for (const Unit* unit : World::THIS->Units)
    if (unit->GetUnitType() == UnitType::Enemy) {
      EXPECT_NE(unit->Owner().GetComponent<LateFollower>(), nullptr);
    }
  Walk(1.0f, 2.0f);
  const float furthest = Hero().Position().z;
  EXPECT_GT(furthest, start.z + 3.0f) << "the hero gives chase";
  EXPECT_NEAR(Sequence().MinDistance(), furthest, 0.2f);
  Walk(-1.0f, 3.0f);
  EXPECT_GE(Hero().Position().z, furthest - KidnapSequence::kFallBack - 0.05f) << "no more than 4 back";
  game.stick->Hold(glm::vec2(1.0f, 0.0f));
  game.Frames(3.0f);
  game.stick->Release();
  EXPECT_LE(Hero().Position().x, KidnapSequence::kCorridorHalfWidth + 1e-3f);
  // The bounds never cross, however far the hero got.
  const glm::vec2 z = KidnapSequence::CorridorZ(100.0f, 40.0f);
  EXPECT_LE(z.x, z.y);
}

TEST_F(KidnapScene, TheChaseBeatsTheGunsBackAndThePortalTakesTheKidnappersOnce) {
  ASSERT_TRUE(game.FramesUntil(10.0f, [&] { return Sequence().JoystickOpen(); }));
  const int guns = Living(UnitType::Gun);
  ASSERT_GT(guns, 0);
  // A gun farther than 12 never fires.
  for (const Unit* unit : World::THIS->Units)
    if (const auto* gun = dynamic_cast<const Gun*>(unit))
      if (FlatDistance(gun->Position(), Hero().Position()) > Gun::kRange) {
        EXPECT_EQ(gun->ShotsFired(), 0);
      }
  const Unit* portal = KidnapSequence::ExitPortal();
  ASSERT_NE(portal, nullptr);
  ASSERT_TRUE(game.FramesUntil(60.0f, [&] {
    const glm::vec3 at = Hero().Position();
    const float dz = portal->Position().z - 1.0f - at.z;
    game.stick->Hold(glm::normalize(glm::vec2(-at.x * 0.3f, dz > 0.0f ? 1.0f : 0.0f) + glm::vec2(0.0f, 1e-3f)));
    return Sequence().Vanished();
  })) << "the hero reaches the kidnappers and the portal swallows them";
  game.stick->Release();
  EXPECT_TRUE(portal->Owner().ActiveSelf()) << "the portal shows again";
  EXPECT_LT(Living(UnitType::Gun), guns) << "a returned shot destroyed a gun";
  // Back out of the trigger and in again: nothing plays twice.
  Walk(-1.0f, 1.5f);
  Walk(1.0f, 1.5f);
  EXPECT_TRUE(Sequence().Vanished());
  EXPECT_TRUE(Hero().IsAlive);
}

TEST_F(KidnapScene, AHeroKilledInTheSceneComesBackInTheSceneWithoutAnError) {
  ASSERT_TRUE(game.FramesUntil(10.0f, [&] { return Sequence().JoystickOpen(); }));
  Hero().OnTakeDamage(nullptr, 1000.0f, 1000.0f);
  ASSERT_FALSE(Hero().IsAlive);
  ASSERT_TRUE(game.FramesUntil(5.0f, [&] { return Hero().IsAlive; }));
  EXPECT_TRUE(LevelManager::CinematicLevel);
  Walk(1.0f, 1.0f);
}

}  // namespace
