/*
 * Runs the live side of a world: turns saved records into pooled units or discovery points, lists
 * the units with side lists of rooms, outposts and resources, and ticks them once a second.
 * SetSavedData switches worlds by tearing down the old units, spawning the new ones and then
 * starting the tick loop. RemoveFromUnits also corrects the index of a running pass, so a unit may
 * leave during a tick. Transfers between units run as routines that charge the sender at departure
 * and credit the receiver on landing. Units are pooled, so delayed work holds handles and compares
 * serials or records before touching one.
 */
#include "game/world/World.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/render/RenderSystem.h"
#include "game/foundation/AudioManagerExtensions.h"
#include "game/foundation/CameraManager.h"
#include "game/foundation/CullManager.h"
#include "game/foundation/GameData.h"
#include "game/foundation/GameDataExtensions.h"
#include "game/foundation/GameManager.h"
#include "game/foundation/PoolManager.h"
#include "game/foundation/SaveManagerCore.h"
#include "game/foundation/SSingleton.h"
#include "game/foundation/VisualData.h"
#include "game/guidance/Onboarding.h"
#include "game/ui/SettingsManager.h"
#include "game/units/DragonData.h"
#include "game/units/Fragment.h"
#include "game/units/HouseData.h"
#include "game/units/Pickable.h"
#include "game/units/PickableData.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"
#include "game/units/ResourceData.h"
#include "game/units/UnitSensor.h"
#include "game/world/DiscoveryPoint.h"
#include "game/world/IResourceFlights.h"
#include "game/world/IWorldLinks.h"
#include "game/world/LevelManager.h"
#include "game/world/OutpostData.h"
#include "game/world/Room.h"
#include "game/world/RoomData.h"

namespace {

// Squared, so limits compared with the result must be squared too.
float DistanceSquared(glm::vec2 a, glm::vec2 b) {
  const glm::vec2 d = a - b;
  return d.x * d.x + d.y * d.y;
}

// Relies on the order of the enumeration: ResourceRV1 and each value after it count as such a
// node, so an ordinary resource type must be placed before it.
bool IsRewardedVideoNode(const ResourceData& record) {
  return static_cast<int>(record.resourceType) >= static_cast<int>(ResourceType::ResourceRV1);
}

// The scene's clock, or the last value when there is no scene to ask.
std::int64_t NowTicks(const engine::Component& anyComponent) { return anyComponent.GetScene().GetClock().NowTicks(); }

template <class T>
void EraseOne(std::vector<T*>& list, const T* item) {
  // Compares addresses without reading the item, and an item that is not listed leaves the list as
  // it was. One erase is enough because the register methods refuse duplicates.
  auto it = std::find(list.begin(), list.end(), item);
  if (it != list.end()) list.erase(it);
}

// A zoner kept across frames: answers only while its unit is in play with the same record.
class ZonerRef {
 public:
  explicit ZonerRef(IZoner& zoner)
      : zoner_(&zoner), unit_(&zoner.ZonerUnit()), serial_(zoner.ZonerUnit().BindingSerial()) {}
  IZoner* Get() const {
    const Unit* unit = unit_.Get();
    return unit && unit->InPlay() && unit->BindingSerial() == serial_ ? zoner_ : nullptr;
  }

 private:
  // A bare pointer into the unit, so it is handed out by Get once the handle and serial have been
  // checked.
  IZoner* zoner_;
  engine::Handle<Unit> unit_;
  std::uint64_t serial_;
};

// Key under which transaction loops run when no game manager is published (bare test worlds).
const int kTransactionOwner = 0;

}  // namespace

Player* World::Hero() { return THIS ? dynamic_cast<Player*>(THIS->player.Get()) : nullptr; }

// ---- binding ----

void World::SetSavedData(std::shared_ptr<WorldData> record) {
  // Each unit holds its own share of its record, so the old units can still be paid and despawned
  // after the old world record is let go here.
  data = std::move(record);
  DespawnAllUnits();
  UnitSensor::Clear();
  // Read before the spawn, so a unit that works out a waiting time while it is being bound does
  // not measure against the previous world's last tick.
  LastNowInTicks = NowTicks(*this);
  if (data) SpawnNewUnits(data->unitDatas);
  if (CullManager* cull = CullManager::THIS) {
    // The cull manager checks the live list; by index, as the list may change between frames.
    const engine::Handle<World> self(this);
    // The callback outlives this call, so it holds a handle and visits nothing once the world is
    // gone.
    cull->Cullables = [self](const std::function<void(ICullable&)>& visit) {
      World* world = self.Get();
      if (!world) return;
      for (std::size_t i = 0; i < world->Units.size(); ++i) visit(*world->Units[i]);
    };
  }
  if (Unit* hero = player.Get()) hero->Owner().SetActive(true);
  StartTicking();
}

// The house is spawned on first use and rebound after that. It is not put into Units here and
// DespawnAllUnits does not reset it, so it carries over from one world to the next.
void World::SetHouseData(std::shared_ptr<HouseData> record) {
  if (!House) {
    engine::GameObject* object = PoolManager::Spawn(Pool::House, unitParent.Get());
    Unit* house = object ? object->GetComponent<Unit>() : nullptr;
    // House stays empty on this path, so the next call tries the pool again; the record passed in
    // is dropped.
    if (!house) {
      engine::Log::Error("World: the House pool gives no unit");
      return;
    }
    House = house;
  }
  House->SetData(std::move(record));
}

void World::SetPlayerData(std::shared_ptr<PlayerData> record) {
  if (Unit* hero = player.Get()) hero->SetData(std::move(record));
}

PlayerData* World::GetPlayerData() const {
  Unit* hero = player.Get();
  return hero ? hero->DataAs<PlayerData>() : nullptr;
}

// ---- spawning and registry ----

Unit* World::JustSpawnUnit(std::shared_ptr<UnitData> unitData) {
  if (!unitData) return nullptr;
  // The pool is found by the name of the type, so a new unit type needs a pool of the same name;
  // without one the key falls back to Image.
  const Pool key = unitData->TypePoolKey();
  engine::GameObject* object = PoolManager::Spawn(key, unitParent.Get());
  if (!object) return nullptr;
  Unit* unit = object->GetComponent<Unit>();
  if (!unit) {
    engine::Log::Error("World: a clone of pool ", PoolName(key), " carries no unit");
    // The clone goes back under the key it was spawned with, so a wrongly set up pool does not
    // leave stray objects in the scene.
    PoolManager::Despawn(key, *object);
    return nullptr;
  }
  unit->SetData(std::move(unitData));
  return unit;
}

// The unit is bound first and listed second, so it is not yet in Units while its SetData runs.
// Spawned during a tick pass, it lands at the end of the list and is visited in that same pass.
// The record is not saved by this; AddUnitData does that.
Unit* World::SpawnUnit(std::shared_ptr<UnitData> unitData) {
  Unit* unit = JustSpawnUnit(std::move(unitData));
  if (unit) Units.push_back(unit);
  return unit;
}

void World::AddUnitData(std::shared_ptr<UnitData> unitData) {
  if (data && unitData) data->unitDatas.push_back(std::move(unitData));
}

// Takes the unit off the lists and its record out of the save, but does not despawn it. The record
// is passed by reference and survives its own erasure because the unit still holds a share of it.
void World::RemoveFromWorld(Unit& unit) {
  RemoveFromUnits(unit);
  if (unit.SavedData()) RemoveFromUnitDatas(*unit.SavedData());
}

void World::RemoveFromUnits(Unit& unit) {
  auto it = std::find(Units.begin(), Units.end(), &unit);
  if (it != Units.end()) {
    // Taken before the erase, which invalidates the iterator. Example: the pass is at 3 and the
    // unit at 1 leaves, so the unit from 4 slides to 3; the index drops to 2 and the loop's
    // increment lands on 3 again.
    const std::ptrdiff_t index = it - Units.begin();
    Units.erase(it);
    // Removing the unit being ticked, or one before it, moves everything after it down by one:
    // step the pass back so the next unit is not skipped.
    if (tickIndex_ >= 0 && index <= tickIndex_) --tickIndex_;
  }
  // The side lists hold plain pointers to the same units. One left behind would let the queries
  // return a unit that is back in its pool or serving another record.
  EraseOne(rooms, &unit);
  EraseOne(outposts, &unit);
  EraseOne(resources, &unit);
  EraseOne(lowestResources, &unit);
}

void World::RemoveFromUnitDatas(const UnitData& record) {
  if (!data) return;
  auto& list = data->unitDatas;
  // Matches by address, so another record with the same type and position stays.
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& r) { return r.get() == &record; });
  if (it != list.end()) list.erase(it);
}

void World::RemoveDiscoveryPoint(DiscoveryPoint& point) { EraseOne(DiscoveryPoints, &point); }

// Registering twice is harmless. The order of registration matters in a small way: Closest gives a
// tie to the earlier entry.
void World::RegisterAsResource(Unit& resource) {
  if (std::find(resources.begin(), resources.end(), &resource) == resources.end()) resources.push_back(&resource);
}

void World::RegisterAsLowestResource(Unit& resource) {
  if (std::find(lowestResources.begin(), lowestResources.end(), &resource) == lowestResources.end())
    lowestResources.push_back(&resource);
}

// Without goneForGood the node stays in resources, where the closest-resource queries skip it
// while it is consumed and can find it again later.
void World::RemoveAsLowestResource(Unit& resource, bool goneForGood) {
  EraseOne(lowestResources, &resource);
  if (goneForGood) EraseOne(resources, &resource);
}

// The index is a place in the current list, so it shifts when an earlier outpost is removed. The
// -1 for an unlisted outpost can be passed to GetOutpost, which answers it with null.
int World::IndexOfOutpost(const Unit& outpost) const {
  auto it = std::find(outposts.begin(), outposts.end(), &outpost);
  return it == outposts.end() ? -1 : static_cast<int>(it - outposts.begin());
}

Unit* World::GetOutpost(int index) const {
  return index >= 0 && index < OutpostCount() ? outposts[static_cast<std::size_t>(index)] : nullptr;
}

void World::SpawnNewUnits(const std::vector<std::shared_ptr<UnitData>>& unitDatas) {
  // A copy: spawning may add records (a unit creating its own), which are not spawned twice.
  const std::vector<std::shared_ptr<UnitData>> records = unitDatas;
  for (const auto& record : records) {
    if (!record) continue;
    // A discovered record becomes a live unit, while an undiscovered one gets a discovery point
    // that holds the record and stays out of Units.
    if (record->discovered) {
      SpawnUnit(record);
    } else if (DiscoveryPoint* point = DiscoveryPoint::Create(record->position, record)) {
      DiscoveryPoints.push_back(point);
    }
  }
  // Runs after the loop because it picks the nearest among the points listed so far.
  ForeshadowNextResource();
}

void World::DespawnAllUnits() {
  // Value in the air lands now, on the units it was sent to, while they still hold their records:
  // fragments hand theirs over first, then every flight lands.
  Fragment::SettleAll();
  IResourceFlights::Settle();
  KillZoneEffect();
  if (unitTickRoutine) GetScene().Routines().Stop(unitTickRoutine);
  unitTickRoutine = {};
  // Half the maximum is far above any list size, so the running loop stops at its next check, yet
  // its increment and the step back in RemoveFromUnits cannot overflow it.
  tickIndex_ = std::numeric_limits<std::ptrdiff_t>::max() / 2;  // ends a pass that is running
  // The hero stays, but nothing it sends may reach a unit of the new world.
  if (Unit* hero = player.Get()) StopTransaction(*hero);
  // Over a copy: a unit's despawn may take others (its children, its followers) with it.
  const std::vector<Unit*> units = std::move(Units);
  // Empty before the first despawn, so a RemoveFromUnits call made from inside one finds nothing
  // there and cannot disturb the loop below.
  Units.clear();
  // A unit another one took with it (a farm's products) is already back in its pool.
  for (Unit* unit : units)
    if (unit->InPlay()) unit->OnDespawn();
  // Moved out for the same reason as the units: a point that removes itself while despawning must
  // not change the list being walked.
  const std::vector<DiscoveryPoint*> points = std::move(DiscoveryPoints);
  DiscoveryPoints.clear();
  for (DiscoveryPoint* point : points) point->OnDespawn();
  outposts.clear();
  rooms.clear();
  lowestResources.clear();
  resources.clear();
  OutPortal.Reset();
  CurrentDragon.Reset();
  AnyWorker.Reset();
  AnyFarm.Reset();
  canDoZoneEffect = true;
}

// ---- queries ----

Unit* World::GetFirstResource(ResourceType resourceType) const {
  for (Unit* unit : Units)
    if (const ResourceData* r = unit->DataAs<ResourceData>(); r && unit->GetUnitType() == UnitType::Resource &&
                                                              r->resourceType == resourceType)
      return unit;
  return nullptr;
}

Unit* World::GetFirstResource() const {
  for (Unit* unit : Units)
    if (unit->GetUnitType() == UnitType::Resource) return unit;
  return nullptr;
}

// Squared distances sort like real ones without a root. Starting from infinity lets the first
// accepted unit win at any finite distance; an empty list, or one where the test refuses each
// entry, gives null.
template <class Pred>
Unit* World::Closest(const std::vector<Unit*>& list, glm::vec2 positionXZ, Pred pred) const {
  Unit* best = nullptr;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (Unit* unit : list) {
    if (!pred(*unit)) continue;
    const float d = DistanceSquared(unit->PositionXZ(), positionXZ);
    if (d < bestDistance) {  // strictly nearer: a tie keeps the earlier entry
      best = unit;
      bestDistance = d;
    }
  }
  return best;
}

// Consumed nodes can stay listed while they wait to come back, so they are filtered here rather
// than by being removed.
Unit* World::GetClosestResource(glm::vec2 positionXZ) const {
  return Closest(resources, positionXZ, [](const Unit& unit) {
    const ResourceData* r = unit.DataAs<ResourceData>();
    return r && !r->ConsumedAll() && !IsRewardedVideoNode(*r);
  });
}

Unit* World::GetClosestDominatedResource(const Unit& requestBy, glm::vec2 positionXZ) const {
  return Closest(resources, positionXZ, [&](const Unit& unit) { return IsHarvestableBy(unit, requestBy); });
}

bool World::IsHarvestableBy(const Unit& node, const Unit& requestBy) {
  const ResourceData* r = node.DataAs<ResourceData>();
  return r && !r->ConsumedAll() && !IsRewardedVideoNode(*r) && requestBy.CanDominate(node);
}

Unit* World::GetClosestAvailableOutpost(glm::vec2 positionXZ) const {
  return Closest(outposts, positionXZ, [](const Unit& unit) {
    const OutpostData* o = unit.DataAs<OutpostData>();
    return o && o->discovered && !o->IsComplete();
  });
}

Building* World::GetFillableBarrackOrFarm() const {
  for (Unit* unit : rooms)
    if (const Room* room = dynamic_cast<const Room*>(unit); room && room->IsDiscovered())
      if (Building* building = room->GetFillableBarrackOrFarm()) return building;
  return nullptr;
}

Unit* World::NextPickable() const {
  for (Unit* unit : Units)
    if (unit->GetUnitType() == UnitType::Pickable) return unit;
  return nullptr;
}

// Room types count from 0 and the level is compared with the type plus one: at house level 3 this
// finds the room whose type has the value 2.
Unit* World::LastRoom() const {
  for (Unit* room : rooms)
    if (const RoomData* r = room->DataAs<RoomData>(); r && static_cast<int>(r->roomType) + 1 == HouseLevel())
      return room;
  return nullptr;
}

// The second component of the result is the world z, not the height. There is no answer without a
// house record, with no rooms, or when the last room entry is null.
std::optional<glm::vec2> World::LastRoomPositionXY() const {
  const Unit* house = House.Get();
  const HouseData* record = house ? house->DataAs<HouseData>() : nullptr;
  if (!record || record->roomDatas.empty() || !record->roomDatas.back()) return std::nullopt;
  const glm::vec3& p = record->roomDatas.back()->position;
  return glm::vec2(p.x, p.z);
}

bool World::HasAvailableLowestResource() const {
  for (const Unit* unit : lowestResources)
    if (const ResourceData* r = unit->DataAs<ResourceData>(); r && !r->ConsumedAll()) return true;
  return false;
}

// The limit is a squared distance, so 0.3 keeps new things about 0.55 units away from each live
// unit. Discovery points are not in Units and do not block a spot.
bool World::IsPositionAvailable(glm::vec2 point) const {
  for (const Unit* unit : Units)
    if (DistanceSquared(unit->PositionXZ(), point) < 0.3f) return false;
  return true;
}

// With no outposts listed the house alone decides. A listed outpost without an outpost record
// counts as incomplete.
bool World::IsWorldAndOutpostComplete() const {
  for (const Unit* outpost : outposts)
    if (const OutpostData* o = outpost->DataAs<OutpostData>(); !o || !o->IsComplete()) return false;
  return IWorldLinks::Get().IsHouseTotalComplete();
}

// Gives the share of the wait that has passed, not what is left: consumed at 100, reborn at 300
// and now 150 gives 0.25. It is not clamped, so it exceeds 1 after rebornAt, and it moves in steps
// because LastNowInTicks is refreshed by the tick.
double World::ReminingPercent(std::int64_t rebornAt, std::int64_t consumedAt) {
  const std::int64_t total = rebornAt - consumedAt;
  // An empty wait is over as soon as it starts.
  if (total <= 0) return 1.0;
  return static_cast<double>(LastNowInTicks - consumedAt) / static_cast<double>(total);
}

// First the ticks elapsed, then the ticks of the whole wait. The second can be zero or negative,
// which a caller must check before dividing.
std::pair<std::int64_t, std::int64_t> World::SpawnTimePercent(std::int64_t rebornAt, std::int64_t consumedAt) {
  return {LastNowInTicks - consumedAt, rebornAt - consumedAt};
}

void World::OnSkillUpdateRooms() {
  // A copy, so a room that registers or removes rooms during its update does not invalidate the
  // loop.
  const std::vector<Unit*> list = rooms;
  for (Unit* room : list) room->OnSkillUpdate();
}

void World::OnAutoCompleteFarmAndBarrack() {
  const std::vector<Unit*> list = rooms;
  for (Unit* unit : list)
    if (Room* room = dynamic_cast<Room*>(unit)) room->OnAutoCompleteChild();
}

// ---- world events ----

Unit* World::SpawnPickable(glm::vec3 position, PickableType type, float range) {
  engine::Random& random = GetScene().GameplayRandom();
  glm::vec3 offset;
  // Draws from the cube until the point falls inside the unit ball, which spreads offsets evenly
  // in each direction. For example 0.9, 0.9, 0.9 has a squared length of 2.43 and is drawn again;
  // about two draws are needed on average.
  do {
    offset = {random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f)};
  } while (glm::dot(offset, offset) > 1.0f);
  glm::vec3 point = position + offset * range;
  point.y = 0.0f;  // onto the ground; the island limit comes with the environment
  // Marked as discovered, so a saved pickable comes back as a unit after loading and not as a
  // discovery point.
  auto record = std::make_shared<PickableData>(type, point, true);
  AddUnitData(record);
  Unit* unit = SpawnUnit(record);
  // Thrown from where it came out onto its spot; the wider the scatter, the longer the flight.
  if (auto* pickable = dynamic_cast<Pickable*>(unit)) pickable->Throw(position, range * 0.15f);
  return unit;
}

Unit* World::SpawnDragon() {
  const Unit* hero = player.Get();
  auto record = std::make_shared<DragonData>(hero ? hero->Position() : glm::vec3(0.0f), false, 10, glm::vec3(0.0f), true,
                                             10.0f);
  AddUnitData(record);
  return SpawnUnit(record);
}

void World::WipeTemp() {
  if (Unit* dragon = CurrentDragon.Get()) {
    // Emptied before the removal, so code run by the removal no longer finds a current dragon.
    // OnRemoveFromWorld drops its record too, which keeps it out of the world's saved list.
    CurrentDragon.Reset();
    dragon->OnRemoveFromWorld();
  }
}

void World::KillZoneEffect() {
  // Killing runs the tween's kill callback, which gives the flag back.
  if (zoneTween_.IsActive()) zoneTween_.Kill();
  zoneTween_ = {};
  canDoZoneEffect = true;
}

// Returns true when the animation has started. The zoner hears OnZoneEffectComplete at once if
// another effect is playing, after 1.1 s while the onboarding step is open, or at the end of the
// animation. The delayed calls are dropped if its unit has left play or been rebound, and a killed
// effect does not report completion.
bool World::EmitZoneEffect(IZoner& zoner, std::function<void(float, glm::vec4)> onUpdate) {
  if (!canDoZoneEffect) {
    // Another zone's effect plays: this zone takes its new radius at once instead of waiting for
    // a deposit that may never come.
    zoner.OnZoneEffectComplete(true);
    return false;
  }
  engine::TweenManager& tweens = GetScene().Tweens();
  if (OnboardingExtensions::IsNotComplete(Onboarding::CanExpandZone)) {
    const ZonerRef ref(zoner);
    tweens.DelayedCall(1.1f, [ref] {
      if (IZoner* z = ref.Get()) z->OnZoneEffectComplete(false);
    }, true);
    return false;
  }
  canDoZoneEffect = false;
  const float startRad = zoner.VisionRadius();
  const glm::vec3 center = zoner.ZonerUnit().Position();
  if (engine::GameObject* sphere = zoneEffectSphere.Get()) {
    sphere->GetTransform().SetPosition(center);
    sphere->SetActive(true);
  }
  if (engine::GameObject* ground = zoneGround.Get()) ground->SetActive(true);
  if (auto* render = GetScene().GetSystem<engine::RenderSystem>())
    render->Globals().SetVector("_EffectCenter", glm::vec4(center, 1.0f));
  if (zoneMaterial) {
    // A tween still running on this material would write over the starting values set below.
    tweens.Kill(zoneMaterial.get());
    zoneMaterial->SetColor("_RadColor", glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
    zoneMaterial->SetFloat("_RadSize", 0.01f);
  }
  AudioManagerExtensions::PlayOneShot(SFX::ZoneDeployAscend);
  const VisualData* visual = SSingleton<VisualData>::THIS;
  const engine::ParticleGradient gradient = visual ? visual->zoneRadColor : engine::ParticleGradient{};
  const ZonerRef zonerRef(zoner);
  const engine::Handle<World> self(this);
  // Numbers the effects so a late callback can tell whose state it would reset: if effect 5 has
  // begun when effect 4 is killed, the numbers differ and effect 4 changes nothing.
  const std::uint64_t effect = ++zoneEffects_;
  // Runs on completion and again on the kill that follows; a later effect is left alone.
  auto finish = [self, effect]() {
    World* world = self.Get();
    if (!world || world->zoneEffects_ != effect) return;
    if (world->zoneMaterial) world->zoneMaterial->SetFloat("_RadSize", 0.01f);
    if (engine::GameObject* sphere = world->zoneEffectSphere.Get()) {
      sphere->GetTransform().SetLocalScale(glm::vec3(0.0f));
      sphere->SetActive(false);
    }
    if (engine::GameObject* ground = world->zoneGround.Get()) ground->SetActive(false);
    world->canDoZoneEffect = true;
  };
  // The value is the ring's current radius and grows to the zoner's vision radius, so startRad is
  // the end of this tween. The sphere is scaled to the diameter less 0.2: a radius of 5 ends at
  // 9.8.
  zoneTween_ = tweens.Value<float>(0.5f, startRad, 1.1f, [self, startRad, gradient, onUpdate](float v) {
    World* world = self.Get();
    if (!world) return;
    if (engine::GameObject* sphere = world->zoneEffectSphere.Get())
      sphere->GetTransform().SetLocalScale(glm::vec3(2.0f * v - 0.2f));
    // The gradient is read by the share of the final radius reached, so 2.5 of 5 gives its middle.
    // A radius of zero takes the end colour instead of dividing by zero.
    const glm::vec4 color = gradient.Evaluate(startRad > 0.0f ? v / startRad : 1.0f);
    if (world->zoneMaterial) {
      world->zoneMaterial->SetFloat("_RadSize", v);
      world->zoneMaterial->SetColor("_RadColor", color);
      world->zoneMaterial->SetColor("_BaseColor", color);
    }
    // A faint shell with a bright rim, so the dome reads as a growing ring from above.
    if (world->zoneSphereMaterial) {
      world->zoneSphereMaterial->SetColor("_BaseColor", glm::vec4(glm::vec3(color), color.a * 0.3f));
      world->zoneSphereMaterial->SetColor("_FresnelColor", color);
    }
    if (onUpdate) onUpdate(v, color);
  });
  zoneTween_.SetEase(engine::Ease::Linear);
  zoneTween_.OnComplete([self, zonerRef, finish, center, startRad] {
    // Comes first so the flag is free again when the zoner is told below; the zoner may then start
    // another effect from that callback, and the new number protects it from this one's kill.
    finish();
    if (World* world = self.Get())
      if (engine::ParticleSystem* hit = world->zoneHitRadialEffectPs.Get()) {
        hit->GetTransform().SetPosition(center);
        hit->GetTransform().SetLocalScale(glm::vec3(startRad - 0.05f));
        hit->Emit(1);
      }
    if (CameraManager::THIS)
      if (Shaker* shaker = CameraManager::THIS->camShaker.Get()) shaker->Shake(glm::vec3(0.0f, -0.05f, 0.0f), 0.5f, false);
    if (const VisualData* visual = SSingleton<VisualData>::THIS) SettingsManager::Vibrate(visual->vib.zoneArriveVib);
    AudioManagerExtensions::PlayOneShot(SFX::ZoneArrived);
    if (IZoner* z = zonerRef.Get()) z->OnZoneEffectComplete(true);
    IWorldLinks::Get().OnZoneExpanded();
  });
  // A killed effect (world teardown) never leaves the flag down.
  zoneTween_.OnKill(finish);
  return true;
}

void World::ForeshadowNextResource() {
  if (OnboardingExtensions::IsNotComplete(Onboarding::HarvestMore)) return;
  const std::optional<glm::vec2> origin = LastRoomPositionXY();
  if (!origin) return;
  DiscoveryPoint* best = nullptr;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (DiscoveryPoint* point : DiscoveryPoints) {
    // Just one point is foreshadowed per call: the undiscovered resource nearest to the last room.
    // Points of other types are passed over.
    if (point->GetUnitType() != UnitType::Resource) continue;
    const float d = DistanceSquared(point->PositionXY(), *origin);
    if (d < bestDistance) {
      best = point;
      bestDistance = d;
    }
  }
  if (best) best->ForeshadowModel();
}

void World::LevelComplete(bool autoComplete) {
  World* world = THIS;
  IWorldLinks& links = IWorldLinks::Get();
  if (world) world->WipeTemp();
  // Cleared before asking for a next level, so mission progress is also reset when the last level
  // is completed.
  links.ClearMissionProgress();
  if (!links.HasNextLevel()) {
    links.OnNoMoreLevels();
    return;
  }
  links.OnLevelCompleted();
  ExecutePortalPlayerStuff();
  links.LoadNextWorld(autoComplete);
}

void World::ExecutePortalPlayerStuff() {
  World* world = THIS;
  PlayerData* hero = world ? world->GetPlayerData() : nullptr;
  if (!hero) return;
  hero->GoOutSpecialForm();
  // Set last, so this tool stands whatever leaving the special form wrote to the record.
  hero->toolType = IWorldLinks::Get().MaxToolOfWorld();
}

void World::PreviousWorld(bool autoComplete) {
  IWorldLinks& links = IWorldLinks::Get();
  if (!links.HasPreviousLevel()) return;
  World* world = THIS;
  if (PlayerData* hero = world ? world->GetPlayerData() : nullptr) hero->SetDefaultPosition();
  links.LoadPreviousWorld(autoComplete);
}

void World::RespawnPlayer(float delay) {
  World* world = THIS;
  if (!world) return;
  // The opening scene's hero is not the save's: it comes back as itself, where its scene puts it
  // (the player's saved spot is left alone).
  const bool cinematic = LevelManager::CinematicLevel;
  if (!cinematic) IWorldLinks::Get().SetPlayerDefaultPosition();
  const engine::Handle<World> self(world);
  world->GetScene().Tweens().DelayedCall(delay, [self, cinematic] {
    // World and hero are looked up when the delay ends, not when it was asked for, as either may
    // have gone by then.
    World* w = self.Get();
    Unit* hero = w ? w->player.Get() : nullptr;
    if (!hero) return;
    PlayerData* record = hero->DataAs<PlayerData>();
    if (!record) return;
    // The carried share is worked out before Dispose is called on the record. Carrying 30 of 50
    // gives 0.6, enough for the offer below; exactly half is not. A capacity of zero counts as
    // carrying nothing.
    const int max = hero->MaxCapacity();
    const float carry = max > 0 ? static_cast<float>(record->current) / static_cast<float>(max) : 0.0f;
    const int lost = record->Dispose();
    SaveManagerCore* saves = Singleton<SaveManagerCore>::THIS;
    std::shared_ptr<PlayerData> saved = !cinematic && saves && saves->SaveData ? saves->SaveData->playerData : nullptr;
    // Without a saved record the hero is bound to its own record again. The rebinding raises its
    // serial, so transaction loops that began before the respawn end at their next check.
    hero->SetData(saved ? saved : hero->SavedData());
    AudioManagerExtensions::PlayOneShot(SFX::PlayerRespawn);
    if (!cinematic && carry > 0.5f && !w->retrieveSpawn) IWorldLinks::Get().OfferRetrieve(lost);
  }, true);
}

// ---- tick ----

void World::StartTicking() {
  // Stops the earlier loop first, so calling this again cannot leave two loops ticking the same
  // units.
  if (unitTickRoutine) GetScene().Routines().Stop(unitTickRoutine);
  unitTickRoutine = {};
  if (!IsActiveAndEnabled()) return;
  unitTickRoutine = StartRoutine(TickLoop());
}

engine::Routine World::TickLoop() {
  // The wait lets the frame of the spawn finish, so the one-time pass sees the units in place. The
  // first OnTick follows about a second after it.
  co_await engine::NextFrame{};
  ForEachUnitInPass([](Unit& unit) { unit.OnPostSpawnEndFrame(); });
  for (;;) {
    co_await engine::Seconds{1.0f};
    TickUnits();
  }
}

void World::TickUnits() {
  LastNowInTicks = NowTicks(*this);
  const PlayerData* hero = GetPlayerData();
  const IWorldLinks& links = IWorldLinks::Get();
  // The tool types are compared by their place in the enumeration. Without a hero the flag is
  // false, and the choice below reads the value just set.
  PlayerIsInLowestForm = hero && static_cast<int>(hero->toolType) < static_cast<int>(links.MinToolOfWorld());
  // Moves rebornAt earlier, so consumed nodes come back sooner. Taking off 5 s at each one-second
  // tick makes the wait run about six times as fast: 60 s is over in roughly 10.
  auto postPend = [](const std::vector<Unit*>& list, double seconds) {
    const std::int64_t ticks = engine::Clock::SecondsToTicks(seconds);
    for (Unit* unit : list)
      if (ResourceData* r = unit->DataAs<ResourceData>(); r && r->ConsumedAll()) r->rebornAt -= ticks;
  };
  // The cases below exclude each other and the first match wins: onboarding comes before a hero
  // with nothing left to harvest, and that before the special form, so the speed-ups do not add
  // up.
  const Unit* heroUnit = player.Get();
  if (OnboardingExtensions::IsNotComplete(Onboarding::NewResource))
    postPend(lowestResources, OnboardingExtensions::IsNotComplete(Onboarding::HarvestMore) ? 5.0 : 1.4);
  else if (PlayerIsInLowestForm && !HasAvailableLowestResource())
    postPend(lowestResources, 2.0);
  else if (heroUnit && heroUnit->InSpecialForm())
    postPend(resources, 5.0);
  ForEachUnitInPass([](Unit& unit) { unit.OnTick(); });
}

// The index is a member shared with RemoveFromUnits, so a visitor must not start another pass: the
// inner one would leave -1 behind and the outer one would begin again at the first unit.
void World::ForEachUnitInPass(void (*visit)(Unit&)) {
  // By index, re-reading the length: units added during the pass are visited in it, and a unit
  // leaving moves the index back (RemoveFromUnits) so its neighbour is not skipped.
  for (tickIndex_ = 0; tickIndex_ < static_cast<std::ptrdiff_t>(Units.size()); ++tickIndex_)
    visit(*Units[static_cast<std::size_t>(tickIndex_)]);
  // Tells RemoveFromUnits that no pass is running and no index needs correcting.
  tickIndex_ = -1;
}

void World::OnDestroy() {
  // The units may already be gone with the scene; only what the world itself runs is stopped.
  KillZoneEffect();
}

void World::SetBaseHiddenState(bool hidden) {
  World* world = THIS;
  const VisualData* visual = SSingleton<VisualData>::THIS;
  // The fade acts on the shared material, so whatever is drawn with it changes together.
  if (!world || !world->houseHiddenMaterial || !visual) return;
  world->GetScene()
      .Tweens()
      .MaterialColor(world->houseHiddenMaterial, "_BaseColor",
                     hidden ? visual->baseInteractedColor : visual->baseUninteractedColor, 0.25f)
      .SetEase(engine::Ease::InOutSine);
}

// ---- transactions ----

DeploySettings World::Settings() {
  // Falls back to the default settings when no game data is published.
  const GameData* gameData = SSingleton<GameData>::THIS;
  return gameData ? gameData->deploySettings : DeploySettings{};
}

// The sender's current transaction is stopped before the checks, so a call that is refused still
// ends what the sender was doing.
void World::StartTransaction(Unit& sender, Unit& receiver) {
  StopTransaction(sender);
  if (!sender.CanDoTransaction(receiver) || !sender.CanSend() || !receiver.CanReceive()) return;
  GameManager* manager = GameManager::THIS;
  // The routine belongs to the manager's key and not to either unit, which is why the loop has to
  // check for itself that both are still in play.
  const std::uintptr_t owner =
      manager ? manager->OwnerKey() : reinterpret_cast<std::uintptr_t>(&kTransactionOwner);
  engine::Scene& scene = sender.GetScene();
  sender.TransactionRoutine = scene.Routines().Start(TransactionLoop(&sender, &receiver), owner, scene.GetTime());
}

void World::StopTransaction(Unit& sender) {
  if (!sender.TransactionRoutine) return;
  const engine::RoutineId id = sender.TransactionRoutine;
  // Cleared before the stop, so anything that runs because of the stop already sees a sender
  // without a transaction.
  sender.TransactionRoutine = {};
  sender.GetScene().Routines().Stop(id);
}

// The handles are taken by value because a coroutine keeps its parameters across waits; references
// to a caller's temporaries would dangle after the first one.
engine::Routine World::TransactionLoop(engine::Handle<Unit> senderHandle, engine::Handle<Unit> receiverHandle) {
  // Both units must still exist when the body first runs, since the handles are read here without
  // a check.
  const std::uint64_t senderSerial = senderHandle->BindingSerial();
  const std::uint64_t receiverSerial = receiverHandle->BindingSerial();
  // The loop runs only while both units are in play with the records it started with: a
  // despawn, a rebind or a world switch ends it.
  auto live = [&](Unit*& sender, Unit*& receiver) {
    sender = senderHandle.Get();
    receiver = receiverHandle.Get();
    return sender && receiver && sender->InPlay() && receiver->InPlay() && sender->BindingSerial() == senderSerial &&
           receiver->BindingSerial() == receiverSerial;
  };
  const DeploySettings settings = Settings();
  const VisualData* visual = SSingleton<VisualData>::THIS;
  const int maxIcons = visual ? visual->playerZoneDamageMaxValuelessEmit : 10;
  Unit* sender = nullptr;
  Unit* receiver = nullptr;
  float waitPerDeploy = 0.0f;
  int maxCapacity = senderHandle->MaxCapacity();
  co_await engine::Seconds{0.0f};
  for (;;) {
    if (!live(sender, receiver)) break;
    // A full receiver does not end the loop; it keeps waiting and goes on sending as soon as there
    // is room.
    if (receiver->EmptyCapacity() <= 0) {
      co_await engine::Seconds{waitPerDeploy};
      continue;
    }
    int loaded = sender->LoadedCapacity();
    // An empty sender gets one pause, after which its load and capacity are read afresh because
    // both may have changed. If it is still empty, the chunk comes out as zero and the loop goes
    // round again.
    if (loaded == 0) {
      co_await engine::Seconds{settings.waitPerDowngrade};
      // The pointers were fetched before the wait and may be stale, so they are fetched and
      // checked again before use.
      if (!live(sender, receiver)) break;
      loaded = sender->LoadedCapacity();
      maxCapacity = sender->MaxCapacity();
    }
    // Rounded up so a small capacity still sends something. With a share of 0.1 and a capacity of
    // 25 the chunk is 3; if the receiver has 10 free with 8 in flight, room is 2, and a sender
    // holding 5 sends 2.
    int chunk = static_cast<int>(std::ceil(settings.deployPercentagePerInterval * static_cast<float>(maxCapacity)));
    // The receiver is credited on landing, so its empty capacity still includes what is on the
    // way; subtracting FlyingValue keeps it from being overfilled.
    int room = std::max(0, receiver->EmptyCapacity() - receiver->FlyingValue);
    room = std::min(room, loaded);
    chunk = std::min(chunk, room);
    if (chunk > 0) {
      sender->OnTransaction(receiver, -chunk, true, false);
      // Raised before the flight is sent, so a landing has an amount to subtract however soon it
      // comes.
      receiver->FlyingValue += chunk;
      AudioManagerExtensions::PlayOneShotRandom(SFXGROUP::DeploySwish);
      // A weak reference, so a flight does not keep a dropped record alive.
      const std::weak_ptr<UnitData> record = receiver->SavedData();
      IResourceFlights::Send(sender->Position(), *receiver, chunk, std::min(chunk, maxIcons),
                             [senderHandle, receiverHandle, record](int value) {
                               Unit* to = receiverHandle.Get();
                               // A unit handed out again, or bound to another record, is never
                               // paid by a flight meant for the old one.
                               const std::shared_ptr<UnitData> sentTo = record.lock();
                               if (!to || !sentTo || to->SavedData() != sentTo) return;
                               // Credited before FlyingValue goes down, so the amount is briefly
                               // counted twice and not left out, and no extra room appears during
                               // the call. The sender may be gone by now, in which case the
                               // receiver gets none as the other party.
                               to->OnTransaction(senderHandle.Get(), value, true, false);
                               to->FlyingValue = std::max(0, to->FlyingValue - value);
                               AudioManagerExtensions::PlayOneShot(SFX::DeployArrive);
                             });
      // The wait grows with the chunk, so sending a full capacity takes deployDuration whatever
      // the chunk size: 2 of 25 waits 0.08 of it. A chunk above zero implies a capacity that is
      // not zero.
      waitPerDeploy = static_cast<float>(chunk) / static_cast<float>(maxCapacity) * settings.deployDuration;
    }
    // When nothing was sent this round, the wait of the last chunk is used again.
    co_await engine::Seconds{waitPerDeploy};
  }
  // Ended by itself: a sender still bound to the same record no longer runs a transaction (a
  // sender that started another one stopped this loop before it could get here).
  if (Unit* s = senderHandle.Get(); s && s->BindingSerial() == senderSerial) s->TransactionRoutine = {};
}
