#pragma once
// A harvestable node of the world (a tree, a rock, an ore of the age). Characters whose tool is
// strong enough hit it; each hit takes whole units of its stock and throws them as fragments to
// the hitter, who is paid as each fragment lands. Used up, the node vanishes and a regrowth timer
// runs on the device clock (so it also regrows while the game is closed); it grows back with two
// units less each time, down to a floor, and is gone for good once the world and its outposts are
// complete. Fresh nodes also throw meta currency when they break. Infinite nodes never run out
// while unlocked, and are unlocked for 40 s by a rewarded video.
#include <memory>
#include <string>

#include "engine/tween/Tween.h"
#include "game/units/ResourceData.h"
#include "game/units/ToolType.h"
#include "game/world/Structure.h"

class Resource : public Structure {
 public:
  using Data = ResourceData;

  /// The bound record (the same object as the saved data); none until bound.
  ResourceData* resourceData = nullptr;
  /// True while the hero is interacting with it.
  bool Interacting = false;
  /// Copied from the table row: an infinite (rewarded-video) node.
  bool IsRvUnit = false;

  /// Nodes bound in this world that count for the diagnostic resource total (ordinary nodes with
  /// stock or regrowing); reset whenever a new world is bound.
  static int WorldResourceCount() { return worldResourceCount_; }

  // ---- values given to the bases ----
  /// −1 for an infinite node (any tool harvests it), else the row's required tool.
  int GetDominationLevel() const override;
  bool InSpecialForm() const override { return IsRvUnit; }
  bool ShouldSkipSpawn() const override;
  /// The world's weakest tool can harvest it.
  bool LowResource() const;
  bool CanBeHarvestedByTool(ToolType tool) const;
  ResourceType CurrentResourceType() const;
  /// Locked infinite node (waiting for its ad).
  bool IsLockedRv() const;

  bool ShouldSkipProgressbarSpawn() const override;
  bool ShouldSkipLevelBarSpawn() const override;
  Pool GetProgressBarPoolKey() const override;
  Pool GetLevelBarPoolKey() const override;
  engine::Transform* GetLevelBarRenderTarget() const override;

  // ---- lifecycle ----
  void SetData(std::shared_ptr<UnitData> data) override;
  /// Shows the node as its record says: with stock, hidden while regrowing, or regrown now when
  /// the wait is over (`immediate` skips the growing animation).
  void UpdateByData(bool immediate);
  /// Hidden: no collider, no model, the regrowth bar instead. Shown: collider and model back.
  void Hide(bool hide);
  /// The hit of a character; true when it was absorbed (used up, refused, locked or broken).
  bool OnGetHitByOtherUnit(Unit& hitBy, float damage, float displayDamage, glm::vec3 getHitPosition) override;
  /// Takes up to `amount` from the stock (all of it when the node is nearly empty; an infinite node
  /// loses nothing) and returns what was taken.
  int Consume(int amount);
  /// Pays `n` to `target`: as fragments when the node is on screen, at once otherwise.
  void YieldFragment(Unit& target, int n, const glm::vec3& position);
  /// The stock is used up: feedback, meta for fresh nodes, and regrowth or removal for good.
  void OnBreakAll(Unit* breakBy);
  /// Back to full at once (when not full).
  void Regrow();
  /// Brings the regrowth forward by `seconds`.
  void PostPend(double seconds);
  void OnTick() override;
  void OnInteractionBeginByOtherUnit(Unit& unit) override;
  void OnInteractionEndByOtherUnit(Unit& unit) override;
  void OnSpawnModelFinished(bool naturalSpawn) override;
  void OnSpawnProgressBarFinished(bool naturalSpawn) override;
  void OnSpawnLevelBarFinished(bool naturalSpawn) override;
  void OnUnitDeculled() override;
  void OnDespawn() override;

  // ---- progress bar ----
  void UpdateProgressbar(bool immediate);

  // ---- infinite nodes ----
  /// The ad button's action: asks for the video; the auto-start timer runs again when none shows.
  void WatchAd2Unlock() override;
  /// "huode"'s text while locked, else the seconds left and the time mark.
  std::string RvTimeLeft() const;

 private:
  void OnRvReward();
  void SetColliderEnabled(bool enabled);
  static void ShakeCamera(float amount, float duration);
  void OnboardAfterFirstHarvest();

  int spark_ = 0;
  float y_ = 0.0f;
  bool offerReported_ = false;
  engine::TweenHandle offerTween_;
  inline static int worldResourceCount_ = 0;
  inline static const void* countedWorld_ = nullptr;
};
