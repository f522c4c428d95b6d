#include "game/foundation/UnitTemplates.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/physics/CircleCollider.h"
#include "game/foundation/Layer.h"
#include "game/units/House.h"
#include "game/units/RivalTemplates.h"
#include "game/units/WorkerTemplates.h"
#include "game/world/DiscoveryPoint.h"
#include "game/world/Discoverer.h"
#include "game/world/Outpost.h"
#include "game/world/Proxy.h"
#include "game/world/Room.h"
#include "game/world/Zone.h"

namespace {

// Footprint radius of a zone owner's collider on the ground (what sensors touch).
float FootprintOf(Pool key) { return key == Pool::Room ? 3.0f : 1.6f; }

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
  // The world's zones and their house, here; every other unit registers from its subsystem's own
  // file (the harvest's, the portal's and the unlockers' from the host, with their model prefixes).
  add(Pool::Room, BuildRoom);
  add(Pool::Outpost, BuildOutpost);
  add(Pool::House, [](engine::GameObject& root) { root.AddComponent<House>(); });
  add(Pool::DiscoveryPoint, BuildDiscoveryPoint);
  RegisterRivalTemplates(templates, prefix);
  RegisterWorkerTemplates(templates, prefix);
}
