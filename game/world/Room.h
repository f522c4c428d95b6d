#pragma once
// The base building of an age, one per world: deposits into it evolve the hero's tools (each
// requirement reached unlocks the house's next tool), and once the house has unlocked the last
// tool of the age the room is complete and its farms, barracks and unlockers appear in it. Rooms
// of earlier ages stay as legacy rooms whose light grows with their buildings instead.
#include <memory>
#include <string>
#include <vector>

#include "engine/Handle.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/foundation/LevelData.h"
#include "game/world/RoomData.h"
#include "game/world/Zoner.h"

namespace engine {
class Collider;
}
class UnlockerData;

class Room : public Zoner {
 public:
  using Data = RoomData;
  using RoomType = ::RoomType;

  /// The bound record; none until bound.
  RoomData* roomData = nullptr;
  /// The spawned buildings of the room, in record order.
  std::vector<engine::Handle<Building>> buildings;
  // Authored parts of the room's own tree (see Zoner).
  /// Trigger around the room: the hero near it sees its name, rivals are warned off.
  engine::PartHandle<engine::Collider> proxyCollider;
  /// The floating name label (may be none).
  engine::PartHandle<engine::CanvasGroup> canvasGroup;
  engine::PartHandle<engine::Text> label;

  bool SkipCulling() const override { return true; }
  /// Localisation key of the room's name.
  std::string DisplayName() const override;
  bool AttractGlobalGauge() const override;
  /// The hero's tool.
  int GetDominationLevel() const override;
  bool EffectsAlpha() const override { return true; }
  /// The house has unlocked the last tool of the room's age.
  bool IsComplete() const override;
  int TotalMax() const override;
  /// A complete room takes nothing more: its age has no tool left to unlock.
  bool CanReceive() const override { return !IsComplete(); }
  int EmptyCapacity() const override { return IsComplete() ? 0 : Zoner::EmptyCapacity(); }
  /// Progress through every tool requirement of the age (1 for a legacy room).
  float Percent() const override;
  float VisionRadius() const override;

  /// The amount for the next tool is reached.
  bool IsSubComplete() const;
  /// A room of an earlier age than the current world's.
  bool IsLegacyBuilding() const;
  glm::vec2 NewVisionRange() const;
  int SubMax() const;
  /// subCurrent / SubMax; 0 when the age authors no sub maximum.
  float TotalPercentFromChild() const;
  int AgeIndex() const;
  glm::vec3 ProgressTarget() const;
  bool AllChildComplete() const;
  /// The room while incomplete, else its first building that is incomplete and can receive.
  Building* GetDeployableBuilding();
  Building* GetFillableBarrackOrFarm() const;
  void OnSkillUpdate() override;
  void OnAutoCompleteChild();
  /// Fades the name label in over `duration` after 0.25 s (at once when `duration` ≤ 0).
  void ShowLabel(const std::string& text, float duration);
  void HideLabel(float duration);
  /// An unlocker of the room finished: the building it unlocks takes its place (same index).
  void ExchangeUnlocker(Building& unlocker, const UnlockerData& unlockerData);
  /// Reveals an undiscovered room: it grows over 0.75 s after `delay` while its light spreads,
  /// with the physics stepped by hand meanwhile so the light reveals what it reaches.
  void ForceDiscover(float delay);
  /// Spawns the buildings of the record into the room (growing them when `animate`).
  void SpawnSubBuildings(bool animate);

  void SetData(std::shared_ptr<UnitData> data) override;
  void MakeVisuallyEnabled() override;
  void OnBuildingComplete() override;
  void OnSubTransaction(int value) override;
  void OnSubBuildingComplete() override;
  void OnTransaction(Unit* otherTransactor, int amount, bool transactional, bool rv) override;
  void OnProxyBegin(Unit& proxying) override;
  void OnProxyEnd(Unit& proxying) override;
  void OnInteractionBeginByOtherUnit(Unit& unit) override;
  void OnInteractionEndByOtherUnit(Unit& unit) override;
  void OnSpawnModelFinished(bool naturalSpawn) override;
  void OnDespawn() override;

 private:
  const LevelData::RoomLegacyData& Legacy() const;
  void AssignHouseWaypoint();
  void SetProxyEnabled(bool enabled);
  void FadeLabel(float alpha, float duration, float delay);
  engine::TweenHandle labelTween_;
  engine::TweenHandle growTween_;
};
