/*
 * Takes a room from its saved record through deposits to completion, and then fills it with its
 * own buildings. Completion is not stored but read from the highest tool unlocked, so
 * OnTransaction turns a filled requirement into an unlock, empties the count and asks again.
 * OnBuildingComplete then spawns the buildings listed in the record, and once these are complete
 * too, OnSubBuildingComplete reveals the world's last room through ForceDiscover. SetData has to
 * run first, because fill, radius and completion derive from the record it binds.
 */
#include "game/world/Room.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/foundation/AudioManagerExtensions.h"
#include "game/foundation/GameDataExtensions.h"
#include "game/foundation/ParticleManagerExtensions.h"
#include "game/ui/LocalizationLanguage.h"
#include "game/units/Evolver.h"
#include "game/units/ICharacterLinks.h"
#include "game/units/PlayerData.h"
#include "game/units/UnlockerData.h"
#include "game/world/IStructureLinks.h"
#include "game/world/IWorldLinks.h"

namespace {
// Falls back to level 1 without a world, where IsLegacyBuilding is false for room type 0 and up.
int CurrentLevel() { return World::THIS ? World::THIS->HouseLevel() : 1; }

std::string Localized(const std::string& key) { return LocalizationLanguage::THIS().GetText(key); }
}  // namespace

// ---- derived values ----

std::string Room::DisplayName() const {
  return roomData ? GameDataExtensions::RoomBaseData(roomData->roomType).displayName : Unit::DisplayName();
}

bool Room::AttractGlobalGauge() const { return World::THIS && World::THIS->LastRoom() == this; }

int Room::GetDominationLevel() const {
  const PlayerData* hero = World::THIS ? World::THIS->GetPlayerData() : nullptr;
  return hero ? static_cast<int>(hero->toolType) : 0;
}

// Compares the highest unlocked tool with the last tool of this room's type, so the answer can
// change without a deposit here. An unbound room counts as incomplete.
bool Room::IsComplete() const {
  if (!roomData) return false;
  return static_cast<int>(ICharacterLinks::Get().MaxToolTypeUnlocked()) >=
         static_cast<int>(GameDataExtensions::MaxToolType(roomData->roomType));
}

int Room::TotalMax() const { return roomData ? roomData->Max() : 0; }

// Without a record the maximum is 0, so test the record first, as OnTransaction does.
bool Room::IsSubComplete() const { return TotalCurrent() >= TotalMax(); }

// Measures the whole age, not just the tool being paid for. If the age requires 100 in total, the
// tools unlocked so far account for 40 and 10 lies deposited toward the next, the result is (40 +
// 10) / 100 = 0.5.
float Room::Percent() const {
  if (IsLegacyBuilding()) return 1.0f;
  const IWorldLinks& links = IWorldLinks::Get();
  const int total = Evolver::RequiredInBetween(links.MinToolOfWorld(), links.MaxToolOfWorld());
  // An age without tool requirements has nothing left to build.
  if (total <= 0) return 1.0f;
  const int done = Evolver::RequiredInBetween(links.MinToolOfWorld(), ICharacterLinks::Get().MaxToolTypeUnlocked()) + TotalCurrent();
  return static_cast<float>(done) / static_cast<float>(total);
}

// Room types count from 0 and levels from 1, hence the −1: at level 3, types 0 and 1 are legacy
// while type 2 is the room being built.
bool Room::IsLegacyBuilding() const {
  return roomData && static_cast<int>(roomData->roomType) < CurrentLevel() - 1;
}

// Looks the room up in the current level's list, so the same room can have other values in a later
// age. The static fallback keeps the returned reference valid when there is no record or no entry.
const LevelData::RoomLegacyData& Room::Legacy() const {
  static const LevelData::RoomLegacyData none;
  if (!roomData) return none;
  const auto& list = GameDataExtensions::LevelData(CurrentLevel()).legacyRoomDatas;
  const auto index = static_cast<std::size_t>(roomData->roomType);
  return index < list.size() ? list[index] : none;
}

glm::vec2 Room::NewVisionRange() const { return Legacy().newVisionRange; }

int Room::SubMax() const { return Legacy().subMax; }

// A zero maximum, as when Legacy() has no entry, gives 0 instead of a division by zero. The ratio
// is not capped at 1 here.
float Room::TotalPercentFromChild() const {
  const int max = SubMax();
  return max > 0 && roomData ? static_cast<float>(roomData->subCurrent) / static_cast<float>(max) : 0.0f;
}

// A legacy room always reports Percent() as 1, so its light grows with the deposits made in its
// buildings instead, within the range its legacy entry gives.
float Room::VisionRadius() const {
  if (!roomData) return 0.0f;
  if (IsLegacyBuilding()) return StructureData::Range2Radius(NewVisionRange(), TotalPercentFromChild());
  return StructureData::Range2Radius(GameDataExtensions::LevelData(CurrentLevel()).visionRadiusRange, Percent());
}

int Room::AgeIndex() const { return roomData ? static_cast<int>(roomData->roomType) + 1 : 1; }

glm::vec3 Room::ProgressTarget() const {
  const engine::Transform* target = GetProgressBarRenderTarget();
  return target ? target->Position() : Position();
}

// An empty list counts as complete, and so does a building whose handle no longer resolves, so a
// vanished child cannot block the next room.
bool Room::AllChildComplete() const {
  return std::all_of(buildings.begin(), buildings.end(), [](const engine::Handle<Building>& b) {
    const Building* building = b.Get();
    return !building || building->IsComplete();
  });
}

// Offers the room itself until it is complete, then the first child that still accepts deposits.
// The result is null when none does.
Building* Room::GetDeployableBuilding() {
  if (!IsComplete()) return this;
  return GetFillableBarrackOrFarm();
}

Building* Room::GetFillableBarrackOrFarm() const {
  for (const auto& handle : buildings)
    if (Building* b = handle.Get(); b && b->CanReceive() && !b->IsComplete()) return b;
  return nullptr;
}

// Walks a copy because a building's reaction may change the list, as ExchangeUnlocker does, and
// that would invalidate the loop's iterators. OnAutoCompleteChild does the same.
void Room::OnSkillUpdate() {
  const std::vector<engine::Handle<Building>> list = buildings;
  for (const auto& handle : list)
    if (Building* b = handle.Get()) b->OnSkillUpdate();
}

void Room::OnAutoCompleteChild() {
  const std::vector<engine::Handle<Building>> list = buildings;
  for (const auto& handle : list)
    if (Building* b = handle.Get()) b->AutoComplete();
}

// ---- label ----

void Room::ShowLabel(const std::string& text, float duration) {
  if (label) label->SetText(text);
  FadeLabel(1.0f, duration, 0.25f);
}

void Room::HideLabel(float duration) { FadeLabel(0.0f, duration, 0.0f); }

// The running fade is killed before either branch, so an old fade cannot overwrite the new alpha.
// A duration of 0 or less applies at once and ignores the delay. Unscaled time keeps the fade
// going while game time is slowed or stopped.
void Room::FadeLabel(float alpha, float duration, float delay) {
  engine::CanvasGroup* group = canvasGroup.Get();
  if (!group) return;
  labelTween_.Kill();
  if (duration <= 0.0f) {
    group->alpha = alpha;
    return;
  }
  labelTween_ = GetScene()
                    .Tweens()
                    .Property(*group, [](engine::CanvasGroup& g) { return g.alpha; },
                              [](engine::CanvasGroup& g, float a) { g.alpha = a; }, alpha, duration)
                    .SetDelay(delay)
                    .SetEase(engine::Ease::InOutSine)
                    .SetUnscaled();
}

// ---- binding ----

void Room::AssignHouseWaypoint() {
  // The waypoint is stored even for a hidden room, but activated only once the room is discovered
  // and harvesting has been learned. ForceDiscover therefore calls this again when its growth
  // ends.
  SetWayPoint(IStructureLinks::Get().HouseWaypoint());
  if (IsDiscovered() && OnboardingExtensions::IsComplete(Onboarding::Harvest)) WaypointTo();
}

void Room::SetProxyEnabled(bool enabled) {
  if (proxyCollider) proxyCollider->SetEnabled(enabled);
}

void Room::SetData(std::shared_ptr<UnitData> data) {
  // Taken before `data` is moved into the base. This pointer does not own the record, and a record
  // of another type leaves it null.
  roomData = dynamic_cast<RoomData*>(data.get());
  buildings.clear();
  Zoner::SetData(std::move(data));
  RegisterZoner();
  // A room that was already complete gets its buildings back without the growth animation, which
  // is kept for the moment of completion.
  if (IsComplete()) SpawnSubBuildings(false);
  AssignHouseWaypoint();
  if (IsDiscovered()) {
    Owner().SetActive(true);
  } else {
    // An undiscovered room is bound and registered all the same, so that World can hand it out as
    // the last room and ForceDiscover can wake it.
    Owner().SetActive(false);
    SetZoneEffectVisualEffectRadius(0.0f);
  }
  if (World* world = World::THIS) world->RegisterRoom(*this);
  const bool harvested = OnboardingExtensions::IsComplete(Onboarding::Harvest);
  SetProxyEnabled(harvested);
  IStructureLinks::Get().SetLevelPanel(harvested ? 1.1f : 0.0f, false, true);
}

void Room::SpawnSubBuildings(bool animate) {
  buildings.clear();
  World* world = World::THIS;
  if (!world || !roomData) return;
  // A copy, so that a change to the saved list during spawning cannot disturb this loop.
  const std::vector<std::shared_ptr<BuildingData>> records = roomData->buildings;
  for (const auto& record : records) {
    Building* building = dynamic_cast<Building*>(world->SpawnUnit(record));
    // A null record is skipped silently; only a real record that yields no building is logged.
    if (!building) {
      if (record) engine::Log::Error("Room: a building of type ", EnumName(record->type), " spawned no building");
      continue;
    }
    buildings.emplace_back(building);
    building->SetConnectedBuilding(this);
    if (animate) building->GrowUnitModel(0.0f, 1.0f, 0.15f, engine::Ease::OutQuad, 0.5f);
  }
}

void Room::MakeVisuallyEnabled() {
  Zoner::MakeVisuallyEnabled();
  SetProxyEnabled(true);
}

// Swaps an unlocker for what it unlocks, in the saved list and in the live one. Saved records A,
// unlocker, C become A, new, C, while the live list becomes A, C, new, because the new building is
// appended. The unlocker unit is only dropped from the list here, not despawned.
void Room::ExchangeUnlocker(Building& unlocker, const UnlockerData& unlockerData) {
  World* world = World::THIS;
  if (!roomData || !world) return;
  std::erase_if(buildings, [&](const engine::Handle<Building>& b) { return b.Get() == &unlocker; });
  const std::shared_ptr<BuildingData>& unlocked = unlockerData.unlockedBuildingData;
  auto& records = roomData->buildings;
  auto it = std::find_if(records.begin(), records.end(), [&](const auto& r) { return r.get() == unlocker.SavedData().get(); });
  // An unlocker that unlocks nothing leaves no empty entry behind: the saved list keeps only
  // buildings.
  if (it != records.end()) {
    if (unlocked)
      *it = unlocked;
    else
      records.erase(it);
  }
  if (!unlocked) return;
  Building* building = dynamic_cast<Building*>(world->SpawnUnit(unlocked));
  if (!building) return;
  building->SetConnectedBuilding(this);
  building->OnGrow(0.2f, 1.0f);
  buildings.emplace_back(building);
}

// ---- discovery ----

void Room::ForceDiscover(float delay) {
  if (!roomData || roomData->discovered) return;
  // Marked before the animation starts, so a second call returns early and the discovery stands
  // even if the growth is cut short.
  roomData->discovered = true;
  IStructureLinks::Get().AssistHero(std::nullopt);
  Owner().SetActive(true);
  const float target = VisionRadius();
  engine::Scene& scene = GetScene();
  // Has to precede the switch to manual physics: killing an earlier growth runs its OnKill, which
  // turns automatic simulation back on.
  growTween_.Kill();
  engine::PhysicsWorld::Of(scene).SetAutoSimulation(false);
  engine::Transform& t = GetTransform();
  t.SetLocalScale(glm::vec3(0.0f));
  // The callbacks hold a handle instead of `this`, since the room may be gone when they run.
  const engine::Handle<Room> self(this);
  engine::Scene* scenePtr = &scene;
  growTween_ = scene.Tweens()
                   .Scale(t, 1.0f, 0.75f)
                   .SetDelay(delay)
                   .SetUnscaled()
                   .SetEase(engine::Ease::InOutSine)
                   .OnStart([self] {
                     Room* room = self.Get();
                     if (!room) return;
                     ParticleManagerExtensions::Play(Particle::Unlocked, room->Position());
                     AudioManagerExtensions::PlayOneShot(SFX::RoomReveal);
                     room->ShowLabel(Localized(room->DisplayName()), 0.25f);
                   })
                   .OnUpdate([self, target, scenePtr] {
                     Room* room = self.Get();
                     if (!room) return;
                     // The radius follows elapsed time while the scale follows the eased curve.
                     // With a target of 8, half the duration gives a radius of 4.
                     room->SetZoneEffectVisualEffectRadius(target * std::clamp(room->growTween_.ElapsedPercentage(), 0.0f, 1.0f));
                     engine::PhysicsWorld::Of(*scenePtr).Simulate(scenePtr->GetTime().DeltaTime());
                   })
                   .OnComplete([self] {
                     if (Room* room = self.Get()) room->AssignHouseWaypoint();
                   })
                   // Runs after the growth completes and also when it is cut short (the room
                   // despawned, the world switched): physics never stays on manual stepping.
                   .OnKill([scenePtr] { engine::PhysicsWorld::Of(*scenePtr).SetAutoSimulation(true); });
}

// ---- deposits and completion ----

void Room::OnTransaction(Unit* otherTransactor, int amount, bool transactional, bool rv) {
  (void)otherTransactor, (void)transactional, (void)rv;
  // A chunk still flying when the room completed is beyond the age's last requirement: dropped,
  // as any excess over a requirement is.
  if (IsComplete()) return;
  // With 45 of 50 deposited, 10 more unlock the next tool and the count restarts at 0, not 5.
  AddAndShow(amount);
  ParticleManagerExtensions::Emit(Particle::DeployStars, 5, Position());
  if (roomData && IsSubComplete()) {
    // The requirement of the next tool is reached; what goes beyond it is not carried over.
    IStructureLinks::Get().UnlockNextTool();
    // Without this reset the amount already spent would count toward the next tool as well.
    roomData->current = 0;
  }
  IStructureLinks::Get().UpdateLevelInfoFillImmediate();
  // Completion (and the room's buildings) come once, with the deposit that completes the room.
  if (IsComplete()) OnBuildingComplete();
  // Passes on the full amount, including any part beyond the requirement.
  if (Building* parent = ConnectedBuilding(); parent && CanDoSubTransaction()) parent->OnSubTransaction(amount);
  OnZoneChanged();
}

// Each unit deposited counts twice toward the legacy fill: with a sub maximum of 100, a deposit of
// 25 adds 50, so TotalPercentFromChild rises by 0.5.
void Room::OnSubTransaction(int value) {
  Zoner::OnSubTransaction(value);
  if (roomData) roomData->subCurrent += 2 * value;
}

// The reveal waits 2 s so that the camera pan, started first, has time to arrive. If the last room
// is already discovered, ForceDiscover does nothing and only the pan is seen.
void Room::OnSubBuildingComplete() {
  if (!AllChildComplete()) return;
  World* world = World::THIS;
  Room* last = world ? dynamic_cast<Room*>(world->LastRoom()) : nullptr;
  if (!last) return;
  last->PanToThis(0.75f, 2.2f);
  last->ForceDiscover(2.0f);
}

// Reached from OnTransaction after the unlock, so IsComplete() already holds. The collider is off
// before the sensors are warned about the room.
void Room::OnBuildingComplete() {
  Zoner::OnBuildingComplete();
  SetColliderEnabled(false);
  IStructureLinks::Get().WarnSensors(*this);
  ExpandBuilderZone(0.0f, 0.25f);
  IStructureLinks::Get().AssistHero(0.5f);
  SpawnSubBuildings(true);
  IStructureLinks::Get().OnRoomBuilt();
}

// ---- hero and rivals ----

void Room::OnProxyBegin(Unit& proxying) {
  // The player only gets the label. Enemies and creatures are handed the room and decide for
  // themselves how to respond.
  switch (proxying.GetUnitType()) {
    case UnitType::Player: ShowLabel(Localized(DisplayName()), 0.25f); break;
    case UnitType::Enemy:
    case UnitType::Creature: proxying.ExternalProxyWarn(*this); break;
    default: break;
  }
}

void Room::OnProxyEnd(Unit& proxying) {
  if (proxying.GetUnitType() == UnitType::Player) HideLabel(0.25f);
}

void Room::OnInteractionBeginByOtherUnit(Unit& unit) {
  Zoner::OnInteractionBeginByOtherUnit(unit);
  if (unit.GetUnitType() != UnitType::Player) return;
  IStructureLinks& links = IStructureLinks::Get();
  links.SetLevelPanel(0.95f, true, false);
  // At most one branch runs per visit, so a visit that finishes Deploy cannot also finish
  // ExpandZoneMore. That step must also be the current one, which keeps an early visit from
  // completing it out of turn.
  if (OnboardingExtensions::IsNotComplete(Onboarding::Deploy)) {
    links.CompleteOnboarding(Onboarding::Deploy);
    links.CompleteOnboarding(Onboarding::Progress);
    links.HideOnboardingTools();
  } else if (OnboardingExtensions::Current() == Onboarding::ExpandZoneMore &&
             OnboardingExtensions::IsNotComplete(Onboarding::ExpandZoneMore)) {
    links.CompleteOnboarding(Onboarding::ExpandZoneMore);
    links.HideOnboardingTools();
  }
}

void Room::OnInteractionEndByOtherUnit(Unit& unit) {
  Zoner::OnInteractionEndByOtherUnit(unit);
  if (unit.GetUnitType() == UnitType::Player) IStructureLinks::Get().SetLevelPanel(1.1f, false, false);
}

void Room::OnSpawnModelFinished(bool naturalSpawn) {
  Zoner::OnSpawnModelFinished(naturalSpawn);
  // The zone stays on only while the room still takes deposits.
  SetZoneState(!IsComplete());
}

void Room::OnDespawn() {
  labelTween_.Kill();
  // Cutting a reveal short here also runs its OnKill, which hands physics back to automatic
  // simulation.
  growTween_.Kill();
  // Forgets the handles only; the building units themselves are not despawned here.
  buildings.clear();
  Zoner::OnDespawn();
}
