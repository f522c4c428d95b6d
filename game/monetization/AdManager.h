#pragma once
#include <string>

#include "engine/Signal.h"
#include "game/foundation/Singleton.h"

namespace engine {
class PublisherSdk;
}

// Rewarded videos, interstitials and banners, and the frequency rules between them. Today it
// carries the world's time-scale factor and the banner: opened once the publisher's remote values
// have started, with its height handed to the safe-area panels so nothing sits under it.
class AdManager : public Singleton<AdManager> {
 public:
  /// The ads' factor of the world's time scale: 0 while a video plays, 1 otherwise.
  float TimeScale = 1.0f;
  /// The publisher SDK the banner's height is asked of (set by whoever builds the scene); none
  /// means no banner ever shows.
  engine::PublisherSdk* publisher = nullptr;
  /// The placement of the banner last opened (its height is asked for it).
  std::string lastBannerKey;

  /// Asks the ads bridge to open the banner. The bridge gives no answer yet, so the banner counts
  /// as shown at once.
  void ShowBanner();
  /// Closes the banner; the panels drop back to the screen's bottom.
  void DestroyBanner();
  bool BannerVisible() const { return bannerVisible_; }
  /// Every change lays the safe-area panels out again with the new BannerHeight.
  void SetBannerVisible(bool visible);
  // ---- the dragon offer ----
  /// Game time (s) of the last dragon offer; a world load puts it 240 s back, so a world's first
  /// dragon can come a minute after the load.
  double lastTimeDragonOffered = -300.0;
  /// Resources a tamed dragon pays in the current age: 80 per level.
  static int DragonRvResourcePerLevel();
  /// The hero picked up a good at (x, z): a dragon may be offered there, at most one at a time,
  /// once per 300 s, not in the first 5 s of play, only once the free-gems step is done and the
  /// age's last room is discovered, and not within 7.5 of that room.
  void OfferDragon(float x, float z);
  /// A world was loaded: its first offer waits a minute.
  void CleanByLevelLoad();

  /// Canvas units the banner covers at the bottom of the screen: 0 without a manager or while
  /// the banner is hidden, else what the publisher's SDK reports for `lastBannerKey`.
  static float BannerHeight();

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  engine::SignalId remoteConfigConnection_;
  bool bannerVisible_ = false;
};
