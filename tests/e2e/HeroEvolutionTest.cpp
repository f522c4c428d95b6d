// The hero's evolution ceremony, its special forms and its arrival in a new age, played through
// the booted game.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "game/foundation/GameDataExtensions.h"
#include "game/foundation/GameManager.h"
#include "game/foundation/Layer.h"
#include "game/foundation/PoolManager.h"
#include "game/foundation/PoolManagerExtensions.h"
#include "game/foundation/SaveManagerCore.h"
#include "game/ui/ProgressBar.h"
#include "game/units/HouseData.h"
#include "game/units/IArrivalReplay.h"
#include "game/units/Tool.h"
#include "game/world/DiscoveryPoint.h"
#include "game/world/LevelManager.h"
#include "game/world/Room.h"
#include "game/world/World.h"
#include "support/HeroHost.h"

namespace {

// The tests boot the game themselves instead of in SetUp, because they need different ages and
// some prepare the host first. hero and base are plain pointers into the running world, so a test
// that closes the host must fetch them again before using them.
class HeroEvolution : public ::testing::Test {
 protected:
  // Declared before the host, so it is destroyed after it and still captures what the game logs
  // while shutting down.
  engine::ScopedLogCapture logs;
  HeroHost game;
  Player* hero = nullptr;
  Room* base = nullptr;

  // ASSERT_TRUE in here returns from Boot alone, so callers wrap it in ASSERT_NO_FATAL_FAILURE;
  // without that a failed boot would run on into a null hero.
  void Boot(int level = 1) {
    GameHost::Options options = game.Options();
    options.level = level;
    std::string error;
    ASSERT_TRUE(game.BootIntoWorld(options, error)) << error << "\n" << logs.Text();
    hero = HeroHost::Hero();
    // The room UnlockNext pays into; it tops up whatever that room lacks at the moment of the
    // call, so repeated calls unlock one tool after another.
    base = dynamic_cast<Room*>(World::THIS->LastRoom());
    game.TakeStick();
    game.Frames(0.2f);
  }
  /// The house unlocks the next tool, as a room filled to it does.
  void UnlockNext() { base->OnTransaction(hero, base->TotalMax() - base->TotalCurrent(), true, false); }
  /// Fills the hero to its capacity: it evolves when the house allows.
  void FillUp() { hero->OnTransaction(nullptr, hero->CumulativeCapacity() - hero->CurrentAmount(), true, false); }
  // A missing bar or label gives a readable text, so a failed comparison reports it instead of
  // dereferencing null.
  std::string Label() const {
    const auto* bar = dynamic_cast<const ProgressBar*>(hero->ProgressBar());
    return bar && bar->labelTMP ? bar->labelTMP->GetText() : "(no bar)";
  }
  // True as soon as no ceremony is playing, which also holds if none ever began. Tests that care
  // about the start assert hero->evolving first.
  bool CeremonyEnds(float seconds = 3.0f) { return game.FramesUntil(seconds, [&] { return !hero->evolving; }); }
  float TimeScale() const { return game.host->GetScene().GetTime().TimeScale(); }
};

// The evolution to Tool2 outlives the death, and just its ceremony is dropped. The second round,
// up to Tool3, shows that nothing left by the broken ceremony blocks the next one.
TEST_F(HeroEvolution, ADeathDuringTheCeremonyLeavesNothingSetAndTheNextEvolutionPlays) {
  ASSERT_NO_FATAL_FAILURE(Boot());
  UnlockNext();
  FillUp();
  ASSERT_TRUE(hero->evolving);
  // The death has to fall inside the ceremony. A longer wait could let it end by itself, and the
  // evolving check after the death would then prove nothing.
  game.Frames(0.3f);
  hero->OnTakeDamage(nullptr, hero->CurrentHealth(), hero->CurrentHealth());
  ASSERT_FALSE(hero->IsAlive);
  EXPECT_FALSE(hero->evolving) << "the ceremony is called off with the death";
  // Waits for the bar as well as for life, since Label reads the bar.
  ASSERT_TRUE(game.FramesUntil(3.0f, [&] { return hero->IsAlive && hero->ProgressBar(); }));
  game.Frames(0.5f);
  EXPECT_EQ(Label(), "0/17") << "the bars refresh after the respawn";
  EXPECT_EQ(hero->LastPoolKey(), PoolManagerExtensions::Parse2PoolKey(ToolType::Tool2));

  UnlockNext();
  FillUp();
  ASSERT_TRUE(hero->evolving) << "the next evolution plays its ceremony";
  ASSERT_TRUE(CeremonyEnds());
  EXPECT_EQ(hero->GetToolType(), ToolType::Tool3);
  // The tool type is already Tool3 here, but the model may follow some frames later, so its pool
  // key gets a short wait of its own.
  ASSERT_TRUE(game.FramesUntil(0.5f, [&] { return hero->LastPoolKey() == PoolManagerExtensions::Parse2PoolKey(ToolType::Tool3); }));
}

// The sound counts from the age's first tool, so the boot matters although EvolveSound is static:
// the expected values hold for MinToolOfWorld at Tool5.
TEST_F(HeroEvolution, TheEvolveSoundStaysWithinTheEvolveSoundsInEveryForm) {
  ASSERT_NO_FATAL_FAILURE(Boot(2));  // the age's first tool is Tool5
  ASSERT_EQ(LevelManager::MinToolOfWorld, ToolType::Tool5);
  struct Case {
    ToolType tool;
    SFX sound;
  };
  // Tool7 is two past Tool5 and gets the third sound. Tool1 lies below the age's first tool and is
  // held at Evolve1, while ToolRV2 and ToolSaber lie beyond the range and are held at Evolve6.
  for (const Case& c : {Case{ToolType::Tool5, SFX::Evolve1}, Case{ToolType::Tool7, SFX::Evolve3},
                        Case{ToolType::Tool1, SFX::Evolve1}, Case{ToolType::ToolRV2, SFX::Evolve6},
                        Case{ToolType::ToolSaber, SFX::Evolve6}})
    EXPECT_EQ(Player::EvolveSound(c.tool), c.sound) << "tool " << static_cast<int>(c.tool);
}

TEST_F(HeroEvolution, EdgeFillStopsOneShortOfTheToolBelowTheUnlockedOneAndNeverGoesNegative) {
  ASSERT_NO_FATAL_FAILURE(Boot());
  ASSERT_EQ(hero->ToolUpLimit(), ToolType::Tool1);
  hero->EdgeFill();
  EXPECT_EQ(hero->CurrentAmount(), 0) << "nothing below the first tool: empty, not -1";
  UnlockNext();
  UnlockNext();  // Tool3 unlocked
  hero->EdgeFill();
  // With Tool3 unlocked, the tool below is Tool2, and the load stops one unit under its cumulative
  // capacity. With Tool1 as the limit there is no tool below, and the same sum would give 0 - 1,
  // hence the floor at zero above.
  EXPECT_EQ(hero->CurrentAmount(), Evolver::CumulativeCapacityInWorld(ToolType::Tool2) - 1);
}

TEST_F(HeroEvolution, PowerfulRaisesTheLoadToFiftyAndGivesTheToolBackAfterThirtySeconds) {
  ASSERT_NO_FATAL_FAILURE(Boot());
  // A load that is neither empty nor 50, so the next check shows it being raised to 50 and not
  // increased by 50.
  hero->PublicData()->current = 12;
  hero->SpecialFormPowerful(ToolType::ToolRV1);
  EXPECT_EQ(hero->CurrentAmount(), 50);
  EXPECT_TRUE(hero->PublicData()->InPowerfulForm());
  EXPECT_EQ(hero->GetToolType(), ToolType::ToolRV1);
  ASSERT_TRUE(CeremonyEnds());
  game.Frames(20.0f);
  EXPECT_TRUE(hero->PublicData()->InPowerfulForm()) << "still in the form at 20 s";
  // The countdown runs during the ceremony too: 30 - 9 = 21 whole seconds gone, the 20 waited here
  // and one spent in the ceremony.
  EXPECT_EQ(hero->PublicData()->SpecialTime(), 9) << "its countdown counts on";
  ASSERT_TRUE(game.FramesUntil(12.0f, [&] { return !hero->InSpecialForm(); }));
  EXPECT_EQ(hero->GetToolType(), ToolType::Tool1) << "back to the unlocked tool";
  EXPECT_FALSE(hero->evolving) << "a devolution completes at once";
}

TEST_F(HeroEvolution, FeverDuringPowerfulEndsPowerfulFirstThenSwingsFasterForAFreshThirtySeconds) {
  ASSERT_NO_FATAL_FAILURE(Boot());
  hero->SpecialFormPowerful(ToolType::ToolRV1);
  ASSERT_TRUE(CeremonyEnds());
  game.Frames(5.0f);
  hero->FeverMode();
  EXPECT_EQ(hero->GetToolType(), ToolType::Tool1) << "Powerful ended: the unlocked tool is back";
  EXPECT_TRUE(hero->PublicData()->InFeverForm());
  // Read with no frame since FeverMode, so a full 30 shows a new countdown and not the rest of
  // Powerful's, which had already run for over five seconds.
  EXPECT_EQ(hero->PublicData()->SpecialTime(), 30);
  EXPECT_FLOAT_EQ(hero->tool->AnimationSpeed(), 1.25f);
  ASSERT_TRUE(game.FramesUntil(1.0f, [&] { return hero->SpecialParticle() != nullptr; })) << "the flame arrives";
}

TEST_F(HeroEvolution, AGameReopenedWithTwelveSecondsOfFeverLeftResumesTwelveSeconds) {
  ASSERT_NO_FATAL_FAILURE(Boot());
  hero->FeverMode();
  // 18 whole seconds leave 30 - 18 = 12. The extra 0.2 s keeps the reading clear of the moment the
  // second changes.
  game.Frames(18.2f);
  ASSERT_EQ(hero->PublicData()->SpecialTime(), 12);
  SaveManagerCore::THIS->SaveAll();
  // Destroys the world and with it the hero that the fixture points to; it is fetched again after
  // the second boot.
  game.host.reset();

  // The same folder as before, so the new host finds the save just written.
  GameHost::Options options = FreshHostOptions(game.folder.Path());
  options.level = 1;
  std::string error;
  ASSERT_TRUE(game.BootIntoWorld(options, error)) << error;
  hero = HeroHost::Hero();
  EXPECT_TRUE(hero->PublicData()->InFeverForm());
  EXPECT_TRUE(hero->SpecialCountdownRunning());
  EXPECT_FLOAT_EQ(hero->tool->AnimationSpeed(), 1.25f);
  ASSERT_TRUE(game.FramesUntil(1.0f, [&] { return hero->SpecialParticle() != nullptr; })) << "with its flame";
  // 12 - 6 = 6 holds while less than seven seconds have passed since the countdown resumed, the
  // wait for the flame included.
  game.Frames(6.1f);
  EXPECT_EQ(hero->PublicData()->SpecialTime(), 6);
  ASSERT_TRUE(game.FramesUntil(7.0f, [&] { return !hero->InSpecialForm(); })) << "and ends on time";
  EXPECT_FLOAT_EQ(hero->tool->AnimationSpeed(), hero->FinalHitRate());
}

TEST_F(HeroEvolution, TwoChangesCloserThanFourTenthsOfASecondPlayTheArrowOnce) {
  ASSERT_NO_FATAL_FAILURE(Boot());
  hero->EvolveTo(ToolType::Tool3, true);
  ASSERT_TRUE(CeremonyEnds());
  ASSERT_TRUE(hero->psUP->IsPlaying()) << "the arrow up with the reveal";
  // Clears the first arrow, so it does not play on into the next changes.
  hero->psUP->Stop(true);
  game.Frames(0.1f);
  hero->InstantEvolve(true);  // a second evolution right after: its ceremony ends later
  hero->EvolveTo(ToolType::Tool1, false);  // and a devolution in the same moment
  // No frame runs between the change and this check: a devolution starts its arrow within the
  // call, as the last check of this test relies on.
  EXPECT_FALSE(hero->psDOWN->IsPlaying()) << "no second arrow within 0.4 s";
  game.Frames(1.0f);
  hero->EvolveTo(ToolType::Tool1, false);
  EXPECT_TRUE(hero->psDOWN->IsPlaying()) << "later, the arrow plays again";
}

TEST_F(HeroEvolution, TheNextAgesFirstToolWaitsHiddenInTheHerosTool) {
  ASSERT_NO_FATAL_FAILURE(Boot());
  ASSERT_TRUE(game.FramesUntil(1.0f, [&] { return hero->PortalTool() != nullptr; }));
  EXPECT_EQ(hero->PortalTool()->Layer(), LayerIndex(Layer::InsidePortal));
  // find returning 0 means the name starts with the pool's name; whatever follows it does not
  // matter.
  EXPECT_EQ(hero->PortalTool()->Name().find(std::string(PoolName(Pool::Tool6))), 0u)
      << "age 1 ends with Tool5; the next age starts with Tool6";
}

// The tool-unlock screen's answer. "Evolve now" takes the unlocked tool at once, with its
// ceremony, from any form: a Powerful hero leaves its form, a feverish one keeps its fever and its
// time. "Not now" changes nothing for a hero that is not full, and lets a full one evolve as it
// would by filling up.
TEST_F(HeroEvolution, TheUnlockScreensEvolveNowTakesTheUnlockedToolInEveryFormAndNotNowOnlyRechecksTheLoad) {
  ASSERT_NO_FATAL_FAILURE(Boot());
  enum class Form { Plain, Fever, Powerful };
  // The passes share one game and climb one tool each: Tool1 to Tool2 plain, to Tool3 in fever, to
  // Tool4 from Powerful. The step after the loop takes Tool5, the last of this age.
  for (const Form form : {Form::Plain, Form::Fever, Form::Powerful}) {
    SCOPED_TRACE(testing::Message() << "form " << static_cast<int>(form));
    UnlockNext();
    const ToolType unlocked = hero->ToolUpLimit();
    // Taken before the form is applied, because Powerful replaces the tool in hand with ToolRV1.
    const ToolType held = hero->GetToolType();
    ASSERT_LT(static_cast<int>(held), static_cast<int>(unlocked));
    if (form == Form::Fever) hero->FeverMode();
    if (form == Form::Powerful) {
      hero->SpecialFormPowerful(ToolType::ToolRV1);
      ASSERT_TRUE(CeremonyEnds());
    }
    // Well short of full, so "not now" has no reason to evolve the hero. Powerful has just raised
    // the load to 50, so it must be set after the form.
    hero->PublicData()->current = 2;
    hero->CorrectToolLevel(false);
    EXPECT_EQ(hero->GetToolType(), form == Form::Powerful ? ToolType::ToolRV1 : held) << "not now: nothing changes";
    EXPECT_FALSE(hero->evolving);
    EXPECT_EQ(hero->CurrentAmount(), 2);

    // Worked out before the answer, since CumulativeCapacity follows the tool in hand and changes
    // with it. A Powerful hero is measured by the unlocked tool instead of its special one.
    const int full = form == Form::Powerful ? Evolver::CumulativeCapacityInWorld(unlocked) : hero->CumulativeCapacity();
    hero->CorrectToolLevel(true);
    EXPECT_EQ(hero->GetToolType(), unlocked);
    EXPECT_TRUE(hero->evolving) << "with its ceremony";
    EXPECT_EQ(hero->CurrentAmount(), full) << "carrying what fills the tool it held";
    EXPECT_EQ(hero->PublicData()->InFeverForm(), form == Form::Fever);
    EXPECT_FALSE(hero->PublicData()->InPowerfulForm());
    if (form == Form::Fever) {
      // No frame has run since FeverMode in this pass, so the whole 30 s must still be there.
      EXPECT_EQ(hero->PublicData()->SpecialTime(), 30) << "the fever's time goes on";
    }
    ASSERT_TRUE(CeremonyEnds());
    ASSERT_TRUE(game.FramesUntil(0.5f, [&] { return hero->LastPoolKey() == PoolManagerExtensions::Parse2PoolKey(unlocked); }))
        << "the new tool's model";
    // A fever left running would carry over into the Powerful pass, so the form and the load are
    // both cleared before the next unlock.
    if (form == Form::Fever) hero->StopSpecialStuff();
    hero->PublicData()->current = 0;
  }

  // Not now, with a full load and a tool to go: the load evolves the hero as filling up would.
  UnlockNext();
  const ToolType next = hero->ToolUpLimit();
  // Written straight into the record, past OnTransaction, so the full load evolves nothing until
  // CorrectToolLevel looks at it.
  hero->PublicData()->current = hero->CumulativeCapacity();
  hero->CorrectToolLevel(false);
  EXPECT_TRUE(hero->evolving);
  ASSERT_TRUE(CeremonyEnds());
  EXPECT_EQ(hero->GetToolType(), next);
  EXPECT_FALSE(logs.Contains("[error]")) << logs.Text();
}

// The opening scene's saber comes at once, with its load, and no harvest takes it further.
TEST_F(HeroEvolution, TheSaberComesAtOnceWithItsLoadAndNothingEvolvesItFurther) {
  ASSERT_NO_FATAL_FAILURE(Boot());
  hero->LightSaberEvolve();
  EXPECT_EQ(hero->GetToolType(), ToolType::ToolSaber);
  EXPECT_FALSE(hero->evolving) << "no ceremony";
  EXPECT_EQ(hero->CurrentAmount(), GameDataExtensions::ToolBaseData(ToolType::ToolSaber).baseCapacity);
  EXPECT_LE(hero->CurrentAmount(), hero->CumulativeCapacity());
  // The pool key and the model are checked together, because the key can name the saber before its
  // model is there.
  ASSERT_TRUE(game.FramesUntil(0.5f, [&] { return hero->LastPoolKey() == Pool::ToolSaber && hero->tool->umt.Get(); }))
      << "the saber's model";
  game.Frames(1.0f);
  EXPECT_EQ(Label(), std::to_string(hero->CurrentAmount()) + "/" + std::to_string(hero->CumulativeCapacity()));
  FillUp();
  // Five units more than a full load, so neither filling up nor overfilling may start an
  // evolution.
  hero->OnTransaction(nullptr, 5, true, false);
  game.Frames(1.0f);
  EXPECT_EQ(hero->GetToolType(), ToolType::ToolSaber) << "the saber is past every tool of the tables";
  EXPECT_FALSE(hero->evolving);
  EXPECT_FALSE(logs.Contains("[error]")) << logs.Text();
}

// A shot knocks the tool round in a spin that starts a tenth of a second later and ends where it
// began in the hand, whichever way the hero turns meanwhile.
TEST_F(HeroEvolution, ADeflectedToolSpinsAndComesBackToRestInTheHandWhileTheHeroTurns) {
  ASSERT_NO_FATAL_FAILURE(Boot());
  ASSERT_TRUE(game.FramesUntil(0.5f, [&] { return hero->tool->umt.Get() != nullptr; }));
  // The angle away from rest in degrees, from the model's local rotation, so the hero's own
  // turning does not count. A w of 0.966 gives about 30. abs treats q and -q as the same rotation,
  // and min keeps a rounding error above 1 from making acos return NaN.
  const auto turned = [&] {
    const glm::quat q = hero->tool->umt->GetTransform().LocalRotation();
    return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(q.w))));
  };
  for (const bool left : {true, false}) {
    SCOPED_TRACE(left ? "left" : "right");
    hero->Deflect(left);
    game.Frames(0.05f);
    EXPECT_LT(turned(), 1.0f) << "still at rest within the delay";
    // 0.3 s after the shot, so about 0.2 s into the spin once the 0.1 s delay is taken off.
    game.Frames(0.25f);
    EXPECT_GT(turned(), 20.0f) << "mid-spin";
    // The hero walks off in a new direction while the tool spins.
    game.stick->Hold({left ? 1.0f : -1.0f, 0.0f});
    game.Frames(0.6f);
    game.stick->Release();
    game.Frames(0.2f);
    EXPECT_LT(turned(), 1.0f) << "back at rest in the hand";
  }
  hero->Deflect(true);
  game.Frames(0.2f);
  // Kept for comparison alone and not dereferenced: the wait below needs to tell the new model
  // from the old one.
  const engine::GameObject* spinning = hero->tool->umt.Get();
  hero->EvolveImmediate(ToolType::Tool2);  // the model goes back to its pool mid-spin
  ASSERT_TRUE(game.FramesUntil(0.5f, [&] { return hero->tool->umt.Get() && hero->tool->umt.Get() != spinning; }));
  game.Frames(0.8f);  // past the new model's own arrival spin
  EXPECT_LT(turned(), 1.0f) << "the next model is seated at rest";
}

// The arrival in a new age: the hero is handed back to the joystick, with the world at full speed,
// whatever becomes of the replay at the exit portal.
class Arrival : public HeroEvolution {
 protected:
  // Looks the hero up anew on each check, so it also works in a test that never sets the fixture's
  // hero. Both conditions count: a working stick and a hero out of the portal.
  bool HandedBack(float seconds) {
    return game.FramesUntil(seconds, [&] {
      Player* h = HeroHost::Hero();
      return h && h->joystickEnabled && !h->insidePortal;
    });
  }
};

TEST_F(Arrival, WithoutAReplayTheHeroGrowsOutOfTheLightAndIsHandedBack) {
  ASSERT_NO_FATAL_FAILURE(Boot(2));
  // Boot's 0.2 s are over and the arrival is still under way, so these checks see its held state.
  EXPECT_FALSE(hero->joystickEnabled) << "the arrival holds the stick";
  EXPECT_TRUE(hero->insidePortal);
  EXPECT_EQ(hero->ProgressBar(), nullptr) << "no bars inside the portal";
  ASSERT_TRUE(HandedBack(10.0f)) << logs.Text();
  game.Frames(0.3f);
  EXPECT_FLOAT_EQ(hero->GetTransform().LocalScale().x, 1.0f) << "grown out of the light";
  EXPECT_NE(hero->ProgressBar(), nullptr);
  game.Frames(1.0f);
  EXPECT_NEAR(TimeScale(), 1.0f, 1e-3f) << "the world at full speed";
  EXPECT_EQ(hero->PublicData()->lastSpawnedAge, 2);
  EXPECT_FALSE(logs.Contains("[error]")) << logs.Text();
}

TEST_F(Arrival, WithNoExitPortalTheArrivalSkipsThePan) {
  ASSERT_NO_FATAL_FAILURE(Boot(2));
  World::THIS->OutPortal.Reset();
  // A copy, so that removing points from the world cannot disturb the loop.
  const std::vector<DiscoveryPoint*> points = World::THIS->DiscoveryPoints;
  for (DiscoveryPoint* point : points)
    if (point->GetUnitType() == UnitType::Portal) World::THIS->RemoveDiscoveryPoint(*point);
  // 4 s instead of the 10 s allowed with the portal in place, as there is nothing to pan to.
  ASSERT_TRUE(HandedBack(4.0f)) << logs.Text();
  game.Frames(1.0f);
  EXPECT_NEAR(TimeScale(), 1.0f, 1e-3f);
}

// A replay that never lands its jump (or loads too late) does not keep the hero.
class StuckReplay : public engine::Component, public IArrivalReplay {
 public:
  // Static because the component is created by the template and the test holds no pointer to it.
  // It outlives a test, so it is set to zero before use.
  inline static int jumps = 0;
  // Drops the callback it is given, so the arrival never hears of a landing and has to finish
  // without it.
  void Jump(const glm::vec3&, float, std::function<void()>) override { ++jumps; }
};

TEST_F(Arrival, AReplayThatNeverLandsStillHandsTheHeroBack) {
  GameHost::Options options = game.Options();
  options.level = 2;
  std::string error;
  // Boots the host without waiting for the world, unlike the fixture's Boot, so the replay's
  // template and pool entry can be replaced before the hero arrives.
  ASSERT_TRUE(game.Boot(options, error)) << error;
  game.host->Templates().RegisterTemplate("Test/MiniKidnapSequence", "MiniKidnapSequence",
                                          [](engine::GameObject& root) { root.AddComponent<StuckReplay>(); });
  PoolManager::THIS->poolDatas[static_cast<std::size_t>(Pool::MiniKidnapSequence)].prefab.assetReference =
      "Test/MiniKidnapSequence";
  PoolManager::THIS->poolDatas[static_cast<std::size_t>(Pool::MiniKidnapSequence)].lateLoad = true;
  StuckReplay::jumps = 0;
  // The hero must first be seen inside the portal, so that HandedBack reports the end of the
  // arrival and not a state before it.
  ASSERT_TRUE(game.FramesUntil(5.0f, [] { return HeroHost::Hero() && HeroHost::Hero()->insidePortal; }));
  ASSERT_TRUE(HandedBack(15.0f)) << logs.Text();
  EXPECT_EQ(StuckReplay::jumps, 1) << "the replay was asked to jump at the portal";
  game.Frames(1.0f);
  EXPECT_NEAR(TimeScale(), 1.0f, 1e-3f);
}

}  // namespace
