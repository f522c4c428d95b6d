/*
 * Keeps the house's list of rooms, which SetData fills from the saved records and OnDespawn
 * empties. Searches and totals walk that list in record order and pass over handles that no longer
 * lead to a Room. OnboardFirstDeploy and the two unlock methods reach the house through
 * World::THIS instead, and the unlocks write to its saved record.
 */
#include "game/units/House.h"

#include <algorithm>

#include "engine/Log.h"
#include "game/foundation/GameDataExtensions.h"
#include "game/foundation/LevelManagerBase.h"
#include "game/guidance/AnalyticsManager.h"
#include "game/units/Evolver.h"
#include "game/world/Building.h"
#include "game/world/IWorldLinks.h"
#include "game/world/Room.h"
#include "game/world/World.h"

Unit* House::LastRoom() const { return rooms.empty() ? nullptr : rooms.back().Get(); }

ToolType House::MinToolOfWorld() { return IWorldLinks::Get().MinToolOfWorld(); }

ToolType House::MaxToolOfWorld() { return IWorldLinks::Get().MaxToolOfWorld(); }

ToolType House::MaxToolTypeUnlocked() { return Evolver::MaxToolTypeUnlocked(); }

int House::BaseCapacity(ToolType toolType) { return GameDataExtensions::ToolBaseData(toolType).baseCapacity; }

int House::CumulativeCapacityInWorld(ToolType toolType) { return Evolver::CumulativeCapacityInWorld(toolType); }

// The first room in list order with a building to offer wins, so earlier rooms are served before
// later ones.
Building* House::GetDeployableBuilding() const {
  for (const auto& handle : rooms)
    if (auto* room = dynamic_cast<Room*>(handle.Get()))
      if (Building* building = room->GetDeployableBuilding()) return building;
  return nullptr;
}

Unit* House::GetDeployableRoom() const {
  for (const auto& handle : rooms)
    if (auto* room = dynamic_cast<Room*>(handle.Get()); room && room->IsDiscovered() && !room->IsComplete()) return room;
  return nullptr;
}

void House::MakeVisuallyEnabled() {
  for (const auto& handle : rooms)
    if (auto* room = dynamic_cast<Room*>(handle.Get())) room->MakeVisuallyEnabled();
  // Only the last room raises a marker. The cast gives null for an empty house, which then raises
  // none.
  if (auto* last = dynamic_cast<Room*>(LastRoom())) last->WaypointTo();
}

void House::OnboardToRoom(Onboarding step, int roomIndex) {
  if (roomIndex < 0 || roomIndex >= static_cast<int>(rooms.size())) return;
  if (Unit* room = rooms[static_cast<std::size_t>(roomIndex)].Get()) room->OnboardToThis(step, nullptr);
}

namespace {

struct Totals {
  int max = 0;
  int current = 0;
  int rooms = 0;
};

// The rooms from the current age's place in the house to the last one.
Totals SumRooms(const std::vector<engine::Handle<Unit>>& rooms) {
  Totals totals;
  // A level index of 3 starts the sum at room 2; indexes 0 and 1 both start at room 0. A start
  // beyond the list leaves all totals at zero.
  const int first = std::max(LevelManagerBase::CurrentLevelIndex() - 1, 0);
  for (std::size_t i = static_cast<std::size_t>(first); i < rooms.size(); ++i) {
    const auto* room = dynamic_cast<const Room*>(rooms[i].Get());
    if (!room) continue;
    const int max = room->TotalMax();
    totals.max += max;
    // A complete room counts as full whatever its stored amount, and an overfilled one is capped
    // so that it cannot cover for another. Rooms of 100 (complete, holding 80) and 50 (holding 70)
    // give 150 of 150.
    totals.current += room->IsComplete() ? max : std::min(room->TotalCurrent(), max);
    ++totals.rooms;
  }
  return totals;
}

}  // namespace

int House::TotalMax() const { return SumRooms(rooms).max; }

int House::TotalCurrent() const { return SumRooms(rooms).current; }

float House::TotalPercent() const {
  const Totals totals = SumRooms(rooms);
  // With nothing to fill the answer is 0, which avoids dividing by zero.
  return totals.max > 0 ? static_cast<float>(totals.current) / static_cast<float>(totals.max) : 0.0f;
}

bool House::IsTotalComplete() const {
  const Totals totals = SumRooms(rooms);
  // The room count matters: with no rooms, 0 >= 0 would call an empty house complete.
  return totals.rooms > 0 && totals.current >= totals.max;
}

void House::SetData(std::shared_ptr<UnitData> data) {
  // Read before the move below empties `data`. A record of another type leaves this null, and the
  // house then spawns no rooms.
  houseData = dynamic_cast<HouseData*>(data.get());
  rooms.clear();
  Structure::SetData(std::move(data));
  World* world = World::THIS;
  if (!world || !houseData) return;
  // A copy: a room may add records while it spawns.
  const std::vector<std::shared_ptr<RoomData>> records = houseData->roomDatas;
  for (const auto& record : records) {
    if (!record) continue;
    Unit* room = world->SpawnUnit(record);
    if (!room) {
      engine::Log::Error("House: a room record spawned no room");
      continue;
    }
    // Failed records are skipped, so an index into rooms can differ from the record's index in
    // roomDatas.
    rooms.emplace_back(room);
  }
  // The next resource is foreshadowed nearest the newest room, which is known only now.
  world->ForeshadowNextResource();
}

void House::OnDespawn() {
  rooms.clear();
  Structure::OnDespawn();
}

void House::OnboardFirstDeploy() {
  World* world = World::THIS;
  if (!world) return;
  // The rooms show and the last of them raises the house's marker on the game screen, so a
  // player who walks off with the first load is shown the way back.
  if (auto* house = dynamic_cast<House*>(world->House.Get())) {
    house->MakeVisuallyEnabled();
  } else {
    for (Unit* unit : world->rooms)
      if (auto* room = dynamic_cast<Building*>(unit)) room->MakeVisuallyEnabled();
  }
  // The step always points at the world's first room, whichever branch above showed the rooms.
  if (!world->rooms.empty()) world->rooms.front()->OnboardToThis(Onboarding::Deploy, nullptr);
}

bool House::UnlockNextTool() {
  World* world = World::THIS;
  Unit* house = world ? world->House.Get() : nullptr;
  HouseData* record = house ? house->DataAs<HouseData>() : nullptr;
  if (!record) return false;
  const int next = static_cast<int>(record->maxToolTypeUnlocked) + 1;
  // Checked before the record is written, so the saved tool never steps past the world's last one.
  // If the last is 5, a saved 4 becomes 5 and returns true; the next call finds 6 and returns
  // false with the record unchanged.
  if (next > static_cast<int>(IWorldLinks::Get().MaxToolOfWorld())) return false;
  record->maxToolTypeUnlocked = static_cast<ToolType>(next);
  if (AnalyticsManager* analytics = AnalyticsManager::THIS) analytics->WorldToolUnlocked(record->maxToolTypeUnlocked);
  return true;
}

void House::UnlockTool(ToolType toolType) {
  World* world = World::THIS;
  Unit* house = world ? world->House.Get() : nullptr;
  // Sets the tool outright, so unlike UnlockNextTool it can skip steps or go back, and it reports
  // nothing to analytics. Without a house record the call does nothing.
  if (HouseData* record = house ? house->DataAs<HouseData>() : nullptr) record->maxToolTypeUnlocked = toolType;
}
