/*
 * Checks a running game against a few rules and hands each breach to the report as text, so a
 * broken rule never stops the run. Check looks at the active units first, then at the living
 * hero's position and load, and ends with the key count. The unit and hero rules judge one frame
 * alone. CheckKeys instead compares each frame with a baseline kept from earlier ones, so it needs
 * one object kept for the whole run and a `now` that doesn't go backwards.
 */
#include "app/sim/bot/BotInvariants.h"

#include <cmath>
#include <sstream>

#include "app/sim/bot/BotReport.h"
#include "game/units/Character.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"
#include "game/units/Portal.h"
#include "game/units/PortalData.h"
#include "game/world/OutpostData.h"
#include "game/world/World.h"

namespace {

std::string Describe(const Unit& unit) {
  std::ostringstream out;
  out << unit.Owner().Name() << " (" << static_cast<int>(unit.GetUnitType()) << ")";
  return out.str();
}

bool Finite(const glm::vec3& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

}  // namespace

void BotInvariants::Check(std::uint64_t frame, double now, BotReport& report) {
  // Counted before the world is looked up, so a frame without a world still counts as checked.
  report.FrameChecked();
  World* world = World::THIS;
  if (!world) return;
  const auto broken = [&](const Unit& unit, const std::string& what) { report.AddViolation(frame, Describe(unit) + ": " + what); };
  for (const Unit* unit : world->Units) {
    if (!unit || !unit->Owner().ActiveInHierarchy()) continue;
    if (!Finite(unit->Position())) broken(*unit, "its position is not a number");
    if (const Character* character = asCharacter_(unit); character && character->IsAlive) {
      const float hp = character->CurrentHealth();
      // Written as a negated range so that NaN, which fails both comparisons, is reported too. The
      // small slack above the maximum absorbs float rounding.
      if (!(hp >= 0.0f && hp <= character->MaxHealth() + 1e-3f))
        broken(*unit, "hit points " + std::to_string(hp) + " outside 0 to " + std::to_string(character->MaxHealth()));
    }
  }
  if (const Player* hero = asPlayer_(world->player.Get()); hero && hero->IsAlive) {
    if (!Finite(hero->Position())) broken(*hero, "its position is not a number");
    const int amount = hero->CurrentAmount();
    if (amount < 0) broken(*hero, "carries " + std::to_string(amount));
    if (amount > hero->CumulativeCapacity() && !hero->InSpecialForm())
      broken(*hero, "carries " + std::to_string(amount) + " of a capacity of " + std::to_string(hero->CumulativeCapacity()));
  }
  CheckKeys(*world, frame, now, report);
}

// Keys come from complete outposts and go to the portal: what the hero holds and what the portal
// took together follow what the outposts gave, give or take the keys in flight.
void BotInvariants::CheckKeys(const World& world, std::uint64_t frame, double now, BotReport& report) {
  const PlayerData* hero = world.GetPlayerData();
  if (!hero) return;
  int earned = 0;
  for (const Unit* outpost : world.outposts)
    if (const auto* record = outpost ? outpost->DataAs<OutpostData>() : nullptr; record && record->IsComplete()) ++earned;
  int spent = 0;
  if (const Portal* portal = asPortal_(world.OutPortal.Get()); portal && portal->portalData)
    spent = portal->portalData->current;
  // With 5 complete outposts, 2 keys held and 3 in the portal, the balance is 0; while one key is
  // between the two it is -1.
  const int balance = hero->key + spent - earned;
  if (keyWorld_ != world.SavedData().get()) {
    // A new world: whatever it starts with is its own.
    keyWorld_ = world.SavedData().get();
    // The first balance becomes the baseline, so a save that starts with 2 extra keys is held to 2
    // from then on, not to 0.
    keyOffset_ = balance;
    keysShortSince_ = -1.0;
    keysReported_ = false;
    return;
  }
  if (balance > keyOffset_) {
    report.AddViolation(frame, "keys: the hero holds " + std::to_string(hero->key) + " and the portal " +
                                   std::to_string(spent) + ", more than the " + std::to_string(earned) +
                                   " the outposts gave");
    // Raising the baseline reports one surplus once; otherwise the same extra key would be
    // reported on every later frame.
    keyOffset_ = balance;
    return;
  }
  if (balance == keyOffset_) {
    keysShortSince_ = -1.0;
    keysReported_ = false;
    return;
  }
  if (keysShortSince_ < 0.0) keysShortSince_ = now;
  // The timer runs from the first short frame and restarts only after the balance is back at the
  // baseline, so one lasting shortfall gives one report.
  if (!keysReported_ && now - keysShortSince_ > kKeyFlightLimit) {
    keysReported_ = true;
    report.AddViolation(frame, "keys: " + std::to_string(keyOffset_ - balance) + " of the " + std::to_string(earned) +
                                   " the outposts gave are neither held nor in the portal");
  }
}
