/*
 * Works out a node's stock and its timed waits from table rows, the current level and `death`. The
 * static MaxFor and RebornSecondsFor hold the arithmetic, and Max and RebornSeconds feed them live
 * values. The two stamp methods write both timestamps from the world's last tick, the time queries
 * read them back, and Reset zeroes them.
 */
#include "game/units/ResourceData.h"

#include <algorithm>
#include <cmath>

#include "engine/Clock.h"
#include "game/foundation/DVR.h"
#include "game/foundation/GameDataExtensions.h"
#include "game/foundation/LevelManagerBase.h"
#include "game/world/IWorldLinks.h"
#include "game/world/World.h"

namespace {
constexpr double kRvUnlockedSeconds = 40.0;
// The shortest regrowth wait: a node of a kind below the world's weakest tool would otherwise
// come out with a wait in the past (and a regrowth bar that divides by a negative span).
constexpr double kMinRebornSeconds = 1.0;

// Resource types and tool types run in parallel: the tool of the same rank sets the floor.
ToolType ParallelTool(ResourceType type) { return static_cast<ToolType>(static_cast<int>(type)); }
}  // namespace

int ResourceData::MaxFor(int capacity, int toolBaseCapacity, int level, int death) {
  // With capacity 10, tool capacity 6, level 2 and death 3 this gives 3, above the floor of 2; one
  // more death gives 1, so the floor wins.
  const int shrinking = capacity + 1 - level - 2 * death;
  const int floor = static_cast<int>(std::floor(static_cast<double>(toolBaseCapacity) / (level + 0.5)));
  return std::max(shrinking, floor);
}

int ResourceData::Max() const {
  return MaxFor(GameDataExtensions::ResourceBaseData(resourceType).capacity,
                GameDataExtensions::ToolBaseData(ParallelTool(resourceType)).baseCapacity,
                LevelManagerBase::CurrentLevelIndex(), death);
}

bool ResourceData::RebornTimeIsPassed() const { return World::IsTimePassed(rebornAt); }

float ResourceData::RebornTimePercent() const { return static_cast<float>(World::ReminingPercent(rebornAt, consumedAt)); }

int ResourceData::RvTimeLeft() const {
  // Rounding up keeps 0.2 s showing as 1, so zero appears only once the end is reached.
  const double seconds = engine::Clock::TicksToSeconds(rebornAt - World::LastNowInTicks);
  return std::max(0, static_cast<int>(std::ceil(seconds)));
}

float ResourceData::Percent2Scale() const {
  const float minScale = GameDataExtensions::ResourceBaseData(resourceType).minScale;
  return minScale + (1.0f - minScale) * std::clamp(Percent(), 0.0f, 1.0f);
}

int ResourceData::Consume(int amount) {
  // The inner max keeps the clamp's upper bound from falling below its lower one, which would be
  // undefined.
  const int taken = std::clamp(amount, 0, std::max(current, 0));
  current -= taken;
  return taken;
}

void ResourceData::Reset() {
  current = Max();
  rebornAt = 0;
  consumedAt = 0;
}

double ResourceData::RebornSecondsFor(int type, int baseSeconds, int level, int minToolOfWorld, int death) {
  // Type 3, base 20, level 2, weakest tool 2 and death 4 give 0.3 + 20 + 5 + 5 + 4 = 34.3 s.
  const double seconds = type * 0.1 + baseSeconds + (level * 5 - 5) + (type - minToolOfWorld) * 5 + std::min(death, 10);
  return std::max(seconds, kMinRebornSeconds);
}

double ResourceData::RebornSeconds() const {
  return RebornSecondsFor(static_cast<int>(resourceType), DVR::ResourceSapwnTime()->Value(),
                          LevelManagerBase::CurrentLevelIndex(), static_cast<int>(IWorldLinks::Get().MinToolOfWorld()),
                          death);
}

void ResourceData::StampReborn() {
  consumedAt = World::LastNowInTicks;
  // Uses `death` as it stands now; changing it afterwards does not move the stamp.
  rebornAt = consumedAt + engine::Clock::SecondsToTicks(RebornSeconds());
}

void ResourceData::StampRvReborn() {
  consumedAt = World::LastNowInTicks;
  rebornAt = consumedAt + engine::Clock::SecondsToTicks(kRvUnlockedSeconds);
}
