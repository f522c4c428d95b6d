/*
 * Works out when a taken collectable returns and which pooled model shows it, with StampReborn
 * writing the two times that the other time methods read.
 */
#include "game/units/CollectableData.h"

#include <algorithm>
#include <cmath>

#include "engine/Clock.h"
#include "game/world/World.h"

namespace {
constexpr double kRelockSeconds = 90.0;
}  // namespace

int CollectableData::TimeLeft() const {
  return static_cast<int>(std::ceil(engine::Clock::TicksToSeconds(rebornAt - World::LastNowInTicks)));
}

std::pair<std::int64_t, std::int64_t> CollectableData::RebornTimeInfo() const {
  return World::SpawnTimePercent(rebornAt, consumedAt);
}

bool CollectableData::RebornTimeIsPassed() const {
  const auto [passed, wait] = RebornTimeInfo();
  return passed >= wait;
}

void CollectableData::StampReborn() {
  consumedAt = World::LastNowInTicks;
  rebornAt = consumedAt + engine::Clock::SecondsToTicks(kRelockSeconds);
}

Pool CollectableData::ModelPoolKey(int houseLevel) const {
  // Swords and piles come in one model per age; the gem is the same everywhere.
  const int offset = std::clamp(houseLevel, 1, 5) - 1;
  // The arithmetic needs the five Pool entries of each type to stand consecutively in age order:
  // level 3 gives offset 2, CollectSword1 plus 2, and level 9 is clamped to 5, offset 4.
  switch (collectableType) {
    case CollectableType::CollectSword: return static_cast<Pool>(static_cast<int>(Pool::CollectSword1) + offset);
    case CollectableType::CollectResource: return static_cast<Pool>(static_cast<int>(Pool::CollectResource1) + offset);
    default: return PoolFromName(EnumName(collectableType)).value_or(Pool::Image);
  }
}
