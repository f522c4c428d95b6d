#pragma once
// A carrier that follows the hero at a short distance and, each time they part, swaps roles: it
// takes the hero's load in one meeting and hands it back in the next. It holds up to 100.
#include <memory>

#include "game/units/Character.h"
#include "game/units/ChesterData.h"

class Chester : public Character {
 public:
  using Data = ChesterData;

  static constexpr int kCapacity = 100;
  /// It keeps this far from the hero, and runs at this speed figure when it falls behind.
  static constexpr float kFollowDistance = 3.25f, kFollowSpeed = 50.0f;
  /// The hero is coming toward it when its heading is within this angle (degrees).
  static constexpr float kComingAngle = 15.0f;

  /// True while it takes the hero's load; false while it gives it.
  bool ReceiverMode() const { return receiverMode_; }
  bool Following() const { return following_; }

  void Follow();
  void StopFollowing();
  void SetReceiveMode(bool canReceive) { receiverMode_ = canReceive; }

  int MaxCapacity() const override { return kCapacity; }
  int LoadedCapacity() const override;
  int EmptyCapacity() const override { return kCapacity - LoadedCapacity(); }
  int CurrentAmount() const override { return LoadedCapacity(); }
  int CumulativeCapacity() const override { return kCapacity; }
  int FillCurrent() const override { return LoadedCapacity(); }
  int FillMax() const override { return kCapacity; }
  bool CanReceive() const override { return receiverMode_; }
  bool CanSend() const override { return !receiverMode_; }
  Pool GetProgressBarPoolKey() const override { return Pool::NumberProgressbarPlus; }

  void SetData(std::shared_ptr<UnitData> data) override;
  void OnBirth() override;
  void OnDespawn() override;
  void OnBeginInteraction(Unit& unit) override;
  void OnEndInteraction(Unit* unit) override;
  void OnTransaction(Unit* otherTransactor, int amount, bool transactional, bool rv) override;
  void OnRotate(const glm::quat& angle) override;
  /// Its body is its own (there is one chester at most, and no pool of chester models): shown
  /// while it is in view, hidden when culled, never handed to a pool.
  void OnSpawnModel(bool naturalSpawn) override;
  void OnDespawnModel() override;

 protected:
  void Update() override;

 private:
  /// The body, built from its model's template on its first showing.
  engine::GameObject* Body();

  engine::Handle<engine::GameObject> body_;
  ChesterData* chesterData_ = nullptr;
  bool receiverMode_ = true;
  bool following_ = false;
};
