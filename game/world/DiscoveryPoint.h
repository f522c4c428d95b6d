#pragma once
// Stands in for an undiscovered unit: a pooled trigger at the record's position that spawns the
// unit when a discoverer reaches it, and can show the unit's model in a hidden style beforehand.
#include <memory>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/pool/CancelAction.h"
#include "game/world/UnitData.h"

class DiscoveryPoint : public engine::Component {
 public:
  /// A point from pool `DiscoveryPoint` under the world's point parent, at `position`, turned by a
  /// random angle in [−15°, 15°] (cosmetic stream). None when the pool gives none.
  static DiscoveryPoint* Create(const glm::vec3& position, std::shared_ptr<UnitData> unitData);

  UnitType GetUnitType() const { return unitData_ ? unitData_->type : UnitType::Player; }
  const std::shared_ptr<UnitData>& GetUnitData() const { return unitData_; }
  glm::vec2 PositionXY() const { return unitData_ ? glm::vec2(unitData_->position.x, unitData_->position.z) : glm::vec2(0.0f); }
  bool HasForeshadow() const { return static_cast<bool>(foreshadow_) || static_cast<bool>(asyncSpawn_); }

  /// Spawns the record's model under the point in the hidden style (nothing for records without a
  /// model, or when one exists or is loading).
  void ForeshadowModel();
  void UnforeshadowModel();
  /// Reveals the unit: the record is discovered, the unit spawned into the world and grown, and
  /// the point returned to its pool.
  void Discover();
  /// Returns the point to its pool and removes its foreshadow.
  void OnDespawn();

 protected:
  void OnTriggerEnter(engine::GameObject& other) override;

 private:
  std::shared_ptr<UnitData> unitData_;
  engine::Handle<engine::GameObject> foreshadow_;
  Pool foreshadowKey_ = Pool::Cross;
  engine::CancelAction asyncSpawn_;
};
