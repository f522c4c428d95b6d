/*
 * Launches the icon flights that carry value and decides what each landing pays. A call prepares
 * the arrival callback, picks an emitter and hands it the total with a start, an end and a motion
 * profile. When there is no emitter, the callback runs at once with the whole total, so the value
 * still arrives. Icons can land long after the launch, so callbacks that need this component or a
 * paid unit reach it through a handle and check it on landing.
 */
#include "game/ui/ResourceFlights.h"

#include <utility>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "game/foundation/AudioManagerExtensions.h"
#include "game/world/Unit.h"

namespace {

using Arrival = IResourceFlights::Arrival;

// Pays `unit` only while it stands for the record it was bound to when the flight left: a handle
// taken before the pool handed the unit out again reads as empty, and a unit bound to another
// record is not paid (one bound again to the same record, as the house on every world load, is).
Arrival WhileBound(Unit& unit, void (*pay)(Unit&, int)) {
  const engine::Handle<Unit> handle(unit);
  // Held weakly, so a flight does not keep a discarded record alive; once the record is gone,
  // lock() gives null and nothing is paid.
  const std::weak_ptr<UnitData> record = unit.SavedData();
  return [handle, record, pay](int value) {
    Unit* to = handle.Get();
    const std::shared_ptr<UnitData> sentTo = record.lock();
    // The records are compared by identity, not content. A unit bound to record A at departure and
    // to record B at landing receives nothing, even if both hold equal values.
    if (to && sentTo && to->SavedData() == sentTo) pay(*to, value);
  };
}

void PayUI(Unit& unit, int value) { unit.OnTransactionUI(value); }
void PayRV(Unit& unit, int value) { unit.OnTransactionRV(value); }

// The target is looked up once, at launch. If it is unset or gone, the flight ends at the origin
// as seen through `cam`, so the value is still handed to the emitter.
TargetSettings Follow(TargetSettings::Cam cam, const engine::Handle<engine::GameObject>& target) {
  if (engine::GameObject* object = target.Get()) return TargetSettings::Following(cam, *object);
  return TargetSettings::At(cam, glm::vec3(0.0f));
}

}  // namespace

void ResourceFlights::Awake() {
  // The icons of every emitter come from the shared image pool unless a test supplied its own.
  if (!UIEmitter::SpawnFunction) UIEmitter::SupplyFromImagePool();
  IResourceFlights::THIS = this;
}

void ResourceFlights::OnApplicationPause(bool paused) {
  if (paused) SettleAll();
}

void ResourceFlights::OnDestroy() {
  // Settling comes before the published pointer is withdrawn, so arrival code that looks it up
  // still finds it. The comparison below leaves the pointer alone if another instance has since
  // published itself.
  SettleAll();
  if (IResourceFlights::THIS == this) IResourceFlights::THIS = nullptr;
}

UIEmitter* ResourceFlights::Meta() const {
  if (UIEmitter* meta = metaEmitter.Get()) return meta;
  return iconEmitter.Get();
}

void ResourceFlights::SettleAll() {
  if (UIEmitter* icon = Icon()) icon->Settle();
  // Uses the raw handle rather than Meta(), whose fallback would settle the icon emitter a second
  // time when no meta emitter is set.
  if (UIEmitter* meta = metaEmitter.Get()) meta->Settle();
}

long long ResourceFlights::ValueInFlight() const {
  long long sum = 0;
  if (const UIEmitter* icon = iconEmitter.Get()) sum += icon->ValueInFlight();
  // Both handles may name the same emitter; the comparison keeps its icons from being counted
  // twice.
  if (const UIEmitter* meta = metaEmitter.Get(); meta && meta != iconEmitter.Get()) sum += meta->ValueInFlight();
  return sum;
}

// The common path of the resource flights. It follows the unit's object rather than a fixed point,
// so the icons keep heading for a unit that moves. `onArrive` may be empty.
void ResourceFlights::ToUnit(TargetSettings from, Unit& unit, int count, int totalValue,
                             std::shared_ptr<const MotionData> motion, Arrival onArrive,
                             const engine::Sprite* sprite) {
  UIEmitter* emitter = Icon();
  if (!emitter) {
    if (onArrive) onArrive(totalValue);
    return;
  }
  // The `false` keeps these flights on scaled time, like gems going to the bag; key flights pass
  // `true` and run unscaled.
  emitter->Emit(count, {EmitterValueType::TotalValue, totalValue}, from,
                TargetSettings::Following(Cam::Game, unit.Owner()), std::move(motion), std::move(onArrive), sprite,
                false, nullptr);
}

void ResourceFlights::CollectFromFragment(const glm::vec3& worldStartPosition, Unit& collectorUnit, int count,
                                          int totalValue, const engine::Sprite* spriteOverride) {
  ToUnit(TargetSettings::At(Cam::Game, worldStartPosition), collectorUnit, count, totalValue, fragmentMotionData,
         WhileBound(collectorUnit, PayUI), spriteOverride);
}

void ResourceFlights::CollectFromPickable(const glm::vec3& worldStartPosition, Unit& collectorUnit, int count,
                                          int totalValue, const engine::Sprite* spriteOverride) {
  ToUnit(TargetSettings::At(Cam::Game, worldStartPosition), collectorUnit, count, totalValue, pickableMotionData,
         WhileBound(collectorUnit, PayUI), spriteOverride);
}

void ResourceFlights::CollectRvResource(Cam cam, const glm::vec3& worldStartPosition, Unit& collectorUnit, int count,
                                        int totalValue, const engine::Sprite* spriteOverride) {
  // Differs from the other two collections in its start camera and in paying through
  // OnTransactionRV instead of OnTransactionUI.
  ToUnit(TargetSettings::At(cam, worldStartPosition), collectorUnit, count, totalValue, motionDataXpShop,
         WhileBound(collectorUnit, PayRV), spriteOverride);
}

void ResourceFlights::GiveUpResource(const glm::vec3& worldStartPosition, Unit& targetUnit, int count,
                                     int totalValue, Arrival onArrive, const engine::Sprite* spriteOverride) {
  // `onArrive` is passed on without WhileBound, so it runs even if the target unit has been bound
  // to another record by then.
  ToUnit(TargetSettings::At(Cam::Game, worldStartPosition), targetUnit, count, totalValue, motionDataGiveUpResource,
         std::move(onArrive), spriteOverride);
}

void ResourceFlights::GiveUpResource(const glm::vec3& from, Unit& receiver, int total, int icons, Arrival onArrive) {
  // The two overloads order their numbers differently: here the total comes before the icon count,
  // there the count comes first. A total of 50 on 5 icons must go on as 5, 50.
  GiveUpResource(from, receiver, icons, total, std::move(onArrive), resourceIcon.Valid() ? &resourceIcon : nullptr);
}

void ResourceFlights::CollectMeta(const glm::vec3& worldStartPosition, int count, int totalValue, Cam startCam,
                                  std::shared_ptr<const MotionData> motionData, bool bagTarget,
                                  std::function<void()> onCompleteAll) {
  AudioManagerExtensions::PlayOneShotRandom(SFXGROUP::Pick);
  if (!onMetaCoinArrive) engine::Log::Error("ResourceFlights: gems are flying but nothing counts them");
  Arrival arrive = [bagTarget, handle = engine::Handle<ResourceFlights>(this)](int value) {
    // The credit needs this component to be alive, while the arrival sound plays either way.
    ResourceFlights* self = handle.Get();
    if (self && self->onMetaCoinArrive) self->onMetaCoinArrive(value, bagTarget);
    AudioManagerExtensions::PlayOneShot(SFX::XPArived);
  };
  const engine::Handle<ResourceFlights> handle(this);
  std::function<void()> done = [handle, bagTarget, onCompleteAll = std::move(onCompleteAll)] {
    ResourceFlights* self = handle.Get();
    // The chest offers are refreshed just for gems sent to the secondary display; the caller's own
    // completion runs for both destinations.
    if (!bagTarget && self && self->onRefreshChests) self->onRefreshChests();
    if (onCompleteAll) onCompleteAll();
  };
  UIEmitter* emitter = bagTarget ? Icon() : Meta();
  if (!emitter) {
    // Keeps the order of a real flight: the gems are credited first, then completion runs, so a
    // chest refresh sees the new balance.
    arrive(totalValue);
    done();
    return;
  }
  const TargetSettings end = Follow(Cam::UI, bagTarget ? valueDisplayMetaTarget : secondaryValueDisplayTarget);
  emitter->Emit(count, {EmitterValueType::TotalValue, totalValue}, TargetSettings::At(startCam, worldStartPosition),
                end, std::move(motionData), std::move(arrive), metaIcon.Valid() ? &metaIcon : nullptr, !bagTarget,
                std::move(done));
}

void ResourceFlights::CollectKey(const glm::vec3& worldStartPosition, int count, int totalValue,
                                 std::function<void()> onComplete) {
  AudioManagerExtensions::PlayOneShot(SFX::KeyPopped);
  const engine::Handle<ResourceFlights> handle(this);
  // Raised before the launch because the path without an emitter lands inside this call. Three
  // keys on three icons take the counter from 3 to 2, 1 and 0 as the shares land.
  keysInFlight_ += totalValue;
  Arrival arrive = [handle, onComplete = std::move(onComplete)](int value) {
    if (ResourceFlights* self = handle.Get()) {
      // Lowered before the callbacks run, so a display that reads KeysInFlight() already counts
      // this key as landed.
      self->keysInFlight_ -= value;
      if (self->onKeyArrive) self->onKeyArrive();
    }
    if (onComplete) onComplete();
    AudioManagerExtensions::PlayOneShot(SFX::KeyCollected);
  };
  UIEmitter* emitter = Icon();
  if (!emitter) {
    arrive(totalValue);
    return;
  }
  emitter->Emit(count, {EmitterValueType::TotalValue, totalValue}, TargetSettings::At(Cam::UI, worldStartPosition),
                Follow(Cam::UI, keyIconTarget), motionDataKeyCollect, std::move(arrive),
                keySprite.Valid() ? &keySprite : nullptr, true, nullptr);
}

void ResourceFlights::DeployKey(const glm::vec3& worldStartPosition, engine::GameObject& target, int count,
                                int totalValue, std::function<void()> onComplete,
                                std::function<void()> onAllLanded) {
  // Shared through a pointer because std::function may copy the callback, and all copies must
  // count down the same number.
  auto left = std::make_shared<int>(totalValue);
  Arrival arrive = [onComplete = std::move(onComplete), onAllLanded = std::move(onAllLanded), left](int value) {
    if (onComplete) onComplete();
    AudioManagerExtensions::PlayOneShot(SFX::KeyUnlocked);
    // Makes the last landing fire once. A total of 3 landing as 2 and 1 goes 3, 1, 0 and fires on
    // the second icon; an icon with a share of 0 landing after that finds nothing left and does
    // not fire again. A total of 0 never fires.
    const bool wasLeft = *left > 0;
    *left -= value;
    if (wasLeft && *left <= 0 && onAllLanded) onAllLanded();
  };
  UIEmitter* emitter = Icon();
  if (!emitter) {
    arrive(totalValue);
    return;
  }
  emitter->Emit(count, {EmitterValueType::TotalValue, totalValue}, TargetSettings::At(Cam::UI, worldStartPosition),
                TargetSettings::Following(Cam::Game, target), motionDataKeyDeploy, std::move(arrive),
                keySprite.Valid() ? &keySprite : nullptr, true, nullptr);
}
