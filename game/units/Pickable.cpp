/*
 * Runs an item on the ground from the binding of its record to its pickup. SetData() spawns the
 * model, makes the item pickable and advances the onboarding. Throw() can then send it along an
 * arc, during which it can't be picked. Pick() pays out a chest or goods and removes the unit from
 * the world. The collider's enabled flag is the one store of whether the item is pickable, and
 * both tweens are killed on rebinding and on despawn.
 */
#include "game/units/Pickable.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/physics/Collider.h"
#include "game/foundation/GameDataExtensions.h"
#include "game/foundation/ParticleManagerExtensions.h"
#include "game/foundation/SSingleton.h"
#include "game/foundation/VisualData.h"
#include "game/guidance/Onboarding.h"
#include "game/units/Character.h"
#include "game/units/FragmentExtension.h"
#include "game/units/IPickupLinks.h"
#include "game/world/DiscoveryPoint.h"
#include "game/world/IStructureLinks.h"
#include "game/world/Outpost.h"
#include "game/world/World.h"

namespace {

constexpr float kChestYaw = -150.0f;
constexpr float kJumpHeight = 1.3f;
constexpr float kThrowGrowSeconds = 0.2f;
constexpr float kLiftAmount = 0.4f;
constexpr float kLiftSeconds = 0.35f;
constexpr float kTargetFirstDelay = 0.25f;

// The world's first outpost comes into view: shown when it stands already, else its discovery
// point is revealed (which spawns and grows it).
void ShowFirstOutpost() {
  World* world = World::THIS;
  if (!world) return;
  // A standing outpost ends the search, even if the cast fails and nothing is shown.
  if (!world->outposts.empty()) {
    if (auto* outpost = dynamic_cast<Outpost*>(world->outposts.front())) outpost->Show();
    return;
  }
  // The loop walks a copy, so Discover() may change the world's own list without disturbing it.
  const std::vector<DiscoveryPoint*> points = world->DiscoveryPoints;
  for (DiscoveryPoint* point : points)
    if (point && point->GetUnitType() == UnitType::Outpost) {
      point->Discover();
      return;
    }
}

// The first pickable of the world's unit list, the target of the guidance to pick more.
Unit* FirstPickable() {
  World* world = World::THIS;
  if (!world) return nullptr;
  for (Unit* unit : world->Units)
    if (unit && unit->InPlay() && unit->GetUnitType() == UnitType::Pickable) return unit;
  return nullptr;
}

}  // namespace

// Finds the pool by the enum's name, so a type and its pool must be spelled alike; with no record
// or no match it falls back to Pool::Image. Chest index 0 gives PickableChest1 and index 1 the
// next enum value, so the chest types must stay consecutive.
Pool Pickable::GetSpawnKey() const {
  if (!pickableData) return Pool::Image;
  // A chest shows the model of its offer slot's chest.
  const PickableType shown =
      pickableData->IsChest()
          ? static_cast<PickableType>(static_cast<int>(PickableType::PickableChest1) + pickableData->FirstSecondChestIndex())
          : pickableData->pickableType;
  return PoolFromName(EnumName(shown)).value_or(Pool::Image);
}

void Pickable::SetPickable(bool pickable) {
  if (engine::Collider* collider = unitCollider.Get()) collider->SetEnabled(pickable);
}

// An item without a collider counts as not pickable.
bool Pickable::IsPickable() const {
  const engine::Collider* collider = unitCollider.Get();
  return collider && collider->Enabled();
}

void Pickable::SetData(std::shared_ptr<UnitData> data) {
  pickableData = dynamic_cast<PickableData*>(data.get());
  // A tween left over from an earlier throw would go on moving or scaling the item under its new
  // record.
  throwTween_.Kill();
  growTween_.Kill();
  // Chosen before the model is spawned, because OnSpawnModelFinished() applies it.
  yaw_ = IsChest() ? kChestYaw : GetScene().CosmeticRandom().Range(0.0f, 360.0f);
  Unit::SetData(std::move(data));
  if (!pickableData) return;
  GetTransform().SetLocalScale(glm::vec3(1.0f));
  OnSpawnModel(true);
  SetPickable(true);
  OnboardOnSpawn();
}

// Handles at most one step per spawn: the early return leaves MoreToUpgrade to a later pickable.
void Pickable::OnboardOnSpawn() {
  IStructureLinks& links = IStructureLinks::Get();
  if (OnboardingExtensions::IsNotComplete(Onboarding::Pick)) {
    links.CompleteOnboarding(Onboarding::Pick);
    OnboardToThis(Onboarding::Pick, nullptr);
    return;
  }
  if (OnboardingExtensions::IsNotComplete(Onboarding::MoreToUpgrade)) {
    // The second pickable of the game lights the way to the first outpost.
    links.CompleteOnboarding(Onboarding::MoreToUpgrade);
    links.CompleteOnboarding(Onboarding::LightOnProgress);
    ShowFirstOutpost();
    // The target is looked up when the delay ends, not captured now, so the guidance goes to a
    // pickable that is in play at that moment.
    links.SetOnboardingDelayer(GetScene().Tweens().DelayedCall(kTargetFirstDelay, [] {
      if (Unit* first = FirstPickable()) first->OnboardToThis(Onboarding::MoreToUpgrade, nullptr);
    }));
  }
}

void Pickable::OnSpawnModelFinished(bool naturalSpawn) {
  Unit::OnSpawnModelFinished(naturalSpawn);
  SetUnitModelRotationY(yaw_);
}

void Pickable::OnDespawn() {
  throwTween_.Kill();
  growTween_.Kill();
  Unit::OnDespawn();
}

// The flight ends at the record's position, so that must hold the landing spot before the call.
// Growing from zero takes its own 0.2 s, whatever the flight's duration.
void Pickable::Throw(const glm::vec3& start, float duration) {
  if (!pickableData) return;
  SetPickable(false);
  engine::Transform& t = GetTransform();
  growTween_.Kill();
  t.SetLocalScale(glm::vec3(0.0f));
  growTween_ = GetScene().Tweens().Scale(t, 1.0f, kThrowGrowSeconds);
  const glm::vec3 end = pickableData->position;
  t.SetPosition(start);
  const engine::Handle<Pickable> self(this);
  throwTween_ = GetScene()
                    .Tweens()
                    .Value<float>(0.0f, 1.0f, std::max(duration, 0.01f),
                                  [self, start, end](float k) {
                                    Pickable* pickable = self.Get();
                                    if (!pickable) return;
                                    // One jump: along the ground, up and down on a parabola.
                                    glm::vec3 at = start + (end - start) * k;
                                    // Zero at both ends, so the item starts and lands exactly on
                                    // its points. At k = 0.25 the lift is 4 * 1.3 * 0.25 * 0.75 =
                                    // 0.975, and at k = 0.5 it peaks at 1.3.
                                    at.y += 4.0f * kJumpHeight * k * (1.0f - k);
                                    pickable->GetTransform().SetPosition(at);
                                  })
                    .SetEase(engine::Ease::Linear)
                    .OnComplete([self] {
                      // An item that left play in mid-flight is not made pickable again.
                      if (Pickable* pickable = self.Get(); pickable && pickable->InPlay()) pickable->SetPickable(true);
                    });
}

void Pickable::Lift() { LiftUpUnitModel(kLiftAmount, kLiftSeconds); }

void Pickable::Pick(Character& pickedBy) {
  if (!pickableData || !InPlay()) return;
  // Read before the removal, since the dragon offer still needs the spot afterwards.
  const glm::vec3 at = Position();
  SetPickable(false);
  if (pickableData->IsChest()) {
    ParticleManagerExtensions::Play(Particle::HealBig, at);
    IPickupLinks::Get().CollectChest(pickableData->FirstSecondChestIndex(), at);
  } else {
    PickGoods(pickedBy);
  }
  // Gone for good; the ad manager may offer a dragon where it lay.
  OnRemoveFromWorld();
  IPickupLinks::Get().OfferDragon(at);
}

// The onboarding steps are settled before the reward is looked at, so goods worth nothing still
// count as picked. The two checks are independent: one pickup can complete both PickedUp and
// PickedMore if MoreToUpgrade is already complete.
void Pickable::PickGoods(Character& pickedBy) {
  IPickupLinks::Get().OnPickupPickable();
  IStructureLinks& links = IStructureLinks::Get();
  if (OnboardingExtensions::IsNotComplete(Onboarding::PickedUp)) {
    links.CompleteOnboarding(Onboarding::PickedUp);
    links.HideOnboardingTools();
  }
  if (OnboardingExtensions::IsComplete(Onboarding::MoreToUpgrade) && OnboardingExtensions::IsNotComplete(Onboarding::PickedMore)) {
    links.CompleteOnboarding(Onboarding::PickedMore);
    links.HideOnboardingTools();
  }
  const int value = GameDataExtensions::PickableBaseData(pickableData->pickableType).reward;
  if (value <= 0) return;
  if (!IsVisibleByCullSystem()) {
    // Nobody sees it: no icons to watch, the value goes straight to the picker.
    pickedBy.OnTransaction(this, value, true, false);
    return;
  }
  const VisualData* visual = SSingleton<VisualData>::THIS;
  // One icon per unit of value up to a cap of at least 1, or 10 without VisualData. A value of 3
  // under a cap of 10 flies 3 icons; a value of 25 flies 10, with the full value still passed
  // along.
  const int icons = std::min(value, visual ? std::max(visual->pickableMaxVisualEmit, 1) : 10);
  FragmentExtension::FlyValueTo(Position(), pickedBy, value, icons, true);
}
