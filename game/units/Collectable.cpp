/*
 * Runs a pickup that waits on the ground until the hero claims it through an ad, then comes back
 * after a while. In the record, locked means waiting to be claimed and unlocked means claimed and
 * gone for now. The hero's touch opens the bar and starts a timer, WatchAd2Unlock asks for the ad,
 * and OnReward pays out, hides the model and stamps the record. OnTick watches the stamped time
 * run out and calls Lock, which makes the pickup available again. The bound record, the
 * Interacting flag and the binding serial tie these steps together.
 */
#include "game/units/Collectable.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/physics/Collider.h"
#include "game/foundation/GameDataExtensions.h"
#include "game/foundation/LevelManagerBase.h"
#include "game/foundation/ParticleManagerExtensions.h"
#include "game/foundation/SSingleton.h"
#include "game/foundation/VisualData.h"
#include "game/ui/LocalizationLanguage.h"
#include "game/ui/ResourceFlights.h"
#include "game/ui/SettingsManager.h"
#include "game/units/Fragment.h"
#include "game/units/IPickupLinks.h"
#include "game/units/IResourceLinks.h"
#include "game/units/UnitSensor.h"
#include "game/world/IResourceFlights.h"
#include "game/world/World.h"

namespace {

constexpr float kSpinDegreesPerSecond = -60.0f;
constexpr float kOfferReportDelay = 1.5f;
constexpr float kRelockGrowSeconds = 0.2f;
constexpr int kPileIcons = 10;
// The sword's Powerful form holds the tool this far above the level index.
constexpr int kPowerfulToolOffset = 24;

const VisualData* Visual() { return SSingleton<VisualData>::THIS; }

// Takes a pointer to member instead of a value, so the pattern is read after VisualData is known
// to exist.
void Vibrate(VisualData::PlatformVib VisualData::Vib::*member) {
  if (const VisualData* visual = Visual()) SettingsManager::Vibrate(visual->vib.*member);
}

// The saved house level wins; without a world or its saved data the current level index stands in.
int HouseLevel() {
  const World* world = World::THIS;
  return world && world->SavedData() ? world->SavedData()->houseLevel : LevelManagerBase::CurrentLevelIndex();
}

}  // namespace

bool Collectable::ShouldSkipSpawn() const { return !collectableData || !collectableData->locked; }

Pool Collectable::GetSpawnKey() const {
  return collectableData ? collectableData->ModelPoolKey(HouseLevel()) : Pool::Image;
}

// The bar needs both a waiting pickup and a hero touching it, so Interacting has to be set before
// a bar is requested.
bool Collectable::ShouldSkipProgressbarSpawn() const {
  return !(collectableData && collectableData->locked && Interacting);
}

void Collectable::SetColliderEnabled(bool enabled) {
  if (engine::Collider* collider = unitCollider.Get()) collider->SetEnabled(enabled);
}

void Collectable::SetData(std::shared_ptr<UnitData> data) {
  collectableData = dynamic_cast<CollectableData*>(data.get());
  // The timer, the pending offer and the flags belong to the previous record and are cleared
  // before the new one is bound. A record of another type casts to null, and the pickup then stays
  // without a model.
  CancelAutoStartTimer();
  offerTween_.Kill();
  offerReported_ = false;
  growOnSpawn_ = false;
  Interacting = false;
  Fillable::SetData(std::move(data));
  if (!collectableData) return;
  OnSpawnModel(true);
  // A record loaded as claimed cannot be touched until Lock turns the collider back on.
  SetColliderEnabled(collectableData->locked);
}

void Collectable::Update() {
  // The model turns on the spot while it waits.
  if (UnitModelObject) SetUnitModelRotationY(kSpinDegreesPerSecond * static_cast<float>(GetTime().TotalTime()));
}

void Collectable::OnSpawnModelFinished(bool naturalSpawn) {
  Fillable::OnSpawnModelFinished(naturalSpawn);
  if (growOnSpawn_) {
    // Used up here, so a later showing of the same pickup appears at full size without growing
    // again.
    growOnSpawn_ = false;
    GrowUnitModel(0.0f, 1.0f, kRelockGrowSeconds, engine::Ease::OutQuad, 0.0f);
  }
  if (!collectableData || offerReported_) return;
  // Models can be spawned several times for one record; the flag keeps the offer to one report
  // until the record is bound anew or locked again.
  offerReported_ = true;
  const CollectableType type = collectableData->collectableType;
  // The call captures the type alone and not this object. Despawning or rebinding within the 1.5
  // seconds kills it, and the offer goes unreported.
  offerTween_ = GetScene().Tweens().DelayedCall(kOfferReportDelay, [type] { IPickupLinks::Get().OfferCollectable(type); }, true);
}

// A reward of 5 reads "+5"; the sword has no amount and gives an empty text.
std::string Collectable::AmountText() const {
  if (!collectableData) return {};
  switch (collectableData->collectableType) {
    case CollectableType::CollectGem: return "+" + std::to_string(IPickupLinks::Get().GroundStarReward());
    case CollectableType::CollectResource: return "+" + std::to_string(IPickupLinks::Get().GroundRvResourcePerLevel());
    default: return {};
  }
}

void Collectable::OnSpawnProgressBarFinished(bool naturalSpawn) {
  Fillable::OnSpawnProgressBarFinished(naturalSpawn);
  if (!collectableData) return;
  const CollectableType type = collectableData->collectableType;
  SetFullLabel(false);
  SetVisualPanel(collectableData->locked);
  const engine::Sprite icon = type == CollectableType::CollectResource ? IResourceLinks::Get().LevelResourceIcon() : engine::Sprite{};
  SetProgressImage(icon, {}, AmountText());
  // The bar may hold the callback longer than this object lives; the handle then reads as none and
  // the click does nothing.
  const engine::Handle<Collectable> self(this);
  SetOnClick([self] {
    if (Collectable* collectable = self.Get()) collectable->WatchAd2Unlock();
  });
  OnSetText(LocalizationLanguage::THIS().GetText(GameDataExtensions::CollectableBaseData(type).getText), "", 0, 0.0f, 0.0f,
            false, false);
  SetDetailedInfo(type == CollectableType::CollectSword);
  // The timer of the hero standing here fills it from now on.
  if (!AutoStartTimerRunning()) OnProgressChangedImmediate(0.0f);
}

void Collectable::OnSpawnLevelBarFinished(bool naturalSpawn) {
  Fillable::OnSpawnLevelBarFinished(naturalSpawn);
  if (!collectableData) return;
  const VisualData* visual = Visual();
  switch (collectableData->collectableType) {
    case CollectableType::CollectGem:
      OverrideLevelText(std::to_string(IPickupLinks::Get().GroundStarReward()) + (visual ? visual->metaIconInser : std::string()));
      break;
    case CollectableType::CollectResource:
      OverrideLevelText(std::to_string(IPickupLinks::Get().GroundRvResourcePerLevel()) +
                        (visual ? std::string(visual->GlobalIconInser(LevelManagerBase::CurrentLevelIndex() - 1)) : std::string()));
      break;
    default: OverrideLevelText(""); break;
  }
}

void Collectable::OnInteractionBeginByOtherUnit(Unit& unit) {
  Fillable::OnInteractionBeginByOtherUnit(unit);
  if (!collectableData || !collectableData->locked) return;
  // Comes before the spawn call below, because ShouldSkipProgressbarSpawn refuses a bar while this
  // is false.
  Interacting = true;
  OnSpawnProgressBar(true);
  StartAutoStartTimer(IPickupLinks::Get().GroundRvTime());
  Vibrate(&VisualData::Vib::rvInteractionVib);
}

// Leaving cancels the countdown; the next touch starts it again from the full time.
void Collectable::OnInteractionEndByOtherUnit(Unit& unit) {
  Fillable::OnInteractionEndByOtherUnit(unit);
  Interacting = false;
  OnDespawnProgressBar();
  StopAutoStartTimer();
}

void Collectable::WatchAd2Unlock() {
  Vibrate(&VisualData::Vib::uiClickVib);
  // Stopped before the ad is requested, so the countdown does not run on behind it.
  StopAutoStartTimer();
  if (!collectableData || !collectableData->locked) return;
  const engine::Handle<Collectable> self(this);
  const std::uint64_t serial = BindingSerial();
  // The answers may come much later: they reach this collectable only while it stands for the
  // same record, and it gives its reward once.
  auto still = [self, serial]() -> Collectable* {
    Collectable* c = self.Get();
    return c && c->InPlay() && c->BindingSerial() == serial && c->collectableData && c->collectableData->locked ? c : nullptr;
  };
  const bool shown = IPickupLinks::Get().ShowCollectableAd(
      collectableData->collectableType,
      [still] {
        if (Collectable* c = still()) c->OnReward();
      },
      [still] {
        if (Collectable* c = still()) c->StopAutoStartTimer();
      });
  // Nothing was shown, so the pickup stays locked and the countdown starts over.
  if (!shown) StartAutoStartTimer(IPickupLinks::Get().GroundRvTime());
}

// Expects a bound, locked record, which the check in WatchAd2Unlock ensures. The record is changed
// before the payout, so a second answer for the same claim finds it unlocked and is ignored.
void Collectable::OnReward() {
  StopAutoStartTimer();
  // OnTick locks an unlocked record again once TimeLeft reaches 0, so the new stamp is in place
  // before the flag changes.
  collectableData->StampReborn();
  collectableData->locked = false;
  SetColliderEnabled(false);
  UnitSensor::WarnAll(*this);
  SetVisualPanel(false);
  PunchUpUnitModel(0.2f, 0.2f);
  const glm::vec3 at = Position();
  ParticleManagerExtensions::Play(Particle::MagicPillarBlastGreen, at);
  // Null when no flight service exists or it is of another class; gems and resources are then
  // credited directly, without the animation.
  auto* flights = dynamic_cast<ResourceFlights*>(IResourceFlights::THIS);
  IPickupLinks& links = IPickupLinks::Get();
  switch (collectableData->collectableType) {
    case CollectableType::CollectGem: {
      const int gems = links.GroundStarReward();
      if (flights)
        flights->CollectMeta(at, gems, gems, ResourceFlights::Cam::Game, flights->fragmentMotionData, true, nullptr);
      else
        Fragment::CreditMetaNow(gems);
      break;
    }
    case CollectableType::CollectResource: {
      // A rewarded gain: the hero takes the whole pile whatever its tool holds.
      Unit* hero = World::THIS ? World::THIS->player.Get() : nullptr;
      const int pile = links.GroundRvResourcePerLevel();
      if (!hero) break;
      // The icon count is fixed at 10 whatever the pile is worth; the amount travels separately.
      if (flights)
        flights->CollectRvResource(ResourceFlights::Cam::Game, at, *hero, kPileIcons, pile,
                                   flights->resourceIcon.Valid() ? &flights->resourceIcon : nullptr);
      else
        hero->OnTransactionRV(pile);
      break;
    }
    case CollectableType::CollectSword:
      // At level index 3 this asks for tool 27.
      links.SpecialFormPowerful(static_cast<ToolType>(LevelManagerBase::CurrentLevelIndex() + kPowerfulToolOffset));
      break;
  }
  // Only the model goes; the object and its record stay, since OnTick has to bring the pickup
  // back.
  OnDespawnModel();
}

void Collectable::OnTick() {
  if (!collectableData || collectableData->locked) return;
  if (collectableData->TimeLeft() <= 0) Lock();
}

// Makes a claimed pickup available again. The flags are set before the model is requested, because
// ShouldSkipSpawn answers true for an unlocked record and OnSpawnModelFinished reads growOnSpawn_.
// Clearing offerReported_ lets the returned pickup be reported as a new offer.
void Collectable::Lock() {
  if (!collectableData) return;
  collectableData->locked = true;
  SetColliderEnabled(true);
  offerReported_ = false;
  growOnSpawn_ = true;
  OnSpawnModel(true);
}

void Collectable::OnDespawn() {
  // The timer and the delayed offer would otherwise still fire for a pickup that has left the
  // world.
  CancelAutoStartTimer();
  offerTween_.Kill();
  Interacting = false;
  Fillable::OnDespawn();
}
