// The opening scene of a first launch, played through the stick: the kidnappers run, the stick
// wakes up after the pan, the corridor holds the hero, guns fire and are beaten back, and the
// portal swallows the kidnappers once.
#include <gtest/gtest.h>

#include <string>

#include "engine/Log.h"
#include "game/foundation/GameManager.h"
#include "game/ui/LocalizationLanguage.h"
#include "game/ui/TextKeys.h"
#include "game/ui/Toast.h"
#include "game/units/Enemy.h"
#include "game/units/Gun.h"
#include "game/units/KidnapSequence.h"
#include "game/units/LateFollower.h"
#include "game/units/MiniKidnapSequence.h"
#include "game/foundation/PoolManager.h"
#include "game/units/Player.h"
#include "game/world/LevelManager.h"
#include "game/world/World.h"
#include "support/HeroHost.h"

namespace {

// Rescans the world's units on every call, so a count taken before a fight can be compared with
// one taken after it.
int Living(UnitType type) {
  int n = 0;
  for (const Unit* unit : World::THIS->Units) n += unit->GetUnitType() == type && unit->InPlay() ? 1 : 0;
  return n;
}

// Boots with the default options, where the other first-age tests set level 1, so each test begins
// inside the opening scene.
class KidnapScene : public ::testing::Test {
 protected:
  // Declared before the host: members are destroyed in reverse order, so the capture also outlives
  // the host's teardown.
  engine::ScopedLogCapture logs;
  HeroHost game;

  void SetUp() override {
    std::string error;
    ASSERT_TRUE(game.BootIntoWorld(game.Options(), error, 20.0f)) << error << "\n" << logs.Text();
    ASSERT_TRUE(LevelManager::CinematicLevel) << "a first launch opens on the opening scene";
    // Sequence() dereferences this pointer unchecked, so no test body may run until it is set.
    ASSERT_TRUE(game.FramesUntil(5.0f, [] { return KidnapSequence::THIS != nullptr; }));
    game.TakeStick();
  }
  // Fails a test whose own checks all passed if an error was logged along the way.
  void TearDown() override { EXPECT_FALSE(logs.Contains("[error]")) << logs.Text(); }

  // Looks the hero up afresh on each call, so a test that outlasts a death or a world change holds
  // no stale reference.
  Player& Hero() { return *HeroHost::Hero(); }
  KidnapSequence& Sequence() { return *KidnapSequence::THIS; }
  /// Holds the stick along +z (or −z) for `seconds`.
  void Walk(float dz, float seconds) {
    // The stick's y drives the hero along world z. A hold lasts until Release, so the frames
    // between them are the walk.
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
  game.Frames(0.2f);
  ASSERT_NE(Toast::THIS, nullptr);
  EXPECT_EQ(Toast::THIS->Shown(), LocalizationLanguage::THIS().GetText(TextKeys::kChaseKidnappers))
      << "the hint says what to do";
  for (const Unit* unit : World::THIS->Units)
    if (unit->GetUnitType() == UnitType::Enemy) {
      EXPECT_NE(unit->Owner().GetComponent<LateFollower>(), nullptr);
    }
  Walk(1.0f, 2.0f);
  const float furthest = Hero().Position().z;
  EXPECT_GT(furthest, start.z + 3.0f) << "the hero gives chase";
  // The sequence remembers the greatest z the hero has reached, and the way back is measured from
  // there.
  EXPECT_NEAR(Sequence().MinDistance(), furthest, 0.2f);
  // At the pace the check above demands, over 3 in two seconds, three seconds back would cover
  // more than 4.5. The fall-back limit of 4 therefore stops the hero, not the end of the walk.
  Walk(-1.0f, 3.0f);
  EXPECT_GE(Hero().Position().z, furthest - KidnapSequence::kFallBack - 0.05f) << "no more than 4 back";
  game.stick->Hold(glm::vec2(1.0f, 0.0f));
  game.Frames(3.0f);
  game.stick->Release();
  EXPECT_LE(Hero().Position().x, KidnapSequence::kCorridorHalfWidth + 1e-3f);
  // The bounds never cross, however far the hero got.
  const glm::vec2 z = KidnapSequence::CorridorZ(100.0f, 40.0f);
  // x is the lower bound and y the upper; they may meet but not swap.
  EXPECT_LE(z.x, z.y);
}

TEST_F(KidnapScene, TheChaseBeatsTheGunsBackAndThePortalTakesTheKidnappersOnce) {
  ASSERT_TRUE(game.FramesUntil(10.0f, [&] { return Sequence().JoystickOpen(); }));
  // The baseline for the later check that fewer guns remain, which would mean nothing if it
  // started at zero.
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
  // The predicate also steers, re-aiming the stick each time it is polled. The x term pulls the
  // hero back to the corridor's middle: at x = 2 the aim is (-0.6, 1) before normalizing. Within 1
  // of the portal the forward part drops to 0, and the added 1e-3 keeps normalize from dividing by
  // zero when x is 0 too.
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

TEST_F(KidnapScene, AFreshFirstLaunchDrivenByTheStickPlaysTheSceneToItsEndAndArrivesInTheFirstAge) {
  ASSERT_TRUE(game.FramesUntil(10.0f, [&] { return Sequence().JoystickOpen(); }));
  const Unit* portal = KidnapSequence::ExitPortal();
  ASSERT_NE(portal, nullptr);
  // Copied by value, so the steering below needs nothing from the portal unit while the scene is
  // being replaced.
  const glm::vec3 portalAt = portal->Position();
  // Straight up the corridor, through the fight, into the portal once it has appeared.
  ASSERT_TRUE(game.FramesUntil(90.0f, [&] {
    // Tested first: once the scene has ended, the hero and sequence read below may be gone.
    if (!LevelManager::CinematicLevel) return true;
    const glm::vec3 at = Hero().Position();
    // Waits 6 short of the portal until the kidnappers have vanished, then goes all the way. With
    // a portal at z = 40 the hero holds at 34, then walks on to 40.
    const float stop = Sequence().Vanished() ? portalAt.z : portalAt.z - 6.0f;
    game.stick->Hold(at.z < stop ? glm::normalize(glm::vec2(-at.x * 0.3f, 1.0f)) : glm::vec2(0.0f, 0.0f));
    if (at.z >= stop) game.stick->Release();
    return false;
  })) << "the portal's travel ends the scene\n" << logs.Text();
  game.stick->Release();
  ASSERT_TRUE(game.FramesUntil(10.0f, [] { return HeroHost::Hero() && HeroHost::Hero()->IsAlive; }));
  game.Frames(3.0f);
  EXPECT_EQ(LevelManager::CurrentLevelIndex(), 1);
  EXPECT_FALSE(World::THIS->rooms.empty()) << "the first age with its base";
  // Either outcome counts: the sequence destroyed, or still present but inactive.
  EXPECT_EQ(KidnapSequence::THIS == nullptr || !KidnapSequence::THIS->IsActiveAndEnabled(), true)
      << "the scene's sequence is gone with it";
  EXPECT_TRUE(GameManager::IsVersionKeyComplete(GameManager::CinematicVersionKey()));
}

TEST_F(KidnapScene, AHeroKilledInTheSceneComesBackInTheSceneWithoutAnError) {
  ASSERT_TRUE(game.FramesUntil(10.0f, [&] { return Sequence().JoystickOpen(); }));
  // Twice the 500 health this scene's hero has, so one hit kills.
  Hero().OnTakeDamage(nullptr, 1000.0f, 1000.0f);
  ASSERT_FALSE(Hero().IsAlive);
  ASSERT_TRUE(game.FramesUntil(5.0f, [&] { return Hero().IsAlive; }));
  EXPECT_TRUE(LevelManager::CinematicLevel);
  // Has no check of its own; an error logged while the revived hero walks fails the test in
  // TearDown.
  Walk(1.0f, 1.0f);
}

}  // namespace

namespace {

// The arrival's replay of the leap, as an age's arrival spawns it.
TEST(MiniKidnap, TheLeapLandsInThePortalThenTheGroupLeavesAndTheNextArrivalGetsAFreshOne) {
  engine::ScopedLogCapture logs;
  HeroHost game;
  std::string error;
  GameHost::Options options = game.Options();
  options.level = 1;
  ASSERT_TRUE(game.BootIntoWorld(options, error)) << error;
  // The spawn answers through a callback, so frames are run until it has. EXPECT is used because
  // ASSERT cannot return from a lambda that yields a value; callers check for null instead.
  const auto spawn = [&]() -> engine::GameObject* {
    engine::GameObject* spawned = nullptr;
    PoolManager::SpawnAsync(Pool::MiniKidnapSequence, nullptr, [&](engine::GameObject* object) { spawned = object; });
    EXPECT_TRUE(game.FramesUntil(2.0f, [&] { return spawned != nullptr; }));
    return spawned;
  };
  engine::GameObject* first = spawn();
  ASSERT_NE(first, nullptr);
  auto* sequence = first->GetComponent<MiniKidnapSequence>();
  ASSERT_NE(sequence, nullptr);
  // A handle rather than the raw pointer, since the object may be destroyed before it is looked at
  // again.
  const engine::Handle<engine::GameObject> firstHandle = first->GetHandle();
  const glm::vec3 portal(0.0f, 2.5f, 20.0f);
  int landed = 0;
  // Counts landings instead of setting a flag, so a second call of the callback, even after the
  // next spawn, shows up in the checks below.
  sequence->Jump(portal, 0.5f, [&] { ++landed; });
  ASSERT_TRUE(game.FramesUntil(2.0f, [&] { return landed > 0; }));
  EXPECT_EQ(landed, 1);
  EXPECT_NEAR(glm::length(sequence->pivot.Get()->GetTransform().Position() - portal), 0.0f, 1e-3f);
  // Once its burst has played it leaves, and its pool lets it go.
  ASSERT_TRUE(game.FramesUntil(3.0f, [&] { return !firstHandle.Get() || !firstHandle->ActiveSelf(); }));
  game.Frames(0.2f);
  engine::GameObject* second = spawn();
  ASSERT_NE(second, nullptr);
  // Passes when the first group was destroyed, even if the new one reuses its address, and fails
  // only if the same live object comes back.
  EXPECT_FALSE(firstHandle.Get() && firstHandle.Get() == second) << "a fresh group for the next arrival";
  EXPECT_TRUE(second->GetComponent<MiniKidnapSequence>()->pivot.Get()->ActiveSelf());
  EXPECT_EQ(landed, 1);
  EXPECT_FALSE(logs.Contains("[error]")) << logs.Text();
}

}  // namespace
