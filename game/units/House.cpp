#include "game/units/House.h"

#include "engine/Log.h"
#include "game/world/Building.h"
#include "game/world/World.h"

Unit* House::LastRoom() const { return rooms.empty() ? nullptr : rooms.back().Get(); }

void House::SetData(std::shared_ptr<UnitData> data) {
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
  for (Unit* unit : world->rooms)
    if (auto* room = dynamic_cast<Building*>(unit)) room->MakeVisuallyEnabled();
  if (!world->rooms.empty()) world->rooms.front()->OnboardToThis(Onboarding::Deploy, nullptr);
}
