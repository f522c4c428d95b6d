#pragma once
// What resource nodes ask of the systems built on top of them: the rewarded video that unlocks an
// infinite node, the statistics and missions of a harvest, and the sprites of the ad button.
// Those systems publish one implementation; the defaults let a bare world (tests, tools, a build
// without ads) run: no video is ever shown, so an infinite node stays locked.
#include <functional>

#include "engine/ui/Sprite.h"
#include "game/units/ResourceType.h"

class IResourceLinks {
 public:
  virtual ~IResourceLinks() = default;

  // Ads.
  /// Asks for the rewarded video that unlocks an infinite node. `onReward` runs only when the
  /// video was watched to the end, `onClosed` when it closed either way. False when no video was
  /// shown (none loaded, ads off); then neither runs.
  virtual bool ShowInfiniteResourceAd(ResourceType type, std::function<void()> onReward, std::function<void()> onClosed) {
    (void)type, (void)onReward, (void)onClosed;
    return false;
  }
  /// The node's ad button was on screen (a suggestion report for the publisher).
  virtual void OfferInfiniteResource(ResourceType type) { (void)type; }
  /// Seconds the ad button of an infinite node fills before it asks for the video itself.
  virtual float GroundRvTime() const { return 1.5f; }

  // Statistics and missions.
  /// The hero broke a node: `collectNum` breaks in this world, `worldResourceCount` nodes left.
  virtual void OnHeroBrokeResource(int level, int worldResourceCount, int collectNum) {
    (void)level, (void)worldResourceCount, (void)collectNum;
  }
  /// A node of a kind never reached in this world before was bound: `collectLevel` is its rank.
  virtual void OnNewCollectLevel(int level, int collectLevel) { (void)level, (void)collectLevel; }

  // Sprites of the ad button.
  /// The current age's resource icon, and the overlay that marks an infinite node.
  virtual engine::Sprite LevelResourceIcon() { return {}; }
  virtual engine::Sprite InfiniteSprite() { return {}; }

  /// The published links; none uses the defaults above.
  inline static IResourceLinks* THIS = nullptr;
  static IResourceLinks& Get() {
    static IResourceLinks defaults;
    return THIS ? *THIS : defaults;
  }
};
