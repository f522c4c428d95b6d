#pragma once
// A player that plays by itself, through the stick a person holds: it harvests the nearest node
// its tool can take whose way there stays in the light, carries full loads to what the age still
// needs (its room, then the outposts for their keys), and once the keys are there and the age's
// last tool is in hand, builds the room's farms and barracks still open and walks into the exit
// portal. It reads only what
// a player sees or what the world's public queries answer, and never writes a record.
//
// Every phase has a time limit: a bot that stops making progress says where it stood, what it
// went for and what it waited for, and the run fails.
#include <cstdint>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "app/sim/bot/UnitCast.h"
#include "engine/Component.h"
#include "engine/Handle.h"

class BotReport;
class BotStick;
class Building;
class Player;
class Portal;
class Unit;
class World;
class Zoner;

class PlayerBot : public engine::Component {
 public:
  enum class Phase { Loading, Harvest, Deposit, Portal, Regrowth, Respawn };

  /// Stops once this level has loaded; unset plays until the last age's portal has been used.
  std::optional<int> untilLevel;
  /// Where the run's figures go (owned by the program; may be none).
  BotReport* report = nullptr;

  /// The bot finished what it was asked to do.
  bool Completed() const { return completed_; }
  /// The bot gave up; Failure() says where and why.
  bool Failed() const { return !failure_.empty(); }
  const std::string& Failure() const { return failure_; }
  bool Done() const { return Completed() || Failed(); }
  /// The level the bot last saw loaded (0 in the opening scene, -1 before any).
  int Level() const { return level_; }

  static const char* PhaseName(Phase phase);

 protected:
  void Update() override;

 private:
  struct Choice {
    Phase phase = Phase::Loading;
    Unit* target = nullptr;
    /// What the phase waits for, said when it runs out of time.
    const char* waitingFor = "";
  };

  Player* TakeHero(World& world);
  void FollowAges(World& world, Player& hero);
  void CountEvents(Player& hero);
  void CountBase(const World& world);
  Choice Choose(World& world, Player& hero) const;
  Unit* DepositTarget(World& world, const Player& hero) const;
  Unit* HarvestTarget(World& world, const Player& hero) const;
  bool InTheLight(const World& world, glm::vec2 point) const;
  bool LitPath(const World& world, glm::vec2 from, glm::vec2 to) const;
  void Steer(Player& hero, const Choice& choice);
  void Enter(const Choice& choice, double now);
  void CheckProgress(const Player* hero, double now);
  void Fail(const std::string& why);
  std::string WorldSummary() const;
  double Now() const;

  // Asked of every lit zone along every way looked at, and of every unit each frame.
  UnitCast<Zoner> asZoner_;
  UnitCast<Building> asBuilding_;
  UnitCast<Portal> asPortal_;
  engine::Handle<BotStick> stick_;
  Phase phase_ = Phase::Loading;
  engine::Handle<Unit> target_;
  const char* waitingFor_ = "the world to load";
  double phaseStart_ = 0.0;
  /// When the hero last made progress (its load changed, or it came closer to its target).
  double lastProgress_ = 0.0;
  int lastAmount_ = 0;
  float closest_ = 1e9f;
  double nextChoice_ = 0.0;
  /// Walking round what blocks the way.
  glm::vec2 blockedAt_{0.0f};
  double blockedSince_ = 0.0;
  double detourUntil_ = -1.0;
  glm::vec2 detour_{0.0f};
  bool detourLeft_ = true;

  int level_ = -1;
  bool wasAlive_ = false;
  int lastTool_ = -1;
  int lastKeys_ = 0;
  bool sawTravel_ = false;
  bool completed_ = false;
  std::string failure_;
};
