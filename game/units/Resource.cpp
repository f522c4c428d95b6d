/*
 * Runs a harvestable node through its cycle: a hit takes stock and sends it to the hitter, an
 * emptied node breaks and hides, and a later tick grows it back once its stamped time has passed.
 * SetData binds the record first; the record, not the model, decides what shows, and UpdateByData
 * and Hide bring model, collider and bar in line with it. Infinite nodes take a second path:
 * locked until an ad reward, then harvested without losing stock until OnTick finds their time
 * over and breaks them.
 */
#include "game/units/Resource.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/physics/Collider.h"
#include "game/foundation/AudioManagerExtensions.h"
#include "game/foundation/CameraManager.h"
#include "game/foundation/GameDataExtensions.h"
#include "game/foundation/LevelManagerBase.h"
#include "game/foundation/LevelVisualData.h"
#include "game/foundation/ParticleManagerExtensions.h"
#include "game/foundation/SSingleton.h"
#include "game/foundation/SaveManagerCore.h"
#include "game/foundation/VisualData.h"
#include "game/ui/LocalizationLanguage.h"
#include "game/units/FragmentExtension.h"
#include "game/units/House.h"
#include "game/units/IResourceLinks.h"
#include "game/units/UnitSensor.h"
#include "game/world/IStructureLinks.h"
#include "game/world/IWorldLinks.h"
#include "game/world/World.h"

namespace {

// May be null, so callers test it and then drop the effect or use a fallback value.
const VisualData* Visual() { return SSingleton<VisualData>::THIS; }

bool IsHero(const Unit* unit) { return unit && unit->GetUnitType() == UnitType::Player; }

// The level's sounds are read only once a player record is loaded.
const LevelVisualData* LevelVisual() {
  const SaveManagerCore* saves = SaveManagerCore::THIS;
  return saves && saves->SaveData && SSingleton<GameData>::THIS ? &LevelManagerBase::CurrentLevelVisualData() : nullptr;
}

// The current age's resource fragment (Fragment0 belongs to age 1), within the authored kinds.
FragmentType LevelFragmentType() {
  // Ages past the last authored kind keep using Fragment7.
  const int type = std::clamp(VisualData::GlobalFragment(), static_cast<int>(FragmentType::Fragment0),
                              static_cast<int>(FragmentType::Fragment7));
  return static_cast<FragmentType>(type);
}

// The first room of the world, brought forward by the first harvests' onboarding.
Unit* FirstRoom() {
  // Null while there is no world or it has no rooms; the delayed onboarding call tests for it.
  World* world = World::THIS;
  return world && !world->rooms.empty() ? world->rooms.front() : nullptr;
}

// Replaces the type's own base amplitude when a hit takes nothing, because it was refused or the
// node is locked.
constexpr float kHitShakeRefused = 1.25f;
constexpr float kHitFlashSeconds = 0.25f;
constexpr float kRvBlastShake = 0.05f;
constexpr float kBreakShake = 0.0125f;
constexpr float kShakeSeconds = 0.5f;
constexpr float kMetaPower = 0.85f;
constexpr float kRegrowSeconds = 0.3f;
constexpr float kRebornGrowSeconds = 0.15f;
constexpr float kOfferReportDelay = 1.5f;
// In ticks with a model present: the spark plays on every third one.
constexpr int kSparkEvery = 3;

}  // namespace

// ---- values ----

int Resource::GetDominationLevel() const {
  // Infinite nodes and nodes without a record answer -1 instead of a tool level.
  // CanBeHarvestedByTool makes no such exception for infinite nodes and compares with the type's
  // required tool.
  if (IsRvUnit || !resourceData) return -1;
  return static_cast<int>(GameDataExtensions::ResourceBaseData(resourceData->resourceType).requiredTool);
}

bool Resource::ShouldSkipSpawn() const { return !resourceData || resourceData->ConsumedAll(); }

// True when even the world's lowest tool is enough for this type; SetData uses it to list the node
// among the world's lowest resources.
bool Resource::LowResource() const {
  if (!resourceData) return false;
  return static_cast<int>(IWorldLinks::Get().MinToolOfWorld()) >=
         static_cast<int>(GameDataExtensions::ResourceBaseData(resourceData->resourceType).requiredTool);
}

bool Resource::CanBeHarvestedByTool(ToolType tool) const {
  if (!resourceData) return false;
  return static_cast<int>(tool) >=
         static_cast<int>(GameDataExtensions::ResourceBaseData(resourceData->resourceType).requiredTool);
}

ResourceType Resource::CurrentResourceType() const {
  return resourceData ? resourceData->resourceType : ResourceType::Resource1;
}

bool Resource::IsLockedRv() const { return IsRvUnit && resourceData && resourceData->locked; }

bool Resource::ShouldSkipProgressbarSpawn() const {
  if (!resourceData) return true;
  // Ordinary nodes show the bar only for their regrowth; infinite ones also for their countdown
  // and, while the hero stands on a locked one, as the ad button.
  const bool shown = resourceData->ConsumedAll() || (IsRvUnit && (!resourceData->locked || Interacting));
  return !shown;
}

bool Resource::ShouldSkipLevelBarSpawn() const {
  // An infinite node wears its badge only while locked; once unlocked, the countdown on the bar
  // takes over.
  if (IsRvUnit && !(resourceData && resourceData->locked)) return true;
  return DisplayingRequiredTool;
}

Pool Resource::GetProgressBarPoolKey() const {
  // An infinite node with stock shows the ad button; once used up it waits for its regrowth behind
  // the same bar as an ordinary node.
  if (IsRvUnit && resourceData && !resourceData->ConsumedAll()) return Pool::AdButtonGroundUp;
  return Pool::ProgressbarWithLevel;
}

Pool Resource::GetLevelBarPoolKey() const { return IsRvUnit ? Pool::RVLevelBar : Pool::LevelBar; }

engine::Transform* Resource::GetLevelBarRenderTarget() const {
  // A used-up node has no model: the badge floats over the node itself.
  if (!resourceData || resourceData->ConsumedAll() || !UnitModelObject) return &GetTransform();
  return Structure::GetLevelBarRenderTarget();
}

// ---- set-up ----

void Resource::SetData(std::shared_ptr<UnitData> data) {
  // Taken before `data` is moved into Structure::SetData below. It is null for a record of another
  // type, which is why the methods test it before use.
  resourceData = dynamic_cast<ResourceData*>(data.get());
  CancelAutoStartTimer();
  offerTween_.Kill();
  World* world = World::THIS;
  // The count belongs to one world record: the first node bound under a different record starts it
  // again from zero.
  if (world && world->SavedData().get() != countedWorld_) {
    countedWorld_ = world->SavedData().get();
    worldResourceCount_ = 0;
  }
  IsRvUnit = resourceData && GameDataExtensions::ResourceBaseData(resourceData->resourceType).rvUnit;
  if (resourceData && !IsRvUnit && world && world->SavedData()) {
    WorldData& record = *world->SavedData();
    const int type = static_cast<int>(resourceData->resourceType);
    // maxCollectLevel is one above the highest type met. With a record of 3, a node of type 3
    // raises it to 4 and reports 4; the next node of type 3 fails the test, so each new level is
    // reported once.
    if (type >= record.maxCollectLevel) {
      record.maxCollectLevel = type + 1;
      IResourceLinks::Get().OnNewCollectLevel(LevelManagerBase::CurrentLevelIndex(), type + 1);
    }
  }
  // Chosen once per binding, so a model that is despawned and spawned again stands at the same
  // angle. Infinite nodes are not turned.
  y_ = IsRvUnit ? 0.0f : GetScene().CosmeticRandom().Range(0.0f, 360.0f);
  // Guards the upper end of the range: 360 degrees is the same heading as 0.
  if (y_ >= 360.0f) y_ = 0.0f;
  // An unlock that ran out before this binding is closed here, ahead of Structure::SetData, so
  // that what gets set up there already finds the node locked.
  if (resourceData && resourceData->RvTimePassed()) resourceData->locked = true;
  offerReported_ = false;
  Interacting = false;
  spark_ = 0;
  Structure::SetData(std::move(data));
  if (!resourceData) return;

  if (OnboardingExtensions::IsComplete(Onboarding::Harvest) && OnboardingExtensions::IsNotComplete(Onboarding::KeepHarvest) &&
      resourceData->resourceType == ResourceType::Resource1)
    OnboardToThis(Onboarding::KeepHarvest, nullptr);

  if (world) {
    world->RegisterAsResource(*this);
    if (!IsRvUnit) {
      if (LowResource()) world->RegisterAsLowestResource(*this);
      // Only nodes with stock are counted. A used-up one is added by UpdateByData when it regrows,
      // and OnBreakAll takes it off again.
      if (!resourceData->ConsumedAll()) {
        ++worldResourceCount_;
        engine::Log::Debug("资源总数：", worldResourceCount_);
      }
    }
  }
  SetColliderEnabled(!resourceData->ConsumedAll());
  // A used-up record either regrows at once, if its time passed in the meantime, or goes into
  // hiding with its regrowth bar.
  if (resourceData->ConsumedAll()) UpdateByData(true);
}

// Has three outcomes: stock left shows the model at its scale, a pending regrowth hides it, and a
// passed regrowth time refills the record. `immediate` matters only for the last, where it sets
// the size at once instead of growing the model.
void Resource::UpdateByData(bool immediate) {
  if (!resourceData) return;
  if (!resourceData->ConsumedAll()) {
    Hide(false);
    ScaleUnitModelImmediate(resourceData->Percent2Scale());
    return;
  }
  if (!resourceData->RebornTimeIsPassed()) {
    Hide(true);
    return;
  }
  if (!IsRvUnit) ++worldResourceCount_;
  // Must come before Hide(false), which asks ShouldSkipProgressbarSpawn, and so the record,
  // whether the regrowth bar may go.
  resourceData->Reset();
  Hide(false);
  if (immediate)
    ScaleUnitModelImmediate(resourceData->Percent2Scale());
  else
    GrowUnitModel(0.0f, 1.0f, kRebornGrowSeconds, engine::Ease::OutQuad, 0.0f);
}

void Resource::Hide(bool hide) {
  // A hidden node must not be hit or sensed, so the collider follows the model's visibility.
  SetColliderEnabled(!hide);
  if (hide) {
    UnitSensor::WarnAll(*this);
    OnDespawnModel();
    OnSpawnProgressBar(true);
    return;
  }
  // The regrowth bar goes with the hiding; an infinite node keeps its countdown.
  if (ShouldSkipProgressbarSpawn()) OnDespawnProgressBar();
  // OnSpawnModelFinished calls UpdateByData, which comes back here; without this test a finished
  // spawn would ask for another model.
  if (!UnitModelObject && !IsModelLoading()) OnSpawnModel(true);
}

void Resource::SetColliderEnabled(bool enabled) {
  if (engine::Collider* collider = unitCollider.Get()) collider->SetEnabled(enabled);
}

// ---- harvesting ----

bool Resource::OnGetHitByOtherUnit(Unit& hitBy, float damage, float displayDamage, glm::vec3 getHitPosition) {
  (void)displayDamage;
  // The result tells whether the hitter is done with this node: false only after a hit that went
  // through and left stock, true when it was used up, refused, locked or has just broken.
  if (!resourceData || resourceData->ConsumedAll()) return true;
  const bool canDominate = hitBy.CanDominate(*this);
  const bool locked = IsLockedRv();
  // A full hitter refuses the stock (its bar punches).
  const bool refused = canDominate ? hitBy.CullPositiveTransition(true, nullptr) : true;

  const float amplitude =
      refused || locked ? kHitShakeRefused : GameDataExtensions::ResourceBaseData(resourceData->resourceType).baseShakeAmplitude;
  // Runs for refused hits too, so the node still answers the blow. A refused hit with damage 4
  // shakes with 4 * 0.25 + 1.25 = 2.25.
  ShakeUnitModel(getHitPosition, damage * 0.25f + amplitude);
  if (locked) {
    OnPunchScaleProgressBar(0.15f, 0.35f, 1);
    RejectShakeUnitModel();
  }
  if (!canDominate) PunchLevelBar(0.35f);
  // Everything above is feedback only; the stock is first touched below this line.
  if (refused || locked) return true;

  if (IsRvUnit) {
    ParticleManagerExtensions::Play(Particle::MagicPillarBlastGreen, Position());
    ShakeCamera(kRvBlastShake, kShakeSeconds);
  }
  // Handing over the stock runs the hitter's code, which may take this node out of the world, so
  // it is looked up again before its fields are read.
  const engine::Handle<Resource> self(this);
  // The cast drops the fraction: damage 2.9 takes 2, and damage below 1 takes nothing unless the
  // node is nearly empty.
  const int taken = Consume(static_cast<int>(damage));
  YieldFragment(hitBy, taken, Position());
  if (!self.Get() || !resourceData) return true;
  if (!resourceData->ConsumedAll()) {
    if (const VisualData* visual = Visual()) AnimateUnitModelEmission(visual->resourceHitGradient, kHitFlashSeconds);
    return false;
  }
  OnBreakAll(&hitBy);
  return true;
}

// The share left is read before the hit is taken. With `death` 0 the limit is 0.25 and with
// `death` 3 it is 0.25 + 0.15 = 0.4, so a node at 0.3 survives a small hit at first but gives up
// its whole stock after three breaks.
int Resource::Consume(int amount) {
  if (!resourceData) return 0;
  amount = std::max(amount, 0);
  // A nearly empty node breaks at once; the threshold grows with every use.
  if (resourceData->Percent() < static_cast<float>(resourceData->death) * 0.05f + 0.25f) amount = resourceData->current;
  // An infinite node yields the amount without lowering its stock, so hits do not empty it; OnTick
  // does when the unlocked time ends.
  const int taken = IsRvUnit ? amount : resourceData->Consume(amount);
  AnimateUnitModelScale(resourceData->Percent2Scale());
  return taken;
}

void Resource::YieldFragment(Unit& target, int n, const glm::vec3& position) {
  if (n <= 0) return;
  if (!IsVisibleByCullSystem()) {
    // Nobody sees the node: no fragments to watch, the stock goes straight to the hitter.
    target.OnTransaction(this, n, true, false);
    return;
  }
  const VisualData* visual = Visual();
  const int maxEmit = visual ? visual->resourceMaxFragmentEmit : 10;
  // The number of fragments is capped, the stock is not: with a limit of 10 and n = 25, 10
  // fragments fly and 25 is passed along as the amount. The inner max keeps at least one fragment
  // flying.
  FragmentExtension::Emit(LevelFragmentType(), target, position, 1.0f, std::min(n, std::max(maxEmit, 1)), n,
                          Fragment::kLayer);
}

// `breakBy` is null when an infinite node's time runs out; statistics and the gem are for the hero
// only.
void Resource::OnBreakAll(Unit* breakBy) {
  if (!resourceData) return;
  World* world = World::THIS;
  const bool hero = IsHero(breakBy);
  if (hero && world && world->SavedData()) {
    int& collectNum = world->SavedData()->collectNum;
    ++collectNum;
    // The count is lowered further down, so one less is passed here: with 8 nodes standing it
    // reports 7 left.
    IResourceLinks::Get().OnHeroBrokeResource(LevelManagerBase::CurrentLevelIndex(), worldResourceCount_ - 1, collectNum);
  }
  const glm::vec3 at = Position();
  if (IsVisibleByCullSystem()) {
    ShakeCamera(kBreakShake, kShakeSeconds);
    if (const LevelVisualData* level = LevelVisual()) AudioManagerExtensions::PlayOneShot(level->resourceBreak);
    ParticleManagerExtensions::Emit(Particle::MuzzlePink, 1, at);
    ParticleManagerExtensions::Emit(Particle::Stars, 15, at);
    ParticleManagerExtensions::Emit(Particle::DustCloud, 10, at);
  }
  if (OnboardingExtensions::IsComplete(Onboarding::NewResource) && resourceData->CanGiveMeta() && hero) {
    FragmentExtension::EmitMeta(at + glm::vec3(0.0f, 0.5f, 0.0f), kMetaPower, 1, 1);
    AudioManagerExtensions::PlayOneShot(SFX::XPEarned);
  }
  // Raises the break threshold in Consume by 0.05 for the next use.
  resourceData->death += 1;
  UnitSensor::WarnAll(*this);
  OnDispatchInvoke();
  if (!IsRvUnit) --worldResourceCount_;

  // Once the world and its outposts are complete, a broken node does not regrow, even if it has
  // uses left.
  const bool worldDone = world && world->IsWorldAndOutpostComplete();
  if (!resourceData->IsNothingLeft() && !worldDone) {
    // Stamped before UpdateByData, which compares that time: with an old stamp the node could
    // refill in the same moment it broke.
    resourceData->StampReborn();
    UpdateByData(false);
    OnboardAfterFirstHarvest();
    return;
  }
  // Gone for good: out of the world's lists and out of the world record.
  if (world) world->RemoveAsLowestResource(*this, true);
  // Comes last because the node may leave play here; OnTick tests InPlay() after OnBreakAll for
  // this reason.
  OnRemoveFromWorld();
}

void Resource::OnboardAfterFirstHarvest() {
  IStructureLinks& links = IStructureLinks::Get();
  // The very first break leads on to deploying. Later breaks, once deploying is done, point to the
  // first room until that step is complete too.
  if (OnboardingExtensions::IsNotComplete(Onboarding::Harvest)) {
    links.CompleteOnboarding(Onboarding::Harvest);
    if (OnboardingExtensions::IsNotComplete(Onboarding::Deploy))
      links.SetOnboardingDelayer(GetScene().Tweens().DelayedCall(1.3f, [] { House::OnboardFirstDeploy(); }));
  } else if (OnboardingExtensions::IsComplete(Onboarding::Deploy) &&
             OnboardingExtensions::IsNotComplete(Onboarding::ExpandZoneMore)) {
    links.SetOnboardingDelayer(GetScene().Tweens().DelayedCall(1.25f, [] {
      // The room is looked up when the delay ends, not when it starts, so a world change in
      // between leaves no stale pointer.
      if (Unit* room = FirstRoom()) room->OnboardToThis(Onboarding::ExpandZoneMore, nullptr);
    }));
  }
}

void Resource::Regrow() {
  // Refills partly harvested nodes as well as used-up ones, without waiting for the regrowth time.
  if (!resourceData || resourceData->IsFull()) return;
  resourceData->Reset();
  Hide(false);
  if (!IsVisibleByCullSystem()) return;
  GrowUnitModel(0.0f, resourceData->Percent2Scale(), kRegrowSeconds, engine::Ease::OutBack, 0.0f);
  ParticleManagerExtensions::Play(Particle::HealBig, Position());
}

void Resource::PostPend(double seconds) {
  // Moves the regrowth earlier: 60 seconds makes the node ready one minute sooner, and a negative
  // value would delay it.
  if (resourceData) resourceData->rebornAt -= engine::Clock::SecondsToTicks(seconds);
}

void Resource::OnTick() {
  if (!resourceData) return;
  // The counter advances only while a model is there, since the model test comes first.
  if (UnitModelObject && ++spark_ % kSparkEvery == 0 && resourceData->CanGiveMeta()) {
    const UnitModel* model = Model();
    const engine::GameObject* spark = model ? model->sparkPosition.Get() : nullptr;
    ParticleManagerExtensions::Play(Particle::NewSpark, spark ? spark->GetTransform().Position() : Position());
  }
  if (IsRvUnit && !resourceData->locked) {
    if (resourceData->RvTimePassed()) {
      // The unlocked time is over: the node breaks and comes back locked. Nobody broke it, so
      // it counts for no statistic, mission or gem of the hero.
      resourceData->locked = true;
      SetSideIconActive(true);
      SetVisualPanel(true);
      PunchModel(-0.2f, 0.2f);
      StopParticleSystem();
      // Hits never lowered this stock, so it is emptied by hand; otherwise UpdateByData would find
      // stock left and keep the node standing.
      resourceData->current = 0;
      OnBreakAll(nullptr);
      if (!InPlay()) return;
    }
    SetTimeLabel(RvTimeLeft());
    // An unlocked node ends its tick here; the regrowth below is for locked and ordinary nodes.
    return;
  }
  if (!resourceData->ConsumedAll()) return;
  if (!resourceData->RebornTimeIsPassed()) {
    UpdateProgressbar(false);
    return;
  }
  // Clears any model left over, so that Hide(false) spawns a fresh one for the regrowth.
  OnDespawnModel();
  UpdateByData(false);
}

void Resource::UpdateProgressbar(bool immediate) {
  if (!resourceData) return;
  if (resourceData->ConsumedAll()) {
    // The share may run past 1 between the end of the regrowth time and the tick that handles it.
    const float fill = std::clamp(resourceData->RebornTimePercent(), 0.0f, 1.0f);
    if (immediate)
      OnProgressChangedImmediate(fill);
    else
      OnProgressChanged(fill);
  }
  if (IsRvUnit) SetTimeLabel(RvTimeLeft());
}

// ---- interaction ----

void Resource::OnInteractionBeginByOtherUnit(Unit& unit) {
  Structure::OnInteractionBeginByOtherUnit(unit);
  if (!IsHero(&unit)) return;
  // Set before the bar is asked for: on a locked infinite node ShouldSkipProgressbarSpawn allows
  // the ad button only while this is true.
  Interacting = true;
  if (IsLockedRv()) {
    Vibrate(&VisualData::Vib::rvInteractionVib);
    OnSpawnProgressBar(true);
    OnDespawnLevelBar();
    StartAutoStartTimer(IResourceLinks::Get().GroundRvTime());
  } else {
    Vibrate(&VisualData::Vib::resourceAcceptVib);
  }
  if (unit.CanDominate(*this))
    PunchLevelBar(0.1f);
  else
    OnDespawnLevelBar();

  IStructureLinks& links = IStructureLinks::Get();
  // Returns after completing this step, so one arrival completes at most one onboarding step.
  if (OnboardingExtensions::IsComplete(Onboarding::Deploy) && OnboardingExtensions::IsNotComplete(Onboarding::HarvestMore)) {
    links.CompleteOnboarding(Onboarding::HarvestMore);
    links.HideOnboardingTools();
    if (World* world = World::THIS) world->ForeshadowNextResource();
    return;
  }
  const Onboarding current = OnboardingExtensions::Current();
  if ((current == Onboarding::KeepHarvest || current == Onboarding::NewResource) &&
      OnboardingExtensions::IsNotComplete(current)) {
    links.CompleteOnboarding(current);
    links.HideOnboardingTools();
  }
}

void Resource::OnInteractionEndByOtherUnit(Unit& unit) {
  Structure::OnInteractionEndByOtherUnit(unit);
  if (!IsHero(&unit)) return;
  Interacting = false;
  if (IsLockedRv()) {
    OnDespawnProgressBar();
    // The countdown runs only while the hero stands at the node; walking away must not bring up
    // the ad.
    StopAutoStartTimer();
  }
  OnSpawnLevelBar(!unit.CanDominate(*this));
  // Hit flashes animate the same emission, so the glow of a node that can give a gem is started
  // again once the hero leaves.
  if (resourceData && resourceData->CanGiveMeta())
    if (const VisualData* visual = Visual()) LoopUnitModelEmission(visual->onboardingResourceEmissionColor);
  // This step may become current while the hero is already inside, where no new arrival would
  // complete it; leaving does so instead.
  if (OnboardingExtensions::Current() == Onboarding::NewResource &&
      OnboardingExtensions::IsNotComplete(Onboarding::NewResource)) {
    IStructureLinks& links = IStructureLinks::Get();
    links.CompleteOnboarding(Onboarding::NewResource);
    links.HideOnboardingTools();
  }
}

// ---- model and bars ----

void Resource::OnSpawnModelFinished(bool naturalSpawn) {
  Structure::OnSpawnModelFinished(naturalSpawn);
  // Uses the angle chosen in SetData, as each spawned model has to be turned anew.
  SetUnitModelRotationY(y_);
  UpdateByData(true);
  if (!resourceData) return;
  if (IsRvUnit) {
    if (resourceData->locked)
      StopParticleSystem();
    else
      PlayParticleSystem();
    // Reported once per binding, however often the model respawns. The delayed call holds only the
    // type, and SetData and OnDespawn kill it, so a node that goes away sooner is not reported.
    if (!offerReported_) {
      offerReported_ = true;
      const ResourceType type = resourceData->resourceType;
      offerTween_ = GetScene().Tweens().DelayedCall(
          kOfferReportDelay, [type] { IResourceLinks::Get().OfferInfiniteResource(type); }, true);
    }
  }
  if (resourceData->CanGiveMeta())
    if (const VisualData* visual = Visual()) LoopUnitModelEmission(visual->onboardingResourceEmissionColor);
}

void Resource::OnSpawnProgressBarFinished(bool naturalSpawn) {
  Structure::OnSpawnProgressBarFinished(naturalSpawn);
  if (!resourceData) return;
  if (IsRvUnit) {
    IResourceLinks& links = IResourceLinks::Get();
    SetVisualPanel(resourceData->locked);
    SetProgressImage(links.LevelResourceIcon(), links.InfiniteSprite(), "");
    // The button's callback may outlive this node, so it holds a handle instead of `this`.
    const engine::Handle<Resource> self(this);
    SetOnClick([self] {
      if (Resource* resource = self.Get()) resource->WatchAd2Unlock();
    });
    SetTimeLabel(RvTimeLeft());
    SetDetailedInfo(false);
    // Matches GetProgressBarPoolKey: only a used-up infinite node has the bar with a level; the ad
    // button has none to fetch.
    if (resourceData->ConsumedAll()) FetchLevelBar(naturalSpawn);
  } else {
    FetchLevelBar(naturalSpawn);
  }
  // A bar that has just appeared jumps to its value instead of running up to it.
  UpdateProgressbar(true);
}

void Resource::OnSpawnLevelBarFinished(bool naturalSpawn) {
  Structure::OnSpawnLevelBarFinished(naturalSpawn);
  if (!resourceData) return;
  if (resourceData->ConsumedAll()) OnProgressChangedImmediate(std::clamp(resourceData->RebornTimePercent(), 0.0f, 1.0f));
  if (IsRvUnit) {
    SetVisualPanel(resourceData->locked);
    SetSideIconActive(resourceData->locked);
    if (const VisualData* visual = Visual()) OverrideLevelText(visual->infinitySymbol);
  }
}

void Resource::OnUnitDeculled() {
  Structure::OnUnitDeculled();
  // A used-up node has no model whose spawn would bring its regrowth bar back, so the bar is asked
  // for here.
  if (resourceData && resourceData->ConsumedAll()) OnSpawnProgressBar(true);
}

void Resource::OnDespawn() {
  CancelAutoStartTimer();
  offerTween_.Kill();
  Interacting = false;
  Structure::OnDespawn();
}

// ---- infinite nodes ----

void Resource::WatchAd2Unlock() {
  Vibrate(&VisualData::Vib::uiClickVib);
  // Stopped first so that the countdown cannot ask for a second ad while this one is up; it starts
  // again below if no ad could be shown.
  StopAutoStartTimer();
  if (!resourceData) return;
  const engine::Handle<Resource> self(this);
  // The handle alone is not enough, as the same object may by then be bound to another record; the
  // serial tells the two bindings apart.
  const std::uint64_t serial = BindingSerial();
  // The answers may come much later: they reach this node only while it stands for the same record.
  auto still = [self, serial]() -> Resource* {
    Resource* resource = self.Get();
    return resource && resource->InPlay() && resource->BindingSerial() == serial ? resource : nullptr;
  };
  const bool shown = IResourceLinks::Get().ShowInfiniteResourceAd(
      resourceData->resourceType,
      [still] {
        if (Resource* resource = still()) resource->OnRvReward();
      },
      [still] {
        if (Resource* resource = still()) resource->StopAutoStartTimer();
      });
  if (!shown) StartAutoStartTimer(IResourceLinks::Get().GroundRvTime());
}

void Resource::OnRvReward() {
  if (!resourceData) return;
  // Cleared, and the end time stamped below, before SetTimeLabel: RvTimeLeft gives the locked text
  // as long as this is set.
  resourceData->locked = false;
  SetSideIconActive(false);
  SetVisualPanel(false);
  PunchModel(0.2f, 0.2f);
  PlayParticleSystem();
  resourceData->StampRvReborn();
  ParticleManagerExtensions::Play(Particle::MagicPillarBlastGreen, Position());
  OnDespawnLevelBar();
  SetTimeLabel(RvTimeLeft());
}

std::string Resource::RvTimeLeft() const {
  // A locked node shows a localized text in place of the seconds left.
  if (!resourceData || resourceData->locked) return LocalizationLanguage::THIS().GetText("huode");
  const VisualData* visual = Visual();
  return std::to_string(resourceData->RvTimeLeft()) + (visual ? visual->timeInser : std::string());
}

void Resource::ShakeCamera(float amount, float duration) {
  CameraManager* camera = CameraManager::THIS;
  Shaker* shaker = camera ? camera->camShaker.Get() : nullptr;
  // Pushes straight down by `amount`; without a camera or shaker nothing happens.
  if (shaker) shaker->Shake(glm::vec3(0.0f, -1.0f, 0.0f) * amount, duration, false);
}
