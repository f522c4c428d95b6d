#pragma once
// A statue in the world that a strong enough tool smashes. It gives no resources: each hit only
// chips it (a burst of worthless fragments), and the hit that empties it breaks it into meta
// currency for the hero. Broken, it is gone for good.
#include <memory>

#include "game/units/EffigyData.h"
#include "game/world/Structure.h"

class Effigy : public Structure {
 public:
  using Data = EffigyData;

  /// The bound record (the same object as the saved data); none until bound.
  EffigyData* effigyData = nullptr;

  /// The row's required tool: weaker tools cannot chip it.
  int GetDominationLevel() const override;
  /// Gems it breaks into (the row's reward).
  int MetaCoinCount() const;

  Pool GetProgressBarPoolKey() const override { return Pool::NumberProgressbarWithLevel; }
  glm::vec4 GetProgressBarColor() const override;

  void SetData(std::shared_ptr<UnitData> data) override;
  /// A hit of a tool that can dominate it takes `damage` (down to 0); the emptying hit breaks it.
  /// True when absorbed (too weak a tool, or the breaking hit).
  bool OnGetHitByOtherUnit(Unit& hitBy, float damage, float displayDamage, glm::vec3 getHitPosition) override;
  /// Takes min(amount, current) and returns it.
  int Consume(int amount);
  /// Breaks into its gems for the hero and leaves the world for good (once).
  void OnExplode(Unit* receiver);
  void OnSpawnProgressBarFinished(bool naturalSpawn) override;

 private:
  void RefreshBar(bool immediate);
};
