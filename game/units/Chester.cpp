/*
 * Steers the carrier toward a point 3.25 units from the hero and stops it during a meeting.
 * Binding a record resets it to taking a load, and birth starts the body and the following. From
 * then on Update writes Velocity, which the physics step turns into movement. The end of a meeting
 * flips the role and resumes the following.
 */
#include "game/units/Chester.h"

#include <algorithm>
#include <cmath>

#include "engine/Scene.h"
#include "engine/pool/AssetLoader.h"
#include "engine/pool/Template.h"
#include "game/world/UnitModel.h"
#include "game/units/TerritoryWalk.h"
#include "game/world/World.h"

namespace {
constexpr float kSteer = 8.0f;
constexpr float kAnimatorSpeedPerUnit = 0.02f;
// The template the content's chester model is registered under (as every unit model's).
constexpr const char* kBodyAsset = "Model/Chester";
}  // namespace

int Chester::LoadedCapacity() const { return chesterData_ ? chesterData_->current : 0; }

void Chester::Follow() { following_ = true; }

void Chester::StopFollowing() {
  // Update leaves Velocity alone once following ends, so without this reset the body would drift
  // on at its last speed.
  Velocity = glm::vec2(0.0f);
  SetAnimatorSpeed(0.0f);
  following_ = false;
}

void Chester::Update() {
  if (!following_ || !IsAlive) return;
  const Unit* hero = World::THIS ? World::THIS->player.Get() : nullptr;
  if (!hero) return;
  const glm::vec2 me = PositionXZ();
  const glm::vec2 d = TerritoryWalk::NormalizedOrZero(me - hero->PositionXZ());
  const auto* heroCharacter = dynamic_cast<const Character*>(hero);
  const glm::vec2 heroVelocity = heroCharacter ? TerritoryWalk::NormalizedOrZero(heroCharacter->Velocity) : glm::vec2(0.0f);
  // A zero direction counts as coming, so it waits while the hero stands still. Otherwise cos 15°
  // is about 0.966, and it halts when the hero heads almost straight at it.
  const bool zero = d == glm::vec2(0.0f) || heroVelocity == glm::vec2(0.0f);
  const float cosAngle = zero ? 1.0f : glm::dot(d, heroVelocity);
  const bool coming = zero || cosAngle > std::cos(glm::radians(kComingAngle));
  // With the hero at (0, 0) and the carrier at (5, 0) the goal is (3.25, 0), so it closes in; from
  // (2, 0) it would back away to the same goal.
  const glm::vec2 goal = hero->PositionXZ() + d * kFollowDistance;
  const glm::vec2 g = TerritoryWalk::NormalizedOrZero(me - goal);
  const glm::vec2 offset = me - goal;
  // This is a squared distance: the limit of 0.1 below means it rests within about 0.32 units of
  // the goal.
  const float e = glm::dot(offset, offset);
  const float speed = coming || e < 0.1f ? 0.0f : kFollowSpeed;
  TerritoryWalk::Steer(Velocity, -g * speed, GetTime().DeltaTime(), kSteer);
  SetAnimatorSpeed(glm::length(Velocity) * kAnimatorSpeedPerUnit);
}

void Chester::SetData(std::shared_ptr<UnitData> data) {
  chesterData_ = dynamic_cast<ChesterData*>(data.get());
  receiverMode_ = true;
  following_ = false;
  Character::SetData(std::move(data));
}

void Chester::OnBirth() {
  Character::OnBirth();
  StartRigidbody();
  Follow();
}

void Chester::OnDespawn() {
  following_ = false;
  Character::OnDespawn();
}

void Chester::OnBeginInteraction(Unit& unit) {
  Character::OnBeginInteraction(unit);
  StopFollowing();
}

void Chester::OnEndInteraction(Unit* unit) {
  Character::OnEndInteraction(unit);
  receiverMode_ = !receiverMode_;
  Follow();
}

void Chester::OnTransaction(Unit* otherTransactor, int amount, bool transactional, bool rv) {
  (void)otherTransactor, (void)transactional, (void)rv;
  if (!IsAlive || !chesterData_) return;
  // A load of 95 that is given 10 more ends at 100; the excess is dropped.
  chesterData_->current = std::min(chesterData_->current + amount, kCapacity);
  RefreshProgressBar();
}

void Chester::OnRotate(const glm::quat& angle) { SetUnitModelRotation(angle); }

engine::GameObject* Chester::Body() {
  if (engine::GameObject* body = body_.Get()) return body;
  const auto* loader = GetScene().GetSystem<engine::AssetLoader>();
  const engine::TemplateRegistry::Producer producer = loader ? loader->Registry().ProducerOf(kBodyAsset) : nullptr;
  const auto made = producer ? std::dynamic_pointer_cast<engine::Template>(producer()) : nullptr;
  if (!made) return nullptr;
  body_ = made->Instantiate(GetScene(), &Owner()).GetHandle();
  return body_.Get();
}

void Chester::OnSpawnModel(bool naturalSpawn) {
  OnDespawnModel();
  if (!IsVisibleByCullSystem()) return;
  engine::GameObject* body = Body();
  // With no template registered for the body, the base class supplies the model instead.
  if (!body) {
    Character::OnSpawnModel(naturalSpawn);
    return;
  }
  body->SetActive(true);
  UnitModelObject = body->GetHandle();
  OnSpawnModelFinished(naturalSpawn);
}

void Chester::OnDespawnModel() {
  if (engine::GameObject* body = body_.Get(); body && UnitModelObject.Get() == body) {
    if (UnitModel* parts = body->GetComponent<UnitModel>()) parts->OnModelDespawn();
    // Cleared before the base call, so the base no longer finds this body as the model to release.
    UnitModelObject.Reset();
    body->SetActive(false);
  }
  Character::OnDespawnModel();
}
