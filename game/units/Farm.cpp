#include "game/units/Farm.h"

#include <algorithm>

#include "engine/Scene.h"
#include "game/foundation/AudioManagerExtensions.h"
#include "game/foundation/GameDataExtensions.h"
#include "game/foundation/LevelManagerBase.h"
#include "game/foundation/ParticleManagerExtensions.h"
#include "game/foundation/SSingleton.h"
#include "game/foundation/SaveManagerCore.h"
#include "game/foundation/VisualData.h"
#include "game/guidance/AnalyticsManager.h"
#include "game/units/BuildingLook.h"
#include "game/units/Character.h"
#include "game/units/IPickable.h"
#include "game/units/PickableData.h"
#include "game/world/IStructureLinks.h"
#include "game/world/World.h"

namespace {

SavedMetaInventoryData* SharedFarmInventory() {
  SaveManagerCore* manager = SaveManagerCore::THIS;
  return manager && manager->SaveData ? manager->SaveData->farmMetaInventoryData.get() : nullptr;
}

int HouseLevel() { return World::THIS ? World::THIS->HouseLevel() : 1; }

// The first look of an unlocked farm waits for the room's own reveal to settle.
constexpr float kPopDelay = 3.45f;
constexpr float kPopPitch = 1.05f;
// The bar's height over an empty farm, and how much higher it floats once products stand there.
constexpr float kBarHeight = 1.6f;
constexpr float kBarLiftWithProducts = 0.53f;

}  // namespace

// ---- owner of equipment and stats ----

FarmUser& Farm::User() const {
  SavedMetaInventoryData* inventory = SharedFarmInventory();
  SavedMetaInventoryData& wanted = inventory ? *inventory : unbound_;
  if (!user_ || &user_->InventoryData() != &wanted) {
    user_.emplace(wanted);
    user_->refreshRooms = [] {
      if (World::THIS) World::THIS->OnSkillUpdateRooms();
    };
  }
  user_->farmType = farmData ? static_cast<int>(farmData->farmType) : 0;
  return *user_;
}

int Farm::ProductionSpeed() const { return static_cast<int>(User().GetBuffValue(MetaItemSo::BuffType::Speed)) + 1; }

int Farm::ProductionLimit() const { return static_cast<int>(User().GetBuffValue(MetaItemSo::BuffType::Capacity)) + 4; }

bool Farm::CanSpawnYield() const { return Total() < ProductionLimit(); }

// ---- production ----

void Farm::OnTick() {
  Building::OnTick();
  if (!farmData || !IsComplete()) return;
  Prune();
  if (!CanSpawnYield()) {
    UpdateFarmLabel(true);
    return;
  }
  PunchUpUnitModel(0.05f, 0.15f);
  OnPunchScaleProgressBar(0.1f, 0.25f, 1);
  // Single precision, as saved: 0.05 twenty times reaches 1 at the twentieth tick, 0.1 at the
  // tenth (in double the sums fall short and a product would come one tick late).
  farmData->production += static_cast<float>(ProductionSpeed()) * kProductionPerTick;
  if (farmData->production < 1.0f) {
    UpdateFarmLabel(false);
    return;
  }
  farmData->production = 0.0f;
  engine::GameObject* parent = pickableParent.Get();
  const glm::vec3 at = parent ? parent->GetTransform().Position() : Position();
  auto record = std::make_shared<PickableData>(GameDataExtensions::HouseBaseData(HouseLevel()).mainPickable, at, true);
  farmData->pickables.push_back(record);
  SpawnPickable(record);
  PlacePickables(false);
  UpdateFarmLabel(true);
  if (!CanSpawnYield()) SpawnFullWaypoint();
}

void Farm::SpawnPickables() {
  DespawnProducts();
  if (!farmData) return;
  const std::vector<std::shared_ptr<PickableData>> records = farmData->pickables;
  for (const auto& record : records)
    if (record) SpawnPickable(record);
  PlacePickables(true);
}

Unit* Farm::Stored::Held() const {
  Unit* product = unit.Get();
  return product && product->InPlay() && product->SavedData().get() == record ? product : nullptr;
}

std::vector<engine::Handle<Unit>> Farm::Products() const {
  std::vector<engine::Handle<Unit>> products;
  for (const Stored& stored : pickables_) products.push_back(stored.unit);
  return products;
}

void Farm::SpawnPickable(std::shared_ptr<PickableData> data) {
  World* world = World::THIS;
  if (!world || !data) return;
  const PickableData* record = data.get();
  Unit* product = world->SpawnUnit(std::move(data));
  // The stack keeps one entry per record (one that spawned nothing too), so it stays in step with
  // the saved list.
  pickables_.push_back({product ? engine::Handle<Unit>(product) : engine::Handle<Unit>(), record});
  if (!product) return;
  // Into the stack at its base, at its own size: a farm still growing in (at a fraction of its
  // size, or none) must not shrink or blow up what it makes; PlacePickables takes it to its place.
  if (engine::GameObject* parent = pickableParent.Get()) {
    engine::Transform& t = product->GetTransform();
    t.SetParent(&parent->GetTransform(), false);
    t.SetLocalPosition(glm::vec3(0.0f));
    t.SetLocalScale(glm::vec3(1.0f));
  }
  if (auto* item = dynamic_cast<IPickable*>(product)) item->SetPickable(false);
}

void Farm::RemoveRecord(const PickableData* record) {
  if (!farmData) return;
  auto& records = farmData->pickables;
  auto it = std::find_if(records.begin(), records.end(), [&](const auto& r) { return r.get() == record; });
  if (it != records.end()) records.erase(it);
}

void Farm::Prune() {
  const std::size_t before = pickables_.size();
  std::erase_if(pickables_, [&](const Stored& stored) {
    // A record that never spawned a unit stays: it is still the farm's to hand over at a later load.
    if (stored.unit.IsNull() || stored.Held()) return false;
    RemoveRecord(stored.record);
    return true;
  });
  if (pickables_.size() == before) return;
  PlacePickables(false);
  UpdateFarmLabel(false);
  DespawnFullWaypoint();
  CheckWarning();
}

void Farm::PlacePickables(bool immediate) {
  const int count = static_cast<int>(pickables_.size());
  engine::TweenManager& tweens = GetScene().Tweens();
  for (int i = 0; i < count; ++i) {
    // Counted from the top of the stack: the newest is 0.
    Unit* product = pickables_[static_cast<std::size_t>(count - 1 - i)].Held();
    if (!product) continue;
    engine::Transform& t = product->GetTransform();
    tweens.Kill(&t);
    // Only the newest pops in; one whose pop is cut short by the next product (a fast farm, or
    // one making goods as it grows in) is shown at its full size, never frozen part way.
    t.SetLocalScale(glm::vec3(1.0f));
    const glm::vec3 place(0.0f, static_cast<float>(i) * kStackStep, 0.0f);
    if (immediate || !product->IsVisible()) {
      t.SetLocalPosition(place);
      continue;
    }
    tweens.LocalMove(t, place, 0.25f).SetEase(engine::Ease::OutBack).SetDelay(static_cast<float>(i) * 0.025f);
    if (i == 0) {
      t.SetLocalScale(glm::vec3(0.0f));
      tweens.Scale(t, 1.0f, 0.25f).SetEase(engine::Ease::OutBack);
    }
  }
  if (engine::GameObject* anchor = progressTarget.Get()) tweens.Kill(&anchor->GetTransform());
}

void Farm::UpdateFarmLabel(bool immediate) {
  if (!farmData) return;
  const float fill = CanSpawnYield() ? farmData->production : 1.0f;
  if (immediate)
    OnProgressChangedImmediate(fill);
  else
    OnProgressChanged(fill);
  const VisualData* visual = SSingleton<VisualData>::THIS;
  std::string icon;
  if (visual && !visual->globalResourceIconInsers.empty()) {
    const std::size_t index = static_cast<std::size_t>(std::clamp(HouseLevel() - 1, 0, static_cast<int>(visual->globalResourceIconInsers.size()) - 1));
    icon = visual->globalResourceIconInsers[index];
  }
  OnSetText(std::to_string(Total()) + "/" + std::to_string(ProductionLimit()) + icon, "", 0, 0.0f, -10.0f, false, false);
  OnPunchScaleProgressBar(0.1f, 0.5f, 1);
  UpdateProgressPosition(immediate);
}

engine::Transform* Farm::GetProgressBarRenderTarget() const {
  // A producing farm's bar rides above its stack, on the farm's own anchor.
  if (IsComplete())
    if (engine::GameObject* anchor = progressTarget.Get()) return &anchor->GetTransform();
  return Building::GetProgressBarRenderTarget();
}

void Farm::UpdateProgressPosition(bool immediate) {
  engine::GameObject* anchor = progressTarget.Get();
  if (!anchor) return;
  engine::Transform& t = anchor->GetTransform();
  glm::vec3 local = t.LocalPosition();
  local.y = kBarHeight + (Total() > 0 ? kBarLiftWithProducts : 0.0f) + static_cast<float>(Total()) * kStackStep;
  engine::TweenManager& tweens = GetScene().Tweens();
  tweens.Kill(&t);
  if (immediate || !IsVisible())
    t.SetLocalPosition(local);
  else
    tweens.LocalMove(t, local, 0.15f).SetEase(engine::Ease::OutBack);
}

// ---- handing products over ----

void Farm::StartAutoPicking(Unit& unit) {
  StopAutoPicking();
  if (!IsActiveAndEnabled()) return;
  const float period = static_cast<float>(Total()) * kPickPeriodPerProduct;
  autoPick_ = StartRoutine(AutoPickLoop(engine::Handle<Unit>(&unit), period));
}

void Farm::StopAutoPicking() {
  if (!autoPick_) return;
  const engine::RoutineId id = autoPick_;
  autoPick_ = {};
  StopRoutine(id);
}

engine::Routine Farm::AutoPickLoop(engine::Handle<Unit> unit, float period) {
  for (;;) {
    if (period > 0.0f)
      co_await engine::Seconds{period};
    else
      // With nothing stored when the hero came, the period is 0: one try a frame, never a spin.
      co_await engine::NextFrame{};
    Unit* picker = unit.Get();
    if (!picker) co_return;
    TryPick(*picker);
  }
}

bool Farm::TryPick(Unit& unit) {
  Prune();
  if (pickables_.empty()) return false;
  auto* character = dynamic_cast<Character*>(&unit);
  if (!character) return false;
  Unit* product = pickables_.back().Held();
  if (!product) return false;
  bool picked = false;
  character->OnReceiveEvent_OnPick(*product, false, picked);
  if (!picked) return false;
  IStructureLinks::Get().OnCollectFromFarm();
  OnPick();
  return true;
}

void Farm::OnPick() {
  if (pickables_.empty()) return;
  RemoveRecord(pickables_.back().record);
  pickables_.pop_back();
  PlacePickables(false);
  UpdateFarmLabel(false);
  DespawnFullWaypoint();
}

void Farm::CheckWarning() {
  if (IsComplete() && !CanSpawnYield()) SpawnFullWaypoint();
}

void Farm::SpawnFullWaypoint() { fullWaypoint_.Show(GetTransform()); }

void Farm::DespawnFullWaypoint() { fullWaypoint_.Hide(); }

// ---- values given to the bases ----

bool Farm::CanReceive() const { return HouseLevel() >= UsableAt() && !IsComplete(); }

bool Farm::ShouldSkipProgressbarSpawn() const { return OnboardingExtensions::IsNotComplete(Onboarding::Harvest); }

Pool Farm::GetProgressBarPoolKey() const {
  return IsComplete() ? Pool::NumberProgressbar2 : Pool::NumberProgressbarPlus;
}

glm::vec4 Farm::GetProgressBarColor() const {
  const VisualData* visual = SSingleton<VisualData>::THIS;
  return visual ? visual->buildProgressColor : Building::GetProgressBarColor();
}

void Farm::OnSkillUpdate() {
  Building::OnSkillUpdate();
  if (IsVisibleByCullSystem() && UnitModelObject) OnSpawnProgressBar(false);
}

void Farm::OnBuildingComplete() {
  Building::OnBuildingComplete();
  IStructureLinks::Get().OnFarmBuilt();
  if (World::THIS) World::THIS->AnyFarm = this;
  const engine::Handle<Farm> self(this);
  const std::uint64_t serial = BindingSerial();
  GetScene().Tweens().DelayedCall(2.0f, [self, serial] {
    if (Farm* farm = self.Get(); farm && farm->BindingSerial() == serial && farm->IsVisible()) farm->OnSpawnProgressBar(true);
  });
  ParticleManagerExtensions::Play(Particle::UnlockedFarm, Position());
  AudioManagerExtensions::PlayOneShot(SFX::FarmAdded);
  ExpandBuilderZone(0.0f, 0.25f);
  if (AnalyticsManager* analytics = AnalyticsManager::THIS) {
    const Building* room = ConnectedBuilding();
    analytics->BuildingComplete(HouseLevel(), (room ? room->DisplayName() : std::string("-")) + "_" + Owner().Name());
  }
}

// ---- binding and look ----

void Farm::SetData(std::shared_ptr<UnitData> data) {
  farmData = dynamic_cast<FarmData*>(data.get());
  StopAutoPicking();
  DespawnFullWaypoint();
  pickables_.clear();
  Building::SetData(std::move(data));
  if (IsComplete() && World::THIS) World::THIS->AnyFarm = this;
  // The hero collects here for as long as the farm stands, so its collider stays on.
  SetColliderEnabled(OnboardingExtensions::IsComplete(Onboarding::Harvest));
  SpawnPickables();
}

void Farm::OnSpawnModelFinished(bool naturalSpawn) {
  Building::OnSpawnModelFinished(naturalSpawn);
  const bool receiving = CanReceive();
  SetZoneState(!IsComplete() && receiving);
  if (receiving) BuildingLook::PopOnce(*this, kPopDelay, kPopPitch);
  // Said at the end of the frame it spawns in: a full farm on screen raises its waypoint.
  CheckWarning();
}

void Farm::OnSpawnProgressBarFinished(bool naturalSpawn) {
  SetFullLabel(false);
  if (IsComplete()) {
    UpdateFarmLabel(true);
    return;
  }
  if (CanReceive()) {
    Building::OnSpawnProgressBarFinished(naturalSpawn);
    SetBottomText(BuildingLook::Text("nongchang"));
  } else {
    BuildingLook::ShowLocked(*this, "nongchang");
  }
}

void Farm::OnInteractionBeginByOtherUnit(Unit& unit) {
  Building::OnInteractionBeginByOtherUnit(unit);
  if (unit.GetUnitType() != UnitType::Player) return;
  if (IsComplete())
    StartAutoPicking(unit);
  else if (!CanReceive())
    BuildingLook::ShowLockedTouch(*this, "nongchang", true);
}

void Farm::OnInteractionEndByOtherUnit(Unit& unit) {
  Building::OnInteractionEndByOtherUnit(unit);
  if (unit.GetUnitType() != UnitType::Player) return;
  StopAutoPicking();
  if (!IsComplete() && !CanReceive()) BuildingLook::ShowLockedTouch(*this, "nongchang", false);
}

void Farm::DespawnProducts() {
  // Each product once: one still in play with the record this farm gave it. One already back in
  // its pool (the world's teardown reached it first) or handed out again is left alone.
  std::vector<Stored> products = std::move(pickables_);
  pickables_.clear();
  for (const Stored& stored : products)
    if (Unit* product = stored.Held()) product->OnRemoveFromUnits();
}

void Farm::OnDespawn() {
  StopAutoPicking();
  DespawnFullWaypoint();
  DespawnProducts();
  Building::OnDespawn();
}
