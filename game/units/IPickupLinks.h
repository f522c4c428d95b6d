#pragma once
// What the small things on the ground (goods, chests, rewarded collectables, effigies) ask of the
// systems built on top of them: missions, the chest inventory, the ad manager's offers and videos,
// the hero's special forms. Those systems publish one implementation; the defaults let the world
// play without them: goods and effigies pay as usual, a chest counts into the saved chest offers,
// no video is ever shown (so a collectable stays locked) and no offer is reported.
#include <functional>

#include <glm/glm.hpp>

#include "game/units/CollectableType.h"
#include "game/units/ToolType.h"

class IPickupLinks {
 public:
  virtual ~IPickupLinks() = default;

  // Missions.
  /// A character picked goods (the pickup mission's step).
  virtual void OnPickupPickable() {}

  // Chests.
  /// A chest of offer `slot` (its type − 10) was picked at `from`: it joins the meta inventory.
  /// The default counts it into the loaded save's chest offers (the first slot into the first
  /// offer, every other into the second).
  virtual void CollectChest(int slot, const glm::vec3& from);

  // Ads.
  /// Where a pickable was taken the ad manager may offer the dragon (the default asks the ad
  /// manager, when there is one).
  virtual void OfferDragon(const glm::vec3& at);
  /// A collectable's ad button was on screen (a suggestion report for the publisher).
  virtual void OfferCollectable(CollectableType type) { (void)type; }
  /// Asks for the rewarded video of a collectable. `onReward` runs only when it was watched to the
  /// end, `onClosed` when it closed either way. False when no video was shown; then neither runs.
  virtual bool ShowCollectableAd(CollectableType type, std::function<void()> onReward, std::function<void()> onClosed) {
    (void)type, (void)onReward, (void)onClosed;
    return false;
  }
  /// Seconds a collectable's ad button fills before it asks for the video itself.
  virtual float GroundRvTime() const { return 1.5f; }
  /// Gems a gem collectable gives (L × 2 + 8 in level L), and resources a resource pile gives
  /// (L × 70).
  virtual int GroundStarReward() const;
  virtual int GroundRvResourcePerLevel() const;

  // The hero.
  /// The sword collectable's reward: the hero's Powerful form with `tool`.
  virtual void SpecialFormPowerful(ToolType tool) { (void)tool; }

  /// The published links; none uses the defaults above.
  inline static IPickupLinks* THIS = nullptr;
  static IPickupLinks& Get();
};
