#pragma once
// The registry of the loaded world: binds the world record, spawns a unit for every discovered
// record and a discovery point for every undiscovered one, keeps the typed lists other systems
// query, ticks every unit once a second, and hosts the world events (zone effect, level
// completion, respawn). It never reads or writes files; the level loader hands it the records.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Material.h"
#include "engine/tween/Tween.h"
#include "game/foundation/Singleton.h"
#include "game/world/DeploySettings.h"
#include "game/world/Unit.h"
#include "game/world/UnitData.h"
#include "game/world/WorldData.h"

class Building;
class DiscoveryPoint;
class ResourceData;
class Player;
class PlayerData;
class HouseData;
enum class ResourceType : int;
enum class PickableType : int;

// A unit whose zone grows with deposits (rooms and outposts); the zoner is the unit itself or lives
// on it, so it lasts as long as ZonerUnit().
class IZoner {
 public:
  virtual ~IZoner() = default;
  virtual Unit& ZonerUnit() = 0;
  virtual float VisionRadius() const = 0;
  /// The effect ended; `updateRadius` true means the zone takes its new radius now.
  virtual void OnZoneEffectComplete(bool updateRadius) = 0;
};

class World : public Singleton<World> {
 public:
  using Data = WorldData;

  // Scene references.
  /// The hero: lives in the scene, never pooled, never despawned by the world.
  engine::Handle<Unit> player;
  /// The current world's hero; none without a world or while it has no hero.
  static Player* Hero();
  engine::Handle<engine::GameObject> unitParent;
  engine::Handle<engine::GameObject> discoveryPointParent;
  engine::Handle<engine::GameObject> fragmentParent;
  engine::Handle<engine::GameObject> zoneEffectSphere;
  engine::Handle<engine::GameObject> zoneGround;
  /// The ground ring of the zone effect ("_RadSize", "_RadColor").
  std::shared_ptr<engine::Material> zoneMaterial;
  /// The expanding sphere's see-through material, tinted as the light grows.
  std::shared_ptr<engine::Material> zoneSphereMaterial;
  std::shared_ptr<engine::Material> houseHiddenMaterial;
  engine::Handle<engine::ParticleSystem> zoneRadialEffectPs;
  /// Bursts where a zone's light arrives, at the size of the new radius.
  engine::Handle<engine::ParticleSystem> zoneHitRadialEffectPs;
  engine::Handle<engine::ParticleSystem> portalLightPs;
  engine::Handle<engine::ParticleSystem> confettiPS;

  // Run-time state.
  /// Every live unit of the world, in spawn order.
  std::vector<Unit*> Units;
  /// The base house, created once from its pool and reused across worlds.
  engine::Handle<Unit> House;
  std::vector<Unit*> rooms;
  std::vector<Unit*> outposts;
  std::vector<DiscoveryPoint*> DiscoveryPoints;
  /// Bound resource nodes that are not gone for good, in binding order, each once.
  std::vector<Unit*> resources;
  std::vector<Unit*> lowestResources;
  // Single units other systems look up; handles, so a despawned unit reads as none.
  engine::Handle<Unit> CurrentDragon;
  engine::Handle<Unit> AnyWorker;
  engine::Handle<Unit> AnyFarm;
  engine::Handle<Unit> OutPortal;
  bool PlayerIsInLowestForm = true;
  bool canDoZoneEffect = true;
  engine::RoutineId unitTickRoutine;
  /// Set while a retrieve offer is on screen.
  std::function<void()> retrieveSpawn;
  /// The device clock in 100 ns ticks, refreshed on every bind and every tick.
  inline static std::int64_t LastNowInTicks = 0;

  // Binding.
  const std::shared_ptr<WorldData>& SavedData() const { return data; }
  /// The world switch: despawns the old world, binds `record`, spawns its units, starts ticking.
  void SetSavedData(std::shared_ptr<WorldData> record);
  /// Creates the house from its pool on first use, then binds it to `record`.
  void SetHouseData(std::shared_ptr<HouseData> record);
  void SetPlayerData(std::shared_ptr<PlayerData> record);
  /// The hero's record, or none when it is not a hero record.
  PlayerData* GetPlayerData() const;

  // Spawning and registry.
  /// A unit from the pool named like the record's type, under `unitParent`, bound to the record.
  Unit* JustSpawnUnit(std::shared_ptr<UnitData> unitData);
  /// JustSpawnUnit, then appended to `Units`.
  Unit* SpawnUnit(std::shared_ptr<UnitData> unitData);
  /// Appends a record to the world record (so it is saved).
  void AddUnitData(std::shared_ptr<UnitData> unitData);
  void RemoveFromWorld(Unit& unit);
  /// Takes the unit out of `Units` (and the typed lists); safe during the tick.
  void RemoveFromUnits(Unit& unit);
  void RemoveFromUnitDatas(const UnitData& record);
  void RemoveDiscoveryPoint(DiscoveryPoint& point);
  void RegisterRoom(Unit& room) { rooms.push_back(&room); }
  void JoinAsOutpost(Unit& outpost) { outposts.push_back(&outpost); }
  void RegisterAsResource(Unit& resource);
  void RegisterAsLowestResource(Unit& resource);
  /// Leaves `lowestResources`; `goneForGood` also leaves `resources`.
  void RemoveAsLowestResource(Unit& resource, bool goneForGood = false);
  int IndexOfOutpost(const Unit& outpost) const;
  Unit* GetOutpost(int index) const;
  int OutpostCount() const { return static_cast<int>(outposts.size()); }
  int GetResourceCount() const { return static_cast<int>(resources.size()); }
  int GetLowestResourceCount() const { return static_cast<int>(lowestResources.size()); }
  /// Adds a component of kind T to every live unit of `unitType`.
  template <class T>
  void AddComponentToUnits(UnitType unitType);

  // Queries: ties go to the earlier entry of the list.
  Unit* GetFirstResource(ResourceType resourceType) const;
  Unit* GetFirstResource() const;
  /// The nearest resource on the ground plane that is not used up and not a rewarded-video node.
  Unit* GetClosestResource(glm::vec2 positionXZ) const;
  /// The same, among the resources `requestBy` can dominate.
  Unit* GetClosestDominatedResource(const Unit& requestBy, glm::vec2 positionXZ) const;
  /// `node` still holds something and `requestBy` may harvest it (an ad's node is not counted).
  static bool IsHarvestableBy(const Unit& node, const Unit& requestBy);
  /// The nearest discovered outpost that is not complete.
  Unit* GetClosestAvailableOutpost(glm::vec2 positionXZ) const;
  /// Scanning discovered rooms in order: the first building of a room that can receive and is not
  /// complete, or none.
  Building* GetFillableBarrackOrFarm() const;
  Unit* NextPickable() const;
  /// The room of the current world (roomType + 1 == houseLevel), or none.
  Unit* LastRoom() const;
  /// x and z of the last room record of the house, or none when the house has no room.
  std::optional<glm::vec2> LastRoomPositionXY() const;
  int HouseLevel() const { return data ? data->houseLevel : 0; }
  bool HasAvailableLowestResource() const;
  /// False when a live unit stands closer than √0.3 to `point` (ground plane).
  bool IsPositionAvailable(glm::vec2 point) const;
  bool IsWorldAndOutpostComplete() const;

  // Device-clock functions.
  static bool IsTimePassed(std::int64_t rebornAt) { return LastNowInTicks >= rebornAt; }
  /// Fraction of the wait from `consumedAt` to `rebornAt` already passed; 1 for an empty wait.
  static double ReminingPercent(std::int64_t rebornAt, std::int64_t consumedAt);
  /// (elapsed, total) ticks of the wait.
  static std::pair<std::int64_t, std::int64_t> SpawnTimePercent(std::int64_t rebornAt, std::int64_t consumedAt);

  // Broadcasts.
  void OnSkillUpdateRooms();
  /// Every room completes its farms, barracks and unlockers at once.
  void OnAutoCompleteFarmAndBarrack();

  // World events.
  /// A discovered pickable near `position` (within `range`), saved and spawned.
  Unit* SpawnPickable(glm::vec3 position, PickableType type, float range);
  Unit* SpawnDragon();
  void AssignDragon(Unit& dragon) { CurrentDragon = &dragon; }
  /// Tweens the house's hidden material to the interacted colour (`hidden`) or back, in 0.25 s.
  static void SetBaseHiddenState(bool hidden);
  /// Removes the dragon, if one is out.
  void WipeTemp();
  /// The zone effect of a zoner's deposit; false when it did not play. `onUpdate` gets the
  /// growing radius and its colour.
  bool EmitZoneEffect(IZoner& zoner, std::function<void(float, glm::vec4)> onUpdate);
  void ForeshadowNextResource();
  static void LevelComplete(bool autoComplete);
  static void ExecutePortalPlayerStuff();
  static void PreviousWorld(bool autoComplete);
  static void RespawnPlayer(float delay);

  /// Stops the tick, the zone effect and every transaction, and empties every registry.
  void DespawnAllUnits();
  void StartTicking();
  /// One tick pass (what the tick loop runs every second).
  void TickUnits();

  // Transactions.
  /// Stops the sender's transaction, then starts a new loop from `sender` to `receiver` when the
  /// sender may send to it and both are willing. The loop belongs to the game manager, so
  /// disabling the sender's object does not stop it.
  static void StartTransaction(Unit& sender, Unit& receiver);
  /// Stops the sender's loop; chunks in flight still arrive.
  static void StopTransaction(Unit& sender);

 protected:
  void OnDestroy() override;

 private:
  void SpawnNewUnits(const std::vector<std::shared_ptr<UnitData>>& unitDatas);
  engine::Routine TickLoop();
  void ForEachUnitInPass(void (*visit)(Unit&));
  static engine::Routine TransactionLoop(engine::Handle<Unit> sender, engine::Handle<Unit> receiver);
  static DeploySettings Settings();
  template <class Pred>
  Unit* Closest(const std::vector<Unit*>& list, glm::vec2 positionXZ, Pred pred) const;
  void KillZoneEffect();

  std::shared_ptr<WorldData> data;
  /// Index of the unit being ticked; moved back when an earlier unit leaves during the pass.
  std::ptrdiff_t tickIndex_ = -1;
  engine::TweenHandle zoneTween_;
  /// Counts zone effects, so the end of one never touches the next.
  std::uint64_t zoneEffects_ = 0;
};

template <class T>
void World::AddComponentToUnits(UnitType unitType) {
  for (Unit* unit : Units)
    if (unit->GetUnitType() == unitType) unit->Owner().template AddComponent<T>();
}
