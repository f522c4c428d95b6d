// The hero's big moments, a frame at a time, in the real headless game's first world: a frame
// during the evolution ceremony (its charge, drums, shaking camera and glowing model, and the
// reveal that ends it), and a frame while the keys fly from the hero into the exit portal and the
// time clock carries the hero toward the next age. The counters tell what the measured frames held
// (ceremonies begun; frames of the keys' flights before the clock started, and of its travel).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "bench/support/BenchGame.h"
#include "game/guidance/OnboardingData.h"
#include "game/guidance/Onboarding.h"
#include "game/units/Player.h"
#include "game/units/Portal.h"
#include "game/world/Building.h"
#include "game/world/DiscoveryPoint.h"
#include "game/world/LevelManager.h"
#include "game/world/Room.h"
#include "game/world/World.h"

namespace {

constexpr int kWarmUpFrames = 120;
// Frames measured from the moment the hero stands in the portal: the keys' flights, then the
// clock's travel, ending before the next age loads.
constexpr int kTravelFrames = 200;

Player* Hero() { return World::THIS ? dynamic_cast<Player*>(World::THIS->player.Get()) : nullptr; }
Portal* ThePortal() { return World::THIS ? dynamic_cast<Portal*>(World::THIS->OutPortal.Get()) : nullptr; }

void BM_CeremonyFrame(benchmark::State& state) {
  BenchGame game;
  Player* hero = game.Ok() ? Hero() : nullptr;
  if (!hero) {
    state.SkipWithError("the game did not start");
    return;
  }
  for (int i = 0; i < kWarmUpFrames; ++i) game.Frame();
  int ceremonies = 0;
  for (auto _ : state) {
    if (!hero->evolving) {
      // Evolving into the tool it holds plays the whole ceremony again.
      state.PauseTiming();
      hero->EvolveTo(hero->GetToolType(), true);
      ++ceremonies;
      state.ResumeTiming();
    }
    game.Frame();
  }
  state.counters["ceremonies"] = ceremonies;
}
BENCHMARK(BM_CeremonyFrame)->Unit(benchmark::kMicrosecond);

// The first world finished as a player finishes it: the base room full (its light reaches the
// portal), both outposts filled (a key each), the age's last tool in hand; then the hero steps
// into the portal, which takes the keys.
bool ReachThePortal(BenchGame& game) {
  if (OnboardingData* steps = OnboardingExtensions::Saved()) std::fill(steps->states.begin(), steps->states.end(), false);
  World* world = World::THIS;
  auto* base = world ? dynamic_cast<Room*>(world->LastRoom()) : nullptr;
  if (!base) return false;
  for (int deposit = 0; deposit < 50 && !base->IsComplete(); ++deposit)
    base->OnTransaction(nullptr, std::max(base->TotalMax() - base->TotalCurrent(), 1), false, false);
  for (int i = 0; i < 300 && !ThePortal(); ++i) game.Frame();
  const std::vector<DiscoveryPoint*> points = world->DiscoveryPoints;
  for (DiscoveryPoint* point : points)
    if (point->GetUnitType() == UnitType::Outpost) point->Discover();
  for (Unit* outpost : std::vector<Unit*>(world->outposts))
    if (auto* building = dynamic_cast<Building*>(outpost)) building->AutoComplete();
  for (int i = 0; i < 120; ++i) game.Frame();
  Player* hero = Hero();
  Portal* portal = ThePortal();
  if (!hero || !portal) return false;
  hero->EvolveImmediate(LevelManager::MaxToolOfWorld);
  hero->SetFlatPosition(portal->Position());
  for (int i = 0; i < 120 && !portal->interacted; ++i) game.Frame();
  return portal->interacted;
}

void BM_TravelFrame(benchmark::State& state) {
  BenchGame game;
  if (!game.Ok() || !ReachThePortal(game)) {
    state.SkipWithError("the hero did not reach the portal");
    return;
  }
  const int level = LevelManager::CurrentLevelIndex();
  int flying = 0, travelling = 0;
  for (auto _ : state) {
    game.Frame();
    const Portal* portal = ThePortal();
    if (portal && portal->Travelling())
      ++travelling;
    else if (travelling == 0)
      ++flying;
  }
  state.counters["keyFlightFrames"] = flying;
  state.counters["travelFrames"] = travelling;
  state.counters["nextAgeLoaded"] = LevelManager::CurrentLevelIndex() != level ? 1 : 0;
}
BENCHMARK(BM_TravelFrame)->Iterations(kTravelFrames)->Unit(benchmark::kMicrosecond);

}  // namespace
