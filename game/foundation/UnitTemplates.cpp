#include "game/foundation/UnitTemplates.h"

#include <algorithm>
#include <string>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/physics/CircleCollider.h"
#include "game/foundation/Layer.h"
#include "game/foundation/LevelManagerBase.h"
#include "game/foundation/PoolManager.h"
#include "game/units/CollectableData.h"
#include "game/units/CreatureData.h"
#include "game/units/EvolverData.h"
#include "game/units/House.h"
#include "game/units/PickableData.h"
#include "game/units/RivalTemplates.h"
#include "game/units/UnlockerData.h"
#include "game/units/WorkerTemplates.h"
#include "game/world/Building.h"
#include "game/world/DiscoveryPoint.h"
#include "game/world/Discoverer.h"
#include "game/world/LevelManager.h"
#include "game/world/Outpost.h"
#include "game/world/Proxy.h"
#include "game/world/Room.h"
#include "game/world/Zone.h"

namespace {

// The pool named like an enumeration value, or none when no such pool exists.
template <class E>
Pool PoolNamedLike(E value) {
  return PoolFromName(EnumName(value)).value_or(Pool::Image);
}

// `key` when its pool has a template to spawn from, else none (no model rather than an error).
Pool IfAuthored(Pool key) {
  const PoolManager* pools = PoolManager::THIS;
  if (!pools || key == Pool::Image || key == Pool::Cross) return Pool::Image;
  const auto index = static_cast<std::size_t>(key);
  return index < pools->poolDatas.size() && !pools->poolDatas[index].prefab.assetReference.empty() ? key : Pool::Image;
}

// The model a unit of a type not yet played shows, chosen from its record as the played classes
// will choose it.
Pool StandInModelKey(const UnitData& record) {
  switch (record.type) {
    case UnitType::Enemy:
      if (const auto* evolver = dynamic_cast<const EvolverData*>(&record)) return PoolNamedLike(evolver->toolType);
      return Pool::Image;
    case UnitType::Creature:
      if (const auto* creature = dynamic_cast<const CreatureData*>(&record)) return PoolNamedLike(creature->creatureType);
      return Pool::Image;
    case UnitType::Pickable:
      if (const auto* pickable = dynamic_cast<const PickableData*>(&record)) return PoolNamedLike(pickable->pickableType);
      return Pool::Image;
    case UnitType::Collectable:
      if (const auto* collectable = dynamic_cast<const CollectableData*>(&record))
        return collectable->ModelPoolKey(LevelManagerBase::CurrentLevelIndex());
      return Pool::Image;
    case UnitType::Unlocker:
      // It shows what it unlocks, as a building still to raise.
      if (const auto* unlocker = dynamic_cast<const UnlockerData*>(&record); unlocker && unlocker->unlockedBuildingData)
        return unlocker->unlockedBuildingData->GetModelKey();
      return Pool::Image;
    case UnitType::Gun: return Pool::Gun1;
    case UnitType::Dragon: return Pool::Dragon1;
    default: return record.GetModelKey();
  }
}

// Stands in for the unit types whose own class is not played yet: it binds its record, stands
// where the record says and shows the record's model. It sends and receives nothing, shows no
// bars and does not react to the hero. Buildings inside rooms are buildings, so it is one too.
class StandInUnit : public Building {
 public:
  Pool GetSpawnKey() const override { return SavedData() ? IfAuthored(StandInModelKey(*SavedData())) : Pool::Image; }
  bool ShouldSkipSpawn() const override { return buildingData ? Building::ShouldSkipSpawn() : false; }
  bool ShouldSkipProgressbarSpawn() const override { return true; }
  bool ShouldSkipLevelBarSpawn() const override { return true; }
  bool CanSend() const override { return false; }
  bool CanReceive() const override { return false; }
  void OnInteractionBeginByOtherUnit(Unit& unit) override { (void)unit; }
  void OnInteractionEndByOtherUnit(Unit& unit) override { (void)unit; }
  void OnTransaction(Unit* otherTransactor, int amount, bool transactional, bool rv) override {
    (void)otherTransactor, (void)amount, (void)transactional, (void)rv;
  }
};

// Footprint radius of each unit type's collider on the ground (what sensors touch).
float FootprintOf(Pool key) {
  switch (key) {
    case Pool::Room: return 3.0f;
    case Pool::Outpost:
    case Pool::Portal:
    case Pool::Farm:
    case Pool::Barrack:
    case Pool::Unlocker: return 1.6f;
    case Pool::Effigy:
    case Pool::Dragon: return 1.2f;
    case Pool::Resource: return 0.8f;
    default: return 0.5f;
  }
}

// A trigger disc on its own child, on `layer`.
engine::CircleCollider& TriggerChild(engine::GameObject& root, const char* name, Layer layer) {
  engine::GameObject& child = root.CreateChild(name);
  child.SetLayer(LayerIndex(layer));
  auto& disc = child.AddComponent<engine::CircleCollider>(0.0f);
  disc.SetTrigger(true);
  return disc;
}

// The unit's own collider on its root object: a trigger, so the hero can stand in a room's ring
// or beside a node while its sensor counts it.
template <class T>
T& UnitRoot(engine::GameObject& root, Pool key) {
  T& unit = root.AddComponent<T>();
  auto& collider = root.AddComponent<engine::CircleCollider>(FootprintOf(key));
  collider.SetTrigger(true);
  unit.unitCollider = &collider;
  return unit;
}

// A zone's light, its safe-area disc and the reach that reveals what its light touches.
void AddZoneParts(engine::GameObject& root, Zoner& zoner) {
  zoner.radialMask = &root.AddComponent<RadialMask>();
  engine::CircleCollider& zoneDisc = TriggerChild(root, "Zone", Layer::Zone);
  Zone& zone = zoneDisc.Owner().AddComponent<Zone>();
  zone.thisTransform = &zoneDisc.Owner();
  zone.sphereCollider = &zoneDisc;
  zoner.zone = &zone;
  engine::CircleCollider& reach = TriggerChild(root, "Discoverer", Layer::Descoverer);
  Discoverer& discoverer = reach.Owner().AddComponent<Discoverer>();
  discoverer.sphereCollider = &reach;
  zoner.discoverer = &discoverer;
}

void BuildRoom(engine::GameObject& root) {
  Room& room = UnitRoot<Room>(root, Pool::Room);
  AddZoneParts(root, room);
  engine::CircleCollider& near = TriggerChild(root, "Proxy", Layer::ProxyPlayer);
  near.SetRadius(FootprintOf(Pool::Room) + 2.5f);
  near.Owner().AddComponent<Proxy>().connectedUnit = &room;
  room.proxyCollider = &near;
}

void BuildOutpost(engine::GameObject& root) { AddZoneParts(root, UnitRoot<Outpost>(root, Pool::Outpost)); }

void BuildDiscoveryPoint(engine::GameObject& root) {
  root.SetLayer(LayerIndex(Layer::DiscoveryPoint));
  root.AddComponent<DiscoveryPoint>();
  root.AddComponent<engine::CircleCollider>(0.5f).SetTrigger(true);
}

}  // namespace

void RegisterPoolTemplate(engine::TemplateRegistry& templates, const char* prefix, Pool key,
                          engine::Template::Factory factory) {
  templates.RegisterTemplate(prefix + std::string(PoolName(key)), std::string(PoolName(key)), std::move(factory));
}

void RegisterUnitTemplates(engine::TemplateRegistry& templates, const char* prefix) {
  const auto add = [&](Pool key, engine::Template::Factory factory) {
    RegisterPoolTemplate(templates, prefix, key, std::move(factory));
  };
  for (int i = static_cast<int>(Pool::Resource); i <= static_cast<int>(Pool::Dragon); ++i) {
    const Pool key = static_cast<Pool>(i);
    add(key, [key](engine::GameObject& root) { UnitRoot<StandInUnit>(root, key); });
  }
  add(Pool::Room, BuildRoom);
  add(Pool::Outpost, BuildOutpost);
  add(Pool::House, [](engine::GameObject& root) { root.AddComponent<House>(); });
  add(Pool::DiscoveryPoint, BuildDiscoveryPoint);
  // Until the harvest's own fragments are registered over it: an object that carries nothing.
  add(Pool::Fragment, [](engine::GameObject&) {});
  RegisterRivalTemplates(templates, prefix);
  RegisterWorkerTemplates(templates, prefix);
}
