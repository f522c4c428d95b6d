/*
 * Flies the dragon and settles its offer. SetData binds the record and starts Fly; from then on
 * FixedUpdate moves the model and, while the offer is open, runs the countdown that leads to Miss.
 * A click goes through WatchAd2Unlock to OnReward, which tames the dragon and kills it in the
 * hero's name, and OnDeath splits the offer's total into fragments and goods. `offerAlive_` ties a
 * pending video answer to one binding, so every path that ends the offer has to clear it.
 */
#include "game/units/Dragon.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/physics/Collider.h"
#include "game/foundation/AudioManagerExtensions.h"
#include "game/foundation/GameDataExtensions.h"
#include "game/foundation/Layer.h"
#include "game/foundation/LevelManagerBase.h"
#include "game/foundation/ParticleManagerExtensions.h"
#include "game/foundation/SSingleton.h"
#include "game/foundation/VisualData.h"
#include "game/monetization/AdManager.h"
#include "game/ui/SettingsManager.h"
#include "game/units/FragmentExtension.h"
#include "game/units/IRivalLinks.h"
#include "game/units/RivalRewards.h"
#include "game/world/World.h"

namespace {

const VisualData* Visual() { return SSingleton<VisualData>::THIS; }

Unit* Hero() { return World::THIS ? World::THIS->player.Get() : nullptr; }

constexpr float kDegreesPerSecond = 100.0f;
constexpr float kDropHeight = 0.5f, kPickableHeight = 1.0f, kPickableScatter = 6.0f;

}  // namespace

// With a total of 23 and goods worth 5, q is 4 and r is 3: fragments worth 3 + 5 = 8 and 3 goods
// worth 15 make 23. One good's worth stays in the fragments, so a total of 20 still pays 5 in
// fragments rather than none.
Dragon::Payout Dragon::PayoutFor(int total, int goodValue) {
  if (total <= 0) return {};
  if (goodValue <= 0 || total < goodValue) return {total, 0};
  const int q = total / goodValue;
  const int r = total % goodValue;
  return {r + goodValue, q - 1};
}

std::string Dragon::Text() {
  return "+" + std::to_string(AdManager::DragonRvResourcePerLevel()) + std::string(VisualData::GlobalIconInser());
}

int Dragon::CurrentAmount() const { return dragonData_ ? dragonData_->current : 0; }

Pool Dragon::GetProgressBarPoolKey() const { return Tamed() ? Pool::NumberProgressbar : Pool::AdButtonFlyUp; }

// Neither a missed nor a tamed dragon has an offer left to show.
bool Dragon::ShouldSkipProgressbarSpawn() const { return missed_ || Tamed(); }

glm::vec4 Dragon::GetProgressBarColor() const {
  const VisualData* visual = Visual();
  return visual ? visual->creatureProgressColor : glm::vec4(1.0f);
}

// ---- flight ----

glm::vec3 Dragon::Angle2Pos(float height, float distance) const {
  // At angle 0 the offset is (distance, height, 0), at 90 degrees (0, height, -distance). An
  // unbound dragon circles the origin.
  const glm::vec3 center = dragonData_ ? dragonData_->center : glm::vec3(0.0f);
  const float a = glm::radians(angle_);
  // (distance, height, 0) turned about the vertical axis by the angle.
  return center + glm::vec3(distance * std::cos(a), height, -distance * std::sin(a));
}

void Dragon::SetData(std::shared_ptr<UnitData> data) {
  // The raw pointer is read before the move below empties `data`. A record of another type leaves
  // it null, which the methods using it check for.
  dragonData_ = dynamic_cast<DragonData*>(data.get());
  removal_.Kill();
  // An answer still pending from the former binding watches the old flag, so that one is cleared
  // before a new one replaces it.
  if (offerAlive_) *offerAlive_ = false;
  offerAlive_ = std::make_shared<bool>(true);
  Character::SetData(std::move(data));
  // It moves along its own path, never by the physics step.
  StopRigidbody();
  Fly();
  if (World* world = World::THIS) world->AssignDragon(*this);
}

void Dragon::Fly() {
  angle_ = 0.0f;
  const bool tamed = Tamed();
  // The collider stays off while the offer is open; OnReward turns it on.
  if (engine::Collider* collider = unitCollider.Get()) collider->SetEnabled(tamed);
  targetHeight_ = tamed ? BottomHeight : TopHeight;
  // At 100 degrees per second a factor of 1 makes a full turn in 3.6 s, a factor of 0.5 in 7.2 s.
  speedFactor_ = tamed ? 1.0f : 0.5f;
  height_ = VeryTopHeight;
  endTime_ = GetTime().TotalTime() + LimitTime;
  missed_ = false;
  shownSeconds_ = static_cast<int>(LimitTime);
  lerpSpeed_ = 1.0f;
  flapTimer_ = 0.0f;
  GetTransform().SetPosition(Angle2Pos(height_, 1.0f));
  if (IsVisible()) AudioManagerExtensions::PlayOneShot(SFX::DragonWelcome);
}

void Dragon::FixedUpdate() {
  if (!InPlay()) return;
  const float dt = GetTime().DeltaTime();
  // Closes a share of the remaining gap: with a 0.02 s step and a lerp speed of 1, going from 25
  // toward 1 moves 0.48, down to 24.52. The clamp keeps a long step from overshooting the target.
  height_ += (targetHeight_ - height_) * std::clamp(dt * lerpSpeed_, 0.0f, 1.0f);
  angle_ += speedFactor_ * kDegreesPerSecond * dt;
  GetTransform().SetPosition(Angle2Pos(height_, 1.0f));
  SetUnitModelRotationY(-angle_ + 180.0f);
  flapTimer_ += dt;
  if (flapTimer_ >= 1.0f) {
    // Subtracting instead of zeroing carries the remainder over, so the flaps keep their
    // one-second beat over uneven steps.
    flapTimer_ -= 1.0f;
    flapSecond_ = !flapSecond_;
    if (IsVisible()) AudioManagerExtensions::PlayOneShot(flapSecond_ ? SFX::DragonFlap2 : SFX::DragonFlap1);
  }
  if (!Tamed() && !missed_) UpdateCountdown();
}

void Dragon::UpdateCountdown() {
  const double left = endTime_ - GetTime().TotalTime();
  // Truncated toward zero: the last second shows 0 twice as long, and −1 ends the offer.
  const int s = static_cast<int>(std::trunc(left));
  // The fill moves on every call, while the text below is rebuilt only when the whole second
  // changes. The fill is empty at 30 s, but `s` reaches -1, and with it Miss, at 31 s.
  OnProgressChangedImmediate(static_cast<float>(std::max(left, 0.0) / LimitTime));
  if (s != shownSeconds_) {
    shownSeconds_ = s;
    const VisualData* visual = Visual();
    OnSetText(Text(), std::to_string(s) + (visual ? visual->timeInser : std::string()), 0, 0.0f, 0.0f, false, false);
  }
  if (left < 0.0 && s < 0) Miss();
}

void Dragon::Miss() {
  // From here FixedUpdate skips the countdown, so Miss runs once per flight, while the climb goes
  // on until the delayed removal.
  missed_ = true;
  lerpSpeed_ = 0.25f;
  targetHeight_ = VeryTopHeight;
  OnDespawnProgressBar();
  if (offerAlive_) *offerAlive_ = false;
  World* world = World::THIS;
  if (world && SavedData()) world->RemoveFromUnitDatas(*SavedData());
  const engine::Handle<Dragon> self(this);
  // When the delayed call fires, the dragon may be destroyed, out of play or bound anew; the
  // handle, InPlay and the serial catch these cases.
  const std::uint64_t serial = BindingSerial();
  removal_ = GetScene().Tweens().DelayedCall(kLeaveDelay, [self, serial] {
    Dragon* dragon = self.Get();
    if (dragon && dragon->InPlay() && dragon->BindingSerial() == serial) dragon->OnRemoveFromUnits();
  });
}

// ---- the offer ----

void Dragon::WatchAd2Unlock() {
  if (missed_ || Tamed() || !IsAlive) return;
  if (const VisualData* visual = Visual()) SettingsManager::Vibrate(visual->vib.uiClickVib);
  const engine::Handle<Dragon> self(this);
  // Held weakly, so a pending answer doesn't keep the flag alive: once the dragon drops it, lock()
  // gives null.
  const std::weak_ptr<bool> alive = offerAlive_;
  IRivalLinks::Get().ShowDragonAd(
      [self, alive] {
        // An answer for an offer that is over (missed, despawned, bound again) pays nothing.
        const std::shared_ptr<bool> stillOffered = alive.lock();
        Dragon* dragon = self.Get();
        if (!stillOffered || !*stillOffered || !dragon) return;
        dragon->OnReward();
      },
      nullptr);
}

void Dragon::OnReward() {
  if (!dragonData_ || missed_ || !IsAlive) return;
  // This also stops the countdown and further clicks, since both test Tamed().
  dragonData_->tamed = true;
  if (offerAlive_) *offerAlive_ = false;
  if (engine::Collider* collider = unitCollider.Get()) collider->SetEnabled(true);
  lerpSpeed_ = 0.75f;
  targetHeight_ = BottomHeight;
  speedFactor_ = 0.5f;
  OnDespawnProgressBar();
  SetVisualPanel(false);
  PunchUpUnitModel(0.2f, 0.2f);
  ParticleManagerExtensions::Play(Particle::MagicPillarBlastGreen, Position());
  if (IsVisible()) AudioManagerExtensions::PlayOneShotRandom(SFXGROUP::DragonPain);
  Kill(Hero());
}

// ---- damage and death ----

void Dragon::OnTransaction(Unit* otherTransactor, int amount, bool transactional, bool rv) {
  (void)transactional, (void)rv;
  if (!IsAlive || !dragonData_) return;
  // `amount` is signed: with 10 left, -10 brings the record to 0 and kills, while -4 leaves 6 and
  // only refreshes the bar.
  dragonData_->current += amount;
  if (dragonData_->current <= 0) {
    Kill(otherTransactor);
    return;
  }
  RefreshProgressBar();
}

bool Dragon::OnGetHitByOtherUnit(Unit& hitBy, float damage, float displayDamage, glm::vec3 getHitPosition) {
  const engine::Handle<Dragon> self(this);
  Character::OnGetHitByOtherUnit(hitBy, damage, displayDamage, getHitPosition);
  // The base call may have ended this life, so nothing of the dragon is touched until the handle
  // and InPlay confirm it; otherwise the hit counts as the last one.
  if (!self.Get() || !InPlay()) return true;
  OnPunchScaleProgressBar(0.1f, 0.25f, 1);
  PunchModel(0.15f, 0.25f);
  if (IsVisible()) AudioManagerExtensions::PlayOneShotRandom(SFXGROUP::DragonPain);
  return CurrentAmount() <= 0;
}

void Dragon::OnDeath(Unit* killedBy) {
  const engine::Handle<Dragon> self(this);
  // Copied up front: after OnRemoveFromWorld the code uses only this copy, the arguments and
  // static calls, no state of the dragon.
  const glm::vec3 at = Position();
  ParticleManagerExtensions::Play(Particle::YellowBlood, at);
  if (IsVisible()) AudioManagerExtensions::PlayOneShotRandom(SFXGROUP::DinoDeath);
  if (offerAlive_) *offerAlive_ = false;
  Character::OnDeath(killedBy);
  if (!self.Get()) return;
  OnRemoveFromWorld();
  const int level = LevelManagerBase::CurrentLevelIndex();
  const int goodValue =
      GameDataExtensions::PickableBaseData(RivalRewards::LevelPickableType()).reward;
  const Payout payout = PayoutFor(AdManager::DragonRvResourcePerLevel(), goodValue);
  Unit* receiver = killedBy ? killedBy : Hero();
  // Fragments need a receiver in play, but the goods below are dropped even without one.
  if (receiver && receiver->InPlay() && payout.fragmentValue > 0)
    FragmentExtension::Emit(RivalRewards::LevelFragmentType(), *receiver, at + glm::vec3(0.0f, kDropHeight, 0.0f), 1.0f,
                            payout.fragmentValue, payout.fragmentValue, LayerIndex(Layer::Fragment));
  RivalRewards::DropPickables(at + glm::vec3(0.0f, kPickableHeight, 0.0f), payout.pickables, kPickableScatter);
  if (level == 2) IRivalLinks::Get().OnCreatureKilled();
}

void Dragon::OnDespawn() {
  removal_.Kill();
  if (offerAlive_) *offerAlive_ = false;
  World* world = World::THIS;
  // Another dragon may have been assigned since, and its entry must stay.
  if (world && world->CurrentDragon.Get() == this) world->CurrentDragon.Reset();
  Character::OnDespawn();
}

void Dragon::OnSpawnProgressBarFinished(bool naturalSpawn) {
  Character::OnSpawnProgressBarFinished(naturalSpawn);
  if (Tamed()) return;
  const engine::Handle<Dragon> self(this);
  SetOnClick([self] {
    if (Dragon* dragon = self.Get()) dragon->WatchAd2Unlock();
  });
  OnSetText(Text(), "15s", 0, 0.0f, 0.0f, false, false);
}
