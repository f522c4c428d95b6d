#pragma once
// The rules a played game must never break, checked on every frame the bot plays: every unit
// stands somewhere real, hit points stay within their range, the hero carries no more than it
// can (outside a special form) and never less than nothing, and keys are neither made from
// nothing nor lost on their way. A broken rule is added to the report, never asserted.
#include <cstdint>
#include <string>

#include "app/sim/bot/UnitCast.h"

class BotReport;
class Character;
class Player;
class Portal;
class World;

class BotInvariants {
 public:
  /// How long keys may be missing from the hero and the portal (in flight between them) before
  /// they count as lost.
  static constexpr double kKeyFlightLimit = 10.0;

  void Check(std::uint64_t frame, double now, BotReport& report);

 private:
  void CheckKeys(const World& world, std::uint64_t frame, double now, BotReport& report);

  // Asked of every unit on every frame.
  UnitCast<Character> asCharacter_;
  UnitCast<Player> asPlayer_;
  UnitCast<Portal> asPortal_;
  /// The world the key count was last taken in, and what it held then.
  const void* keyWorld_ = nullptr;
  int keyOffset_ = 0;
  double keysShortSince_ = -1.0;
  bool keysReported_ = false;
};
