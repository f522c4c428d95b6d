#include "app/sim/bot/PlayerBot.h"

#include <cmath>
#include <sstream>

#include "app/sim/bot/BotReport.h"
#include "app/sim/bot/BotStick.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"
#include "game/units/Portal.h"
#include "game/world/Building.h"
#include "game/world/IWorldLinks.h"
#include "game/world/LevelManager.h"
#include "game/world/OutpostData.h"
#include "game/world/Room.h"
#include "game/world/World.h"
#include "game/world/Zoner.h"

namespace {

// How often the bot looks again at what to do (a person does not change their mind every frame).
constexpr double kChoiceInterval = 0.5;
// Closer than this to its target, the hero stands and lets its sensor take over.
constexpr float kArrived = 0.6f;
// Held toward its target, a hero that moves less than this in the time below is blocked, and
// steps aside for the detour time.
constexpr float kBlockedMove = 0.1f;
constexpr double kBlockedTime = 1.0;
constexpr double kDetourTime = 0.8;
// Steps along a way that must stay in the light.
constexpr float kPathStep = 1.0f;

// How long each phase may go without progress (the hero's load changing, or the hero coming
// closer to where it goes) before the bot gives up, in seconds of real play.
double PatienceOf(PlayerBot::Phase phase) {
  switch (phase) {
    case PlayerBot::Phase::Loading: return 180.0;
    case PlayerBot::Phase::Respawn: return 30.0;
    case PlayerBot::Phase::Regrowth: return 600.0;
    case PlayerBot::Phase::Portal: return 120.0;
    case PlayerBot::Phase::Harvest:
    case PlayerBot::Phase::Deposit: return 60.0;
  }
  return 60.0;
}

// An age the bot has not finished after this long is a stuck run, whatever each phase says.
constexpr double kAgeLimit = 90.0 * 60.0;

std::string Where(const glm::vec2& p) {
  std::ostringstream out;
  out.precision(1);
  out << std::fixed << "(" << p.x << ", " << p.y << ")";
  return out.str();
}

}  // namespace

const char* PlayerBot::PhaseName(Phase phase) {
  switch (phase) {
    case Phase::Loading: return "loading";
    case Phase::Harvest: return "harvest";
    case Phase::Deposit: return "deposit";
    case Phase::Portal: return "portal";
    case Phase::Regrowth: return "regrowth";
    case Phase::Respawn: return "respawn";
  }
  return "?";
}

double PlayerBot::Now() const { return GetScene().GetTime().UnscaledTotalTime(); }

void PlayerBot::Fail(const std::string& why) {
  if (Failed() || completed_) return;
  failure_ = why;
  if (BotStick* stick = stick_.Get()) stick->Release();
}

void PlayerBot::Update() {
  if (Done()) return;
  const double now = Now();
  World* world = World::THIS;
  Player* hero = world ? TakeHero(*world) : nullptr;
  if (!world || !hero || !hero->PublicData()) {
    Enter({Phase::Loading, nullptr, "the world to load"}, now);
    CheckProgress(hero, now);
    return;
  }
  FollowAges(*world, *hero);
  if (Done()) return;
  CountEvents(*hero);
  if (report && level_ > 0 && now - report->Current().startedAt > kAgeLimit) {
    Fail("age " + std::to_string(level_) + " is not finished after " + std::to_string(static_cast<int>(kAgeLimit / 60)) +
         " minutes, in phase " + PhaseName(phase_) + " waiting for " + waitingFor_ + " (" + WorldSummary() + ")");
    return;
  }
  if (now >= nextChoice_ || !target_.Get()) {
    nextChoice_ = now + kChoiceInterval;
    CountBase(*world);
    Enter(Choose(*world, *hero), now);
  }
  Steer(*hero, {phase_, target_.Get(), waitingFor_});
  CheckProgress(hero, now);
}

// The bot's thumb goes on the hero's stick (the hero of a new world is a new binding).
Player* PlayerBot::TakeHero(World& world) {
  auto* hero = dynamic_cast<Player*>(world.player.Get());
  if (!hero) return nullptr;
  BotStick* stick = stick_.Get();
  if (!stick || &stick->Owner() != &hero->Owner()) {
    stick = hero->Owner().GetComponent<BotStick>();
    if (!stick) stick = &hero->Owner().AddComponent<BotStick>();
    stick_ = engine::Handle<BotStick>(stick);
  }
  if (hero->joystick.Get() != stick) hero->joystick = *stick;
  return hero;
}

// A new level loaded starts a new age in the report; the level asked for ends the run, and so
// does the last age's portal once its clock has run.
void PlayerBot::FollowAges(World& world, Player& hero) {
  const int level = LevelManager::CinematicLevel ? 0 : LevelManager::CurrentLevelIndex();
  if (level != level_) {
    level_ = level;
    sawTravel_ = false;
    lastTool_ = static_cast<int>(hero.GetToolType());
    lastKeys_ = hero.PublicData() ? hero.PublicData()->key : 0;
    wasAlive_ = hero.IsAlive;
    if (report) report->BeginAge(level, Now());
    if (untilLevel && level >= *untilLevel) {
      completed_ = true;
      if (BotStick* stick = stick_.Get()) stick->Release();
      return;
    }
  }
  const Portal* portal = asPortal_(world.OutPortal.Get());
  if (portal && portal->Travelling()) sawTravel_ = true;
  // The last age has no next one: its portal's clock running out is the end of the game.
  if (!untilLevel && level_ == LevelManager::kLastPlayableLevel && sawTravel_ && portal && !portal->Travelling() &&
      portal->interacted) {
    if (report) report->FinishAge(Now());
    completed_ = true;
    if (BotStick* stick = stick_.Get()) stick->Release();
  }
}

// What a player would notice: a death, a new tool, a key on the counter, a load handed over.
void PlayerBot::CountEvents(Player& hero) {
  if (!report) return;
  BotReport::Age& age = report->Current();
  if (wasAlive_ && !hero.IsAlive) ++age.deaths;
  wasAlive_ = hero.IsAlive;
  const int tool = static_cast<int>(hero.GetToolType());
  if (hero.IsAlive && lastTool_ >= 0 && tool > lastTool_) age.evolutions += tool - lastTool_;
  if (hero.IsAlive) lastTool_ = tool;
  const int keys = hero.PublicData() ? hero.PublicData()->key : 0;
  if (keys > lastKeys_) age.keys += keys - lastKeys_;
  lastKeys_ = keys;
}

// Workers and finished farms only come and stay within an age, so a look when the bot chooses
// what to do next (a few times a second) finds as many as a look every frame would.
void PlayerBot::CountBase(const World& world) {
  if (!report) return;
  BotReport::Age& age = report->Current();
  int workers = 0;
  int farms = 0;
  for (const Unit* unit : world.Units) {
    if (!unit) continue;
    if (unit->GetUnitType() == UnitType::Minion) ++workers;
    if (unit->GetUnitType() == UnitType::Farm) {
      if (const Building* farm = asBuilding_(unit); farm && farm->IsComplete()) ++farms;
    }
  }
  age.workers = std::max(age.workers, workers);
  age.farms = std::max(age.farms, farms);
}

PlayerBot::Choice PlayerBot::Choose(World& world, Player& hero) const {
  if (!hero.IsAlive) return {Phase::Respawn, nullptr, "the hero to come back"};
  auto* portal = dynamic_cast<Portal*>(world.OutPortal.Get());
  const bool lastTool = static_cast<int>(hero.GetToolType()) >= static_cast<int>(IWorldLinks::Get().MaxToolOfWorld());
  const int keys = hero.PublicData() ? hero.PublicData()->key : 0;
  // The opening scene is a chase to its portal; later ages open theirs with keys and the last tool.
  if (LevelManager::CinematicLevel) return {Phase::Portal, portal, "the opening scene's portal"};
  if (portal && lastTool && (portal->IsComplete() || keys >= portal->RequiredKeyAmount())) {
    // The age's tools and keys are in hand: what is left to build in the age's room is built, each
    // load handed over whole, and then the portal. (A load half handed over used to send the bot
    // back to harvest, so whether it went on building or left for the portal hung on where its
    // load happened to run out, and an age's length on that.) Earlier ages' rooms are left as
    // they are: a player builds where the age is played.
    auto* room = dynamic_cast<Room*>(world.LastRoom());
    if (Building* building = room && room->IsDiscovered() ? room->GetFillableBarrackOrFarm() : nullptr) {
      const bool handingOver = phase_ == Phase::Deposit && target_.Get() == building;
      if (hero.IsCapacityFull() || (handingOver && hero.CurrentAmount() > 0))
        return {Phase::Deposit, building, "the load to go in"};
      if (Unit* node = HarvestTarget(world, hero)) return {Phase::Harvest, node, "the node to yield"};
      if (hero.CurrentAmount() > 0) return {Phase::Deposit, building, "the load to go in"};
      return {Phase::Regrowth, world.LastRoom(), "a node to grow back"};
    }
    return {Phase::Portal, portal, "the portal's clock"};
  }
  if (hero.IsCapacityFull()) {
    if (Unit* building = DepositTarget(world, hero)) return {Phase::Deposit, building, "the load to go in"};
    if (portal && lastTool) return {Phase::Portal, portal, "keys for the portal"};
    return {Phase::Deposit, nullptr, "somewhere the full load can go"};
  }
  if (Unit* node = HarvestTarget(world, hero)) return {Phase::Harvest, node, "the node to yield"};
  if (hero.CurrentAmount() > 0)
    if (Unit* building = DepositTarget(world, hero)) return {Phase::Deposit, building, "the load to go in"};
  if (portal && lastTool) return {Phase::Portal, portal, "keys for the portal"};
  return {Phase::Regrowth, world.LastRoom(), "a node to grow back"};
}

// Where a load helps most: the age's room while it is unfinished (it unlocks the tools), then the
// nearest outpost still short (each gives a key), then a farm or barrack still to build.
Unit* PlayerBot::DepositTarget(World& world, const Player& hero) const {
  if (Unit* room = world.LastRoom())
    if (const auto* building = dynamic_cast<const Building*>(room); building && !building->IsComplete()) return room;
  // An outpost the onboarding has not shown yet is not there for a player.
  if (Unit* outpost = world.GetClosestAvailableOutpost(hero.PositionXZ()))
    if (outpost->Owner().ActiveInHierarchy() && LitPath(world, hero.PositionXZ(), outpost->PositionXZ())) return outpost;
  if (Building* building = world.GetFillableBarrackOrFarm()) return building;
  return nullptr;
}

// The nearest node the hero's tool can take, if the way to it stays in the light.
Unit* PlayerBot::HarvestTarget(World& world, const Player& hero) const {
  const glm::vec2 at = hero.PositionXZ();
  Unit* best = nullptr;
  float bestDistance = 1e9f;
  for (Unit* node : world.resources) {
    if (!node || !node->Owner().ActiveInHierarchy() || !World::IsHarvestableBy(*node, hero)) continue;
    const float distance = glm::length(node->PositionXZ() - at);
    if (distance >= bestDistance || !LitPath(world, at, node->PositionXZ())) continue;
    best = node;
    bestDistance = distance;
  }
  return best;
}

bool PlayerBot::InTheLight(const World& world, glm::vec2 point) const {
  const auto lit = [&](const std::vector<Unit*>& zoners) {
    for (const Unit* unit : zoners)
      if (const Zoner* zoner = asZoner_(unit))
        if (glm::length(zoner->PositionXZ() - point) < zoner->CurrentRadius() - 0.5f) return true;
    return false;
  };
  return lit(world.rooms) || lit(world.outposts);
}

bool PlayerBot::LitPath(const World& world, glm::vec2 from, glm::vec2 to) const {
  const float length = glm::length(to - from);
  const int steps = std::max(1, static_cast<int>(std::ceil(length / kPathStep)));
  for (int i = 1; i <= steps; ++i)
    if (!InTheLight(world, from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)))) return false;
  return true;
}

// Toward the target until the hero's sensor takes it on, then still.
void PlayerBot::Steer(Player& hero, const Choice& choice) {
  BotStick* stick = stick_.Get();
  if (!stick) return;
  Unit* target = choice.target;
  if (!hero.IsAlive || !target || choice.phase == Phase::Loading || choice.phase == Phase::Respawn) {
    stick->Release();
    return;
  }
  const glm::vec2 toward = target->PositionXZ() - hero.PositionXZ();
  const bool engaged = hero.CurrentInteractedUnit.Get() == target;
  // A portal is walked into; anything else is worked from where the sensor takes it on.
  if ((engaged && choice.phase != Phase::Portal) || glm::length(toward) < kArrived) {
    stick->Release();
    return;
  }
  // Held toward the target without moving, the hero is up against something (a shut portal's
  // planks): it steps aside for a moment, as a person would walk round it.
  const double now = Now();
  const glm::vec2 at = hero.PositionXZ();
  if (now < detourUntil_) {
    stick->Hold(detour_);
    return;
  }
  if (glm::length(at - blockedAt_) > kBlockedMove) {
    blockedAt_ = at;
    blockedSince_ = now;
  } else if (now - blockedSince_ > kBlockedTime) {
    const glm::vec2 ahead = glm::normalize(toward);
    detour_ = glm::vec2(-ahead.y, ahead.x) * (detourLeft_ ? 1.0f : -1.0f);
    detourLeft_ = !detourLeft_;
    detourUntil_ = now + kDetourTime;
    blockedSince_ = now;
    stick->Hold(detour_);
    return;
  }
  stick->Hold(glm::normalize(toward));
}

void PlayerBot::Enter(const Choice& choice, double now) {
  if (choice.phase == phase_ && choice.target == target_.Get()) return;
  if (report) {
    if (choice.phase == Phase::Regrowth)
      report->BeginRegrowthWait(now);
    else
      report->EndRegrowthWait(now);
  }
  if (phase_ == Phase::Deposit && choice.phase != Phase::Deposit && report) ++report->Current().deposits;
  phase_ = choice.phase;
  target_ = choice.target ? engine::Handle<Unit>(choice.target) : engine::Handle<Unit>();
  waitingFor_ = choice.waitingFor;
  phaseStart_ = now;
  lastProgress_ = now;
  closest_ = 1e9f;
}

// What the bot knew of the age when it stopped: its tools, outposts, keys and portal.
std::string PlayerBot::WorldSummary() const {
  std::ostringstream out;
  World* world = World::THIS;
  if (!world) return "no world";
  const auto* hero = dynamic_cast<const Player*>(world->player.Get());
  if (hero)
    out << "tool " << static_cast<int>(hero->GetToolType()) + 1 << " of "
        << static_cast<int>(IWorldLinks::Get().MaxToolOfWorld()) + 1 << ", keys held "
        << (hero->PublicData() ? hero->PublicData()->key : 0);
  int discovered = 0;
  int shown = 0;
  int complete = 0;
  for (const Unit* outpost : world->outposts)
    if (const auto* record = outpost ? outpost->DataAs<OutpostData>() : nullptr) {
      discovered += record->discovered ? 1 : 0;
      shown += outpost->Owner().ActiveInHierarchy() ? 1 : 0;
      complete += record->IsComplete() ? 1 : 0;
    }
  out << "; outposts " << world->outposts.size() << " (" << discovered << " discovered, " << shown << " shown, " << complete
      << " complete)";
  if (const auto* portal = dynamic_cast<const Portal*>(world->OutPortal.Get()))
    out << "; portal needs " << portal->RequiredKeyAmount() << " more keys";
  else
    out << "; no portal";
  if (const auto* room = dynamic_cast<const Building*>(world->LastRoom()))
    out << "; room " << room->TotalCurrent() << "/" << room->TotalMax();
  return out.str();
}

// Progress is the load changing or the hero closing on its target; a phase that goes without
// either for longer than its patience stops the run, saying where the hero stood.
void PlayerBot::CheckProgress(const Player* alive, double now) {
  const int amount = alive ? alive->CurrentAmount() : 0;
  if (amount != lastAmount_) {
    lastAmount_ = amount;
    lastProgress_ = now;
  }
  if (Unit* target = target_.Get(); target && alive) {
    const float distance = glm::length(target->PositionXZ() - alive->PositionXZ());
    if (distance < closest_ - 0.25f) {
      closest_ = distance;
      lastProgress_ = now;
    }
  }
  if (now - lastProgress_ <= PatienceOf(phase_)) return;
  std::ostringstream why;
  why << "stuck in phase " << PhaseName(phase_) << " for " << static_cast<int>(now - phaseStart_) << " s";
  if (alive) {
    why << ", the hero at " << Where(alive->PositionXZ()) << " carrying " << amount << "/" << alive->CumulativeCapacity();
    const Unit* engaged = alive->CurrentInteractedUnit.Get();
    why << (engaged ? ", engaged with " + engaged->Owner().Name() + " at " + Where(engaged->PositionXZ()) : ", engaged with nothing");
    if (!alive->joystickEnabled) why << ", its stick off";
  }
  if (Unit* target = target_.Get())
    why << ", going for " << target->Owner().Name() << " at " << Where(target->PositionXZ());
  else
    why << ", with nothing to go for";
  why << ", waiting for " << waitingFor_ << " (level " << level_ << "; " << WorldSummary() << ")";
  Fail(why.str());
}
