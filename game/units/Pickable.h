#pragma once
// Goods lying in the world (dropped by creatures, produced by farms) or a treasure chest. A
// character picks it by walking over it with its picker: goods fly to the picker as icons and pay
// on arrival, a chest flies to the meta inventory. A full character cannot take goods (they hop
// where they lie), but always takes a chest. Once picked it is gone from the world for good.
#include <memory>

#include <glm/glm.hpp>

#include "engine/tween/Tween.h"
#include "game/units/IPickable.h"
#include "game/units/PickableData.h"
#include "game/world/Unit.h"

class Pickable : public Unit, public IPickable {
 public:
  using Data = PickableData;

  /// The bound record (the same object as the saved data); none until bound.
  PickableData* pickableData = nullptr;

  /// Chests are taken even by a full character.
  bool AlwaysPickable() const override { return pickableData && pickableData->IsChest(); }
  bool IsChest() const { return pickableData && pickableData->IsChest(); }
  /// The record, as pickers and farms see it.
  PickableData* ExposedData() const { return pickableData; }
  /// Whether walking over it picks it (its collider).
  void SetPickable(bool pickable) override;
  bool IsPickable() const;

  Pool GetSpawnKey() const override;
  void SetData(std::shared_ptr<UnitData> data) override;
  void OnSpawnModelFinished(bool naturalSpawn) override;
  void OnDespawn() override;

  /// Thrown from `start` onto its record's position in one jump over `duration` s; it can be
  /// picked once it has landed.
  void Throw(const glm::vec3& start, float duration);
  /// The refusal of a full character: the model hops 0.4 up and back over 0.35 s.
  void Lift() override;
  /// Taken by `pickedBy`: goods pay it on arrival of their icons (at once when nobody sees them),
  /// a chest joins the inventory; then it leaves the world for good.
  void Pick(Character& pickedBy) override;

 private:
  void OnboardOnSpawn();
  void PickGoods(Character& pickedBy);

  float yaw_ = 0.0f;
  engine::TweenHandle throwTween_;
  engine::TweenHandle growTween_;
};
